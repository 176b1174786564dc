#pragma once
// The world fixture with the run's pictures: one atlas without pixels that
// holds every backdrop, sky, cloud, debris, smoke, counter and boom name,
// registered under every scrolling and element atlas name, and China's
// creature "china-mystical-creature" ("swim", for ever). Each region starts
// at its own x, so a texture tells its name (nameOf).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "platform/display/texture_atlas.h"

namespace vostrelka::testing {

struct RunRegion {
  std::string name;
  double w, h;
};

inline std::vector<RunRegion> runRegions() {
  std::vector<RunRegion> r;
  auto add = [&](std::initializer_list<const char*> names, double w, double h) {
    for (const char* n : names) r.push_back({n, w, h});
  };
  add({"sky", "envir_sky_egypt"}, 64, 512);
  add({"cloud_large", "cloud_big", "cloud_1"}, 280, 120);
  add({"china_bg_1", "china_bg_2", "egypt_bg_dune", "egypt_bg_dune02", "bg_city", "bg_hills", "maya_bg_02",
       "maya_bg_03", "maya_bg_04", "maya_bg_05", "rome_bg_hills_01", "rome_bg_hills_02", "rome_bg_hills_03",
       "rome_bg_aqueduct"},
      1400, 512);
  add({"china_bg_empty", "china_bg_wall", "china_bg_city", "empty", "city_alone", "pyramids_alone", "sphynx_alone",
       "rome_bg_city", "rome_bg_coliseum", "rome_bg_empty"},
      2048, 512);
  add({"bg2_empty", "bg2_redfort", "bg2_taj_mahal"}, 2048, 640);
  add({"maya_tree_bg_01", "maya_tree_bg_02", "maya_tree_bg_03"}, 1024, 613);
  add({"city_end_wall"}, 260, 512);
  for (const char* kind : {"common/particle_vase_", "particles_wood_", "particles_rock_", "particles_wheel_",
                           "particles_rolling_"})
    for (int i = 1; i <= 4; ++i) r.push_back({kind + std::to_string(i), 20, 16});
  add({"particles_cord_1", "particles_cord_2"}, 24, 10);
  add({"common/particle_smoke"}, 40, 40);
  add({"common/kill1"}, 70, 50);
  for (int i = 1; i <= 8; ++i) r.push_back({"common/explosion_boom_0" + std::to_string(i), 160, 160});
  return r;
}

inline const std::vector<std::string>& runAtlasNames() {
  static const std::vector<std::string> n = {
      "china_scrolling", "egypt_scrolling", "india_scrolling", "maya_scrolling", "rome_scrolling",
      "china_elements",  "egypt_elements",  "india_elements",  "maya_elements",  "rome_elements"};
  return n;
}

// The creature: a bone, a looping "swim".
inline void registerDragon() {
  auto data = std::make_shared<skel::SkeletonData>("china-mystical-creature", 24);
  auto& dragon = data->addArmature("china-mystical-creature");
  dragon.addBone("root");
  dragon.addAnimation("swim", 12, {.playTimes = 0}).key("root", 0, {.y = 0}).key("root", 12, {.y = 4});
  auto factory = skel::Factory::create();
  factory->addSkeletonData(data, "china-mystical-creature");
  Assets::instance->_assetsCollection["china-mystical-creature"] = factory;
}

class RunArtFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Assets::registerBinary("test-registry", {});
    atlas = disp::TextureAtlas::create(disp::Texture::empty(8192, 2048));
    double x = 0;
    for (const auto& r : runRegions()) {
      atlas->addRegion(r.name, {x, 0, r.w, r.h});
      names_[x] = r.name;
      x += 1;
    }
    for (const auto& a : runAtlasNames()) Assets::instance->_assetsCollection[a] = atlas;
    registerDragon();
  }

  // The name of the region a texture shows ("" for none).
  std::string nameOf(const disp::TexturePtr& t) const {
    if (!t) return "";
    auto it = names_.find(t->region().x);
    return it == names_.end() ? "" : it->second;
  }
  std::string nameOf(const disp::Image& img) const { return nameOf(img.texture()); }

  disp::TextureAtlasPtr atlas;

 private:
  std::map<double, std::string> names_;
};

}  // namespace vostrelka::testing
