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
#include "touch.h"
#include "assets/Assets.h"
#include "platform/display/texture_atlas.h"

namespace vostrelka::testing {

class UiFixture : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    startStage(device());
    SoundSeam::playSFXFn = [this](const std::string& name, double, int) { sounds.push_back(name); };
  }

  virtual std::string device() const { return "ipad"; }

  void addAtlas(const std::string& atlas, const std::map<std::string, std::pair<int, int>>& pictures) {
    addEmptyAtlas(atlas, pictures);
  }

  // A finger (id 0) at a stage point.
  void finger(const char* type, double stageX, double stageY, int id = 0) {
    vktest::finger(*runtime, type, stageX, stageY, id);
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
