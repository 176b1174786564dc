/*
 * Builds a backdrop quad tinted by empire, lays a home button over it, and ties a voice-over
 * player to the result. Construction makes the display children; bind() then attaches the player,
 * so create() is the way to get a complete slot. Until then voControl() returns null.
 */
#include "states/scene/SummaryGuideSlot.h"

#include <map>

#include "core/Config.h"
#include "core/StateManager.h"

namespace vostrelka {

namespace {
std::uint32_t backdropColour(const std::string& empire) {
  static const std::map<std::string, std::uint32_t, std::less<>> kColours = {
      {"china", 0x8FC1A9}, {"egypt", 0xE9C46A}, {"india", 0xF4A261}, {"maya", 0x7CB518}, {"rome", 0x9DB4C0}};
  auto it = kColours.find(empire);
  // An empire outside the table, including "", gets 0x88AACC.
  return it == kColours.end() ? 0x88AACC : it->second;
}
}  // namespace

SummaryGuideSlot::SummaryGuideSlot(const std::string& empire) {
  double w = Config::stageWidth > 0 ? Config::stageWidth : 1024;
  double h = Config::stageHeight > 0 ? Config::stageHeight : 768;
  addChild(disp::Quad::create(w, h, backdropColour(empire)));
  home_ = std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm", "menus/icon_home", 10);
  home_->setScale(0.6);
  home_->setPosition(10, 10);
  home_->addEventListener(disp::events::TRIGGERED,
                          [](disp::Event&) { StateManager::changeState(StateManager::SCENE_HOME); });
  addChild(home_);
}

// Kept out of the constructor because shared_from_this() needs a shared_ptr that already owns the
// object. The pointer is cast down to this class first, since only from here does the conversion
// to IVOHost exist.
void SummaryGuideSlot::bind() {
  voControl_ = VOControl::getVOControl(std::static_pointer_cast<IVOHost>(
      std::static_pointer_cast<SummaryGuideSlot>(shared_from_this())));
}

void SummaryGuideSlot::setX(int x) { guideX_ = x; }

void SummaryGuideSlot::dispose() {
  voControl_.reset();
  disp::Sprite::dispose();
}

}  // namespace vostrelka
