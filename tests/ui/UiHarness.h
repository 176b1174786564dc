#pragma once
// Set-up of the interface tests: the stage of the core harness, an atlas
// "ui" of empty pictures of known sizes, sound effects recorded by name,
// and fingers placed in stage points.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CoreHarness.h"
#include "assets/Assets.h"
#include "platform/display/texture_atlas.h"

namespace vostrelka::testing {

class UiFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    startStage();
    SoundSeam::playSFXFn = [this](const std::string& name, double, int) { sounds.push_back(name); };
  }
  void TearDown() override {
    Assets::destroyForTests();
    StageFixture::TearDown();
  }

  // Registers an atlas of empty pictures: name -> (width, height).
  void addAtlas(const std::string& atlas, const std::map<std::string, std::pair<int, int>>& pictures) {
    std::string xml = "<TextureAtlas imagePath=\"x.png\">";
    int y = 0;
    for (const auto& [name, size] : pictures) {
      xml += "<SubTexture name=\"" + name + "\" x=\"0\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(size.first) + "\" height=\"" + std::to_string(size.second) + "\"/>";
      y += size.second + 2;
    }
    xml += "</TextureAtlas>";
    if (!Assets::instance) Assets::registerBinary("ui-tests", {});
    Assets::instance->_assetsCollection[atlas] =
        disp::TextureAtlas::create(disp::Texture::empty(2048, y + 2), xml);
  }

  // A finger (id 0) at a stage point.
  void finger(const char* type, double stageX, double stageY, int id = 0) {
    rt::NativeEvent e;
    e.type = type;
    e.x = stageX * runtime->screenWidth() / Config::stageWidth;
    e.y = stageY * runtime->screenHeight() / Config::stageHeight;
    e.touchId = id;
    runtime->dispatchEvent(e);
  }
  void tap(double x, double y) {
    finger("touchBegin", x, y);
    finger("touchEnd", x, y);
  }

  int soundCount(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds) n += s == name;
    return n;
  }

  const disp::SpritePtr& top() { return Layers::uiTop(); }

  std::vector<std::string> sounds;
};

}  // namespace vostrelka::testing
