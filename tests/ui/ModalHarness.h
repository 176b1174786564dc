#pragma once
// Set-up of the run dialogs' tests: the state machine of the core harness
// (its changes recorded, not completed), the pictures of the countdown, the
// pause dialog and the instructions as empty pictures of known sizes, sound
// effects recorded by name, fingers in stage points and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreHarness.h"
#include "touch.h"
#include "assets/Assets.h"
#include "platform/skeleton/factory.h"
#include "platform/value/json.h"
#include "platform/skeleton/skeleton_data.h"
#include "states/scene/Game.h"

namespace vostrelka::testing {

// Derive from this and call its SetUp first when overriding it: the dialogs look up their pictures
// in the atlases registered there.
class ModalFixture : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    Game::resetJuggler();
    // Name and volume are pushed together, so equal indexes in the two vectors belong to the same
    // sound. The third argument is not recorded.
    SoundSeam::playSFXFn = [this](const std::string& name, double volume, int) {
      sounds.push_back(name);
      volumes.push_back(volume);
    };
    addEmptyAtlas("empire_summary",
                  {{"countdown/circle", {200, 200}},
                   {"countdown/survive", {560, 90}},
                   {"countdown/kill", {560, 90}},
                   {"countdown/champion", {560, 90}},
                   {"countdown/survive_tips", {560, 90}},
                   {"countdown/kill_tips", {560, 90}},
                   {"countdown/champion_tips", {560, 90}},
                   {"countdown/arrow_blue", {120, 80}},
                   {"countdown/arrow_red", {120, 80}},
                   {"countdown/3", {140, 150}},
                   {"countdown/2", {140, 150}},
                   {"countdown/1", {140, 150}},
                   {"countdown/go", {170, 120}},
                   {"instructions/gradient", {760, 380}},
                   {"instructions/title", {420, 610}},
                   {"instructions/instruct_jump", {760, 380}},
                   {"instructions/instruct_down", {760, 380}},
                   {"instructions/instruct_coins", {760, 380}},
                   {"instructions/instruct_dash", {760, 380}},
                   {"instructions/instruct_dyk", {760, 380}},
                   {"bt/arrow_btn1_up", {60, 72}},
                   {"bt/arrow_btn2_up", {60, 72}},
                   {"bt/btn_red_md", {220, 100}},
                   {"bt/btn_red_md_shadow", {220, 100}},
                   {"bt/txt_skip", {170, 70}},
                   {"bt/pagination_active", {26, 26}},
                   {"bt/pagination_inactive", {26, 26}}});
    // The sizes matter, because layout expectations are worked out from them. PauseModalTest
    // places the 130-wide home button at floor((1024 - 130) / 2 - 170 + 0.5) = 277; changing a
    // size here moves such results.
    addEmptyAtlas("ui", {{"menus/dotted_line", {400, 8}},
                         {"menus/txt_paused", {360, 70}},
                         {"menus/btn_blue_lg", {320, 130}},
                         {"menus/btn_blue_lg_shadow", {320, 130}},
                         {"menus/btn_red_lg", {320, 130}},
                         {"menus/btn_red_lg_shadow", {320, 130}},
                         {"menus/btn_red_sm", {130, 130}},
                         {"menus/btn_red_sm_shadow", {130, 130}},
                         {"menus/btn_blue_sm", {130, 130}},
                         {"menus/btn_blue_sm_shadow", {130, 130}},
                         {"menus/icon_resume", {90, 90}},
                         {"menus/icon_quit", {90, 90}},
                         {"menus/icon_home", {90, 90}},
                         {"menus/icon_questionmark_white", {90, 90}},
                         {"menus/icon_replay", {90, 90}},
                         {"menus/icon_x_red", {80, 80}}});
  }
  // The back function may refer to a dialog of this test, so it is dropped before the machinery
  // under it is taken down.
  void TearDown() override {
    StageManager::backFunctionModal = {};
    MachineFixture::TearDown();
    Game::resetJuggler();
  }

  // A skeleton registered under `name`: one armature with "run" (for ever)
  // and "die2" (once).
  static void addSkeleton(const std::string& name) {
    auto data = std::make_shared<skel::SkeletonData>(name, 10);
    auto& a = data->addArmature("figure");
    a.addBone("root");
    a.addAnimation("run", 10, {.playTimes = 0}).key("root", 0, {.x = 0}).key("root", 10, {.x = 10});
    a.addAnimation("die2", 10).key("root", 0, {.y = 0}).key("root", 10, {.y = 20});
    auto f = skel::Factory::create();
    f->addSkeletonData(data, name);
    // The line below dereferences Assets::instance, so a test that has registered no assets yet
    // needs this call first.
    if (!Assets::instance) Assets::registerBinary("test-atlases", {});
    Assets::instance->_assetsCollection[name] = f;
  }

  // Sends a single event and steps no frame, so a test can hold a finger down. Give simultaneous
  // fingers different ids.
  void finger(const char* type, double stageX, double stageY, int id = 0) {
    vktest::finger(*runtime, type, stageX, stageY, id);
  }
  // Begin and end arrive before the same frame, so no time passes between them.
  void tap(double x, double y) {
    finger("touchBegin", x, y);
    finger("touchEnd", x, y);
    step();
  }
  // A tap at the centre of a display object, in stage points.
  void tapOn(const disp::DisplayObject& o) {
    const auto c = vktest::centreOf(o);
    tap(c.x, c.y);
  }
  // Includes one frame, so code that reacts on the next step has already run when this returns.
  void back() {
    vktest::backKey(*runtime);
    step();
  }
  // Steps whole frames for `seconds`.
  void pass(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }

  // Lets tests compare state variables and event parameters as text. An undefined value comes out
  // as {"__undefined":true}, which is what the pause dialog's way home is checked against.
  static std::string json(const val::Value& v) { return val::toJson(v).dump(); }
  // The analytics events of that name, and the parameters of the last.
  int events(const std::string& name) const {
    int n = 0;
    for (const auto& c : tracker->calls()) n += c.method == "logEvent" && c.name == name;
    return n;
  }
  std::string lastParameters(const std::string& name) const {
    // Each match overwrites the one before, leaving the latest. "none" is not a JSON object, so a
    // missing event cannot pass for one with empty parameters.
    std::string out = "none";
    for (const auto& c : tracker->calls())
      if (c.method == "logEvent" && c.name == name) out = json(c.parameters);
    return out;
  }

  // Compares whole names: "black_overlay_close" does not count towards "black_overlay".
  int soundCount(const std::string& name) const {
    int n = 0;
    for (const auto& s : sounds) n += s == name;
    return n;
  }

  // In the order played. Tests clear this to count from a given moment; clear `volumes` too if the
  // indexes are to keep matching.
  std::vector<std::string> sounds;
  std::vector<double> volumes;
};

}  // namespace vostrelka::testing
