// The run's characters as the built bundle holds them, built and played by
// the skeleton kit the way a run does; and the run steps' check, which fails
// the build on a name a run looks up that the bundle does not give.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/skeleton/armature.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_parser.h"
#include "run/run_art.h"
#include "step.h"
#include "test_support.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const fs::path kBundle = VK_BUNDLE_DIR;
const fs::path kContent = fs::path(VK_SOURCE_DIR) / "content";

// The skeleton entries of the name table.
json skeletons() { return json::parse(vktest::readText(kContent / "run" / "names.json"))["skeletons"]; }

// The atlas a skeleton entry names, filtered by its prefix as the asset
// registry does (the prefix taken off each region name).
disp::TextureAtlasPtr filteredAtlas(const std::string& atlas, const std::string& prefix) {
  auto full = disp::TextureAtlas::create(disp::Texture::empty(8192, 8192),
                                         vktest::readText(kBundle / "graphics" / (atlas + ".xml")));
  auto out = disp::TextureAtlas::create(disp::Texture::empty(8192, 8192));
  for (const auto& n : full->getNames(prefix)) {
    const disp::Rectangle* f = full->getFrame(n);
    out->addRegion(n.substr(prefix.size()), *full->getRegion(n),
                   f ? std::optional<disp::Rectangle>(*f) : std::nullopt);
  }
  return out;
}

skel::ArmaturePtr build(const std::string& name, const json& spec) {
  auto parsed = skel::parseSkeletonXml(vktest::readText(kBundle / "skeletons" / (name + ".xml")));
  if (!parsed.ok()) return nullptr;
  auto factory = skel::Factory::create();
  factory->addTextureAtlas(filteredAtlas(spec["texture"], spec["subtexture"]), name);
  factory->addSkeletonData(parsed.data, name);
  return factory->buildArmature();
}

// Plays `anim` at once and advances in frames of 1/60 s for `seconds`,
// counting the events and keeping the frame labels.
struct Played {
  int completes = 0, loops = 0;
  double completedAt = -1;
  std::vector<std::string> labels;
};
Played play(skel::Armature& a, const std::string& anim, double seconds) {
  Played p;
  double t = 0;
  a.addEventListener("complete", [&](disp::Event&) {
    if (++p.completes == 1) p.completedAt = t;
  });
  a.addEventListener("loopComplete", [&](disp::Event&) { ++p.loops; });
  a.addEventListener("animationFrameEvent", [&](disp::Event& e) {
    p.labels.push_back(static_cast<skel::AnimationEvent&>(e).frameLabel());
  });
  a.animation().gotoAndPlay(anim, 0);
  for (; t < seconds; t += 1.0 / 60) a.advanceTime(1.0 / 60);
  return p;
}

TEST(RunCharacters, EveryArmatureBuildsWithAllItsPicturesAndAnimations) {
  const json all = skeletons();
  for (const auto& [name, spec] : all.items()) {
    SCOPED_TRACE(name);
    vktest::TraceCapture trace;
    auto a = build(name, spec);
    ASSERT_TRUE(a);
    EXPECT_TRUE(trace.lines().empty()) << trace.text();  // no missing picture or child
    for (const auto& anim : spec["animations"]) EXPECT_TRUE(a->animation().gotoAndPlay(anim.get<std::string>(), 0)) << anim;
    if (spec["role"] == "hero") {
      auto head = a->childArmature("head");
      auto dash = a->childArmature("dashFX");
      ASSERT_TRUE(head && dash);
      for (const char* h : {"default", "scream"}) EXPECT_TRUE(head->animation().gotoAndPlay(h)) << h;
      for (const char* d : {"show", "end"}) EXPECT_TRUE(dash->animation().gotoAndPlay(d)) << d;
    }
  }
}

// What the run waits for: a trip's "complete", the air tumble looping until
// the landing replaces it, a jump completing once, enemies' deaths ending.
TEST(RunCharacters, AnimationsCompleteOrLoopAsTheRunExpects) {
  struct Case {
    const char* role;
    const char* anim;
    bool once;
    double within;  // seconds: the pass ends by then
  };
  const Case cases[] = {{"hero", "trip3", true, 1.5},   {"hero", "trip2", true, 1.5}, {"hero", "trip1", true, 1.0},
                        {"hero", "jump", true, 1.0},    {"hero", "trip5", false, 1.0}, {"hero", "run", false, 1.0},
                        {"hero", "charge", false, 0.8}, {"enemy", "die1", true, 1.0}, {"enemy", "die2", true, 1.0},
                        {"champion", "run", false, 1.0}, {"dragon", "swim", false, 1.5}};
  const json all = skeletons();
  for (const auto& [name, spec] : all.items()) {
    for (const auto& c : cases) {
      if (spec["role"] != c.role) continue;
      SCOPED_TRACE(name + " " + c.anim);
      auto a = build(name, spec);
      ASSERT_TRUE(a);
      Played p = play(*a, c.anim, 3 * c.within);
      if (c.once) {
        EXPECT_EQ(p.completes, 1);
        EXPECT_GT(p.completedAt, 0);
        EXPECT_LE(p.completedAt, c.within);
      } else {
        EXPECT_EQ(p.completes, 0);
        EXPECT_GE(p.loops, 2);
      }
    }
  }
}

// The hero's head plays each frame label minus its last character.
TEST(RunCharacters, HeroFrameLabelsNameHeadAnimations) {
  const json all = skeletons();
  for (const auto& [name, spec] : all.items()) {
    if (spec["role"] != "hero") continue;
    SCOPED_TRACE(name);
    std::vector<std::string> labels;
    for (const char* anim : {"stand", "jump", "trip3", "trip2", "trip5"}) {
      auto a = build(name, spec);
      ASSERT_TRUE(a);
      Played p = play(*a, anim, 1.2);
      labels.insert(labels.end(), p.labels.begin(), p.labels.end());
    }
    EXPECT_FALSE(labels.empty());
    auto a = build(name, spec);
    auto head = a->childArmature("head");
    ASSERT_TRUE(head);
    for (const auto& l : labels) EXPECT_TRUE(head->animation().gotoAndPlay(l.substr(0, l.size() - 1))) << l;
  }
}

// A copy of the run's sources with one fault; the step must fail and say what.
TEST(RunContentCheck, FailsOnANameARunLooksUpThatIsNotProduced) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* message;
  };
  auto editText = [](const fs::path& f, const std::string& from, const std::string& to) {
    std::string s = vktest::readText(f);
    auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    std::ofstream(f, std::ios::binary) << s;
  };
  const Case cases[] = {
      {"a placed decoration the table lacks",
       [&](const fs::path& c) {
         json level = json::parse(vktest::readText(c / "levels" / "egypt.json"));
         level["sizes"]["unicorn"] = {60, 90};
         level["sections"][0]["background"].push_back({{"name", "unicorn"}, {"x", 10}, {"y", -90}});
         std::ofstream(c / "levels" / "egypt.json") << level.dump(1);
       },
       "lacks 'unicorn', which levels/egypt.json places"},
      {"a region no drawer knows",
       [&](const fs::path& c) { editText(c / "run" / "names.json", "[\"ground_pit_tile\", \"pit\"", "[\"ground_pit_tile\", \"pitt\""); },
       "unknown picture kind 'pitt'"},
      {"a tile whose step misses the floor's",
       [&](const fs::path& c) {
         json t = json::parse(vktest::readText(c / "run" / "names.json"));
         for (auto& r : t["atlases"]["egypt_elements"]["regions"])
           if (r.is_array() && r[0] == "ground_tile") r[2] = 362;
         std::ofstream(c / "run" / "names.json") << t.dump(1);
       },
       "'ground_tile' is 362 px wide, so it steps 359 px and not the floor's 361"},
      {"a HUD picture the ui atlas does not draw",
       [&](const fs::path& c) { editText(c / "art" / "ui.json", "\"hud/power_ball\"", "\"hud/power_bal\""); },
       "the ui atlas lacks 'hud/power_ball'"},
      {"a skeleton the manifest does not list",
       [&](const fs::path& c) { editText(c / "manifest.xml", "name=\"egypt-mummy\"", "name=\"egypt-mummy-x\""); },
       "needs <skeleton type=\"egypt_game\" name=\"egypt-mummy\""},
  };
  fs::path work = vktest::scratchPath("run-check");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(work);
    fs::create_directories(work / "content" / "levels");
    fs::copy(kContent / "run", work / "content" / "run", fs::copy_options::recursive);
    fs::copy(kContent / "levels" / "egypt.json", work / "content" / "levels" / "egypt.json");
    fs::copy(kContent / "manifest.xml", work / "content" / "manifest.xml");
    fs::create_directories(work / "content" / "art");
    fs::copy(kContent / "art" / "ui.json", work / "content" / "art" / "ui.json");
    c.spoil(work / "content");
    bundler::Context ctx{work / "content", work / "out", {}};
    testing::internal::CaptureStderr();
    int rc = bundler::run::buildEmpire(ctx, "egypt");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(rc, 0);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  fs::remove_all(work);
}


// How a picture of a run's element reads: its opaque pixels' extent in the
// box, how many of them are near black (an outline) and how many near white.
struct Look {
  int top = -1, bottom = -1, opaque = 0, dark = 0, white = 0;
};

Look lookOf(const std::string& empire, const std::string& kind, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  std::string error;
  EXPECT_TRUE(bundler::run::drawPicture(cr, {"x", kind, w, h, "#c8693a"}, empire, error)) << error;
  cairo_destroy(cr);
  cairo_surface_flush(s);
  Look look;
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* px = data + y * cairo_image_surface_get_stride(s) + x * 4;  // B G R A, premultiplied
      if (px[3] < 230) continue;
      ++look.opaque;
      if (look.top < 0) look.top = y;
      look.bottom = y;
      int lo = std::min({px[0], px[1], px[2]}), hi = std::max({px[0], px[1], px[2]});
      look.dark += hi < 70;
      look.white += lo > 230;
    }
  cairo_surface_destroy(s);
  return look;
}

// What trips the hero is outlined and full size; what he runs past is
// smaller, unoutlined, hazed (never bright white) and stands on the floor
// line, or hangs from the top.
TEST(RunElements, ObstaclesStandOutAndSceneryStandsBack) {
  struct Case {
    const char* empire;
    const char* obstacle;
    const char* scenery;
    bool hangs;
  };
  const Case cases[] = {
      {"egypt", "stone_block", "cat_statue", false}, {"rome", "vase", "statue", false},
      {"rome", "rubble", "roman_column", false},     {"china", "crate", "lantern", true},
      {"maya", "rock", "stela", false},              {"india", "stone_block", "stupa", false},
  };
  const int w = 80, h = 120;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.empire) + " " + c.obstacle + " / " + c.scenery);
    Look obstacle = lookOf(c.empire, c.obstacle, w, h);
    Look scenery = lookOf(c.empire, c.scenery, w, h);
    ASSERT_GT(obstacle.opaque, 0);
    ASSERT_GT(scenery.opaque, 0);
    EXPECT_GT(obstacle.dark, obstacle.opaque / 20);
    EXPECT_LT(scenery.dark, scenery.opaque / 100 + 1);
    EXPECT_EQ(scenery.white, 0);
    if (c.hangs) {
      EXPECT_LE(scenery.top, 2);
      EXPECT_LT(scenery.bottom, h * 0.8);
    } else {
      EXPECT_GE(scenery.top, h * 0.2);
      EXPECT_GE(scenery.bottom, h - 3);
    }
  }
}

}  // namespace
