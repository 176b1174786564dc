/*
 * Builds buttons that act directly on the save, the settings and the background volume, and shows
 * on each pair which state now holds. The three settings run through one table of switches, so
 * construction, taps and a reset share showStored() and setSwitch(); the music pair is handled
 * apart because its state lives in SoundManager. Leaving takes two steps: onClose() asks
 * StateManager to enter the scene again, and close() then does the slide and the disposal.
 */
#include "states/menu/DebugMenu.h"

#include "core/StageManager.h"
#include "core/StateManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "managers/SoundManager.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {
const std::string BLUE = "menus/btn_blue_lg";
}  // namespace

DebugMenu::DebugMenu() {
  setName("debug");
  closeBtn = makeButton("menus/btn_red_sm", "menus/icon_x_white", 0, 0);
  // makeButton() has just centred the button; this second alignment moves it to the top left
  // corner, 10 in from both edges.
  PositionHelper::align(closeBtn, -1, -1, 10, 10);
  closeBtn->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onClose(); });
  // The back key leaves the menu: the menu of the current state, whichever it is then.
  StageManager::backFunctionModal = [] {
    // Nothing of this menu is captured, so the function may outlive it; when another kind of state
    // is current the cast gives null and the press does nothing.
    if (auto menu = std::dynamic_pointer_cast<DebugMenu>(StateManager::currentState())) menu->onClose();
  };

  debugBtn = makeButton(BLUE, "menus/txt_debug_reset", 0, -100);
  debugBtn->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onReset(); });

  // Four columns 150 apart, two rows at -25 and 25. In the settings pairs the first button stores
  // true; in the music pair the first one silences.
  _invincibleBtnON = makeButton(BLUE, "menus/txt_debug_invincibleON", -225, -25);
  _invincibleBtnOFF = makeButton(BLUE, "menus/txt_debug_invincibleOFF", -225, 25);
  _lockDYKBtn = makeButton(BLUE, "menus/txt_debug_unlockDYK", -75, -25);
  _unlockDYKBtn = makeButton(BLUE, "menus/txt_debug_lockDYK", -75, 25);
  _lockEmpires = makeButton(BLUE, "menus/txt_debug_unlockEmpires", 75, -25);
  _unlockEmpires = makeButton(BLUE, "menus/txt_debug_lockEmpires", 75, 25);
  _muteBackground = makeButton(BLUE, "menus/txt_debug_musicOFF", 225, -25);
  _unmuteBackground = makeButton(BLUE, "menus/txt_debug_musicON", 225, 25);

  // Each settings pair first shows the stored state, then gets its handlers.
  switches_ = {{&Settings::DEBUG_INVINCIBLE, &_invincibleBtnON, &_invincibleBtnOFF},
               {&Settings::DEBUG_UNLOCK_DYKS, &_lockDYKBtn, &_unlockDYKBtn},
               {&Settings::DEBUG_UNLOCK_EMPIRES, &_lockEmpires, &_unlockEmpires}};
  for (size_t i = 0; i < switches_.size(); ++i) {
    // The entries point at this menu's button members, so the buttons must be made before this
    // call, which dereferences them.
    showStored(switches_[i]);
    (*switches_[i].on)->addEventListener(disp::events::TRIGGERED, [this, i](disp::Event&) { setSwitch(switches_[i], true); });
    (*switches_[i].off)->addEventListener(disp::events::TRIGGERED, [this, i](disp::Event&) { setSwitch(switches_[i], false); });
  }
  // Any volume other than 0 counts as music on, so 0.1 also dims the button that turns it on.
  if (SoundManager::backgroundVolume() == 0) {
    _muteBackground->deactivate();
  } else {
    _unmuteBackground->deactivate();
  }
  _muteBackground->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { setMusic(false); });
  _unmuteBackground->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { setMusic(true); });
}

MenusTextureButtonPtr DebugMenu::makeButton(const std::string& bg, const std::string& label, double hOffset,
                                            double vOffset) {
  auto b = std::make_shared<MenusTextureButton>("ui", bg, label, 10);
  // The label doubles as the name that buttonWithLabel() searches for.
  b->setName(label);
  addChild(b);
  b->setScaleX(0.5);
  b->setScaleY(0.5);
  PositionHelper::align(b, 0, 0, hOffset, vOffset);
  return b;
}

void DebugMenu::showStored(const Switch& s) {
  if (SaveManager::getSetting(*s.key).toBoolean()) {
    (*s.on)->deactivate();
    (*s.off)->activate();
  } else {
    (*s.on)->activate();
    (*s.off)->deactivate();
  }
}

void DebugMenu::setSwitch(const Switch& s, bool on) {
  // Off is stored as null: the key then reads as never set.
  SaveManager::setSetting(*s.key, on ? val::Value(true) : val::Value(nullptr));
  (on ? *s.on : *s.off)->deactivate();
  (on ? *s.off : *s.on)->activate();
}

// Turning the music on sets full volume, not the level it had before: 0.1 becomes 0, then 1. No
// setting is written here.
void DebugMenu::setMusic(bool on) {
  SoundManager::setBackgroundVolume(on ? 1 : 0);
  (on ? _unmuteBackground : _muteBackground)->deactivate();
  (on ? _muteBackground : _unmuteBackground)->activate();
}

void DebugMenu::onReset() {
  // The flag belongs to the menu object, so a newly built menu begins with an erase again,
  // whatever the last press in the previous one did.
  if (!justErased_) {
    SaveManager::initSO(true);
  } else {
    SaveManager::debugWriteAll();
  }
  justErased_ = !justErased_;
  // The pairs show what the save now holds (erased: every setting off; a
  // fill keeps the settings it found).
  for (const auto& s : switches_) showStored(s);
}

void DebugMenu::onClose() {
  // Cleared before the change of state, so a further back press during it does not come here
  // again.
  StageManager::backFunctionModal = {};
  // The scene gets its own variables back. Without the forced reload it could go on showing values
  // it read from the save while it was built.
  StateManager::changeState(StateManager::currentSceneName(), StateManager::sceneVars(), true);
}

void DebugMenu::close(std::function<void()> callback) {
  // Left by any change of state: the back key is no longer the menu's.
  StageManager::backFunctionModal = {};
  std::weak_ptr<disp::DisplayObject> weak = sharedSelf();
  // MenuBase takes the menu off its parent before it runs this function, so disposal comes after
  // removal. The callback runs even if the menu is already gone.
  MenuBase::close([weak, callback = std::move(callback)] {
    if (auto self = weak.lock()) self->dispose();
    if (callback) callback();
  });
}

// The close button is found under its icon, "menus/icon_x_white"; an unknown label gives null.
MenusTextureButtonPtr DebugMenu::buttonWithLabel(const std::string& label) const {
  for (const auto* b : {&closeBtn, &debugBtn, &_invincibleBtnON, &_invincibleBtnOFF, &_lockDYKBtn, &_unlockDYKBtn,
                        &_lockEmpires, &_unlockEmpires, &_muteBackground, &_unmuteBackground})
    if (*b && (*b)->name() == label) return *b;
  return nullptr;
}

}  // namespace vostrelka
