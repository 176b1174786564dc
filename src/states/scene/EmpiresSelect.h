#pragma once
// The home screen (state "home"): one wide landscape of layers (sky, ground,
// fogs, the dragon statue, the logo, the hero and three characters, rubble)
// seen in two views. The home view has Play, the terms and privacy links and
// the cross-promotion button; Play moves the camera sideways (1.5 s, the
// back layers by parallax) to the empires view: the empire cards on a
// horizontal scroll list and a home button that moves back. A tap on an
// unlocked card opens that empire's summary 0.2 s later; a locked card
// bounces. In the home view a hidden corner gesture (press top left, one
// loop clockwise, one anticlockwise, release top left) switches debug mode.
//
// Every tween and delayed call of the screen runs on its own juggler, taken
// off the frame loop when the screen leaves the stage. The back key leaves
// the app in the home view, moves home in the empires view and does nothing
// while the camera moves. All pictures are from atlas "ui_home" (the cards'
// from "ui_empires"); a missing one is traced and draws nothing.
#include <memory>
#include <string>
#include <vector>

#include "core/SceneHooks.h"
#include "game/utils/TweeningSprite.h"
#include "platform/anim/juggler.h"
#include "platform/anim/transitions.h"
#include "platform/display/button.h"
#include "platform/display/event_dispatcher.h"
#include "platform/display/image.h"
#include "platform/display/sprite.h"
#include "platform/scroll/scroll_container.h"
#include "ui/buttons/EmpiresSelectButton.h"
#include "ui/buttons/MenusTextureButton.h"

namespace disp {
class TouchEvent;
}

namespace vostrelka {

class EmpiresSelect : public disp::Sprite, public SceneHooks {
 public:
  static constexpr double ANIMATION_FADE_IN_SPEED = 0.5;
  static inline const anim::Transition ANIMATION_FADE_IN_TYPE = anim::penner::Quad::easeInOut;
  // The list's first card's x, and the gap before every later card.
  static constexpr int START_X = 36, CARD_GAP = 30;

  // The address the terms and privacy pages are fetched from on platforms
  // other than "ios" (paths "/dorvashterms", "/dorvashprivacy"). Empty (the
  // default: this build has no network) shows the bundle's own copies there
  // too.
  static inline std::string webPagesBase;

  EmpiresSelect();
  ~EmpiresSelect() override;

  unsigned sceneHooks() const override { return SceneHook::Opening | SceneHook::Paused | SceneHook::Resuming; }
  // The entrance, then the corner gesture listens.
  void sceneOpening() override;
  void scenePaused() override {}
  void sceneResuming() override { resetScene(); }
  // Disposes the cards one by one, then the screen.
  void dispose() override;

  void buildScene();
  // Layers transparent, hero off-screen left, list off-screen right, home
  // button hidden above the top edge.
  void resetScene();
  void transitionIn();
  void animatePlay();
  void animateCrossPromo();

  // ---- the home view's buttons
  void onPlay();
  void onTerms();
  void onPrivacy();
  void onCrosspromo();

  // ---- the camera moves
  void transitionHomeToEmpires();
  void onTransitionInEmpiresComplete();
  void transitionEmpiresToHome();
  void onTransitionInHomeComplete();
  void onMenu() { transitionEmpiresToHome(); }

  // ---- the list
  // "triggered" of a card (bubbled to the list).
  void onEmpire(disp::Event& e);
  void onStartScroll();
  void onStopScroll();

  // ---- the corner gesture ("touch" on the screen in the home view)
  void onTouchDebug(disp::TouchEvent& e);
  int settingsTriggerStep = 0;

  double ANIMATION_HOME_TO_EMPIRES_SPEED = 1.5;
  anim::Transition HOME_TO_EMPIRES_EASE;

  // ---- read access (tests)
  const std::shared_ptr<anim::Juggler>& juggler() const { return _juggler; }
  const disp::SpritePtr& sky() const { return _sky; }
  const TweeningSpritePtr& ground() const { return _ground; }
  const TweeningSpritePtr& backFog() const { return _backFog; }
  const TweeningSpritePtr& dragonStatue() const { return _dragonStatue; }
  const TweeningSpritePtr& logos() const { return _logos; }
  const disp::SpritePtr& empires() const { return _empires; }
  const TweeningSpritePtr& frontFog() const { return _frontFog; }
  const TweeningSpritePtr& hero() const { return _character_hero; }
  const TweeningSpritePtr& characters() const { return _characters; }
  const TweeningSpritePtr& frontButtons() const { return _frontButtons; }
  const TweeningSpritePtr& rubble() const { return _rubble; }
  const scroll::ScrollContainerPtr& scrollingEmpires() const { return _scrollingEmpires; }
  const disp::SpritePtr& scrollingEmpiresContainer() const { return _scrollingEmpiresContainer; }
  std::vector<EmpiresSelectButtonPtr> cards() const;
  const MenusTextureButtonPtr& playButton() const { return _playBtn; }
  const MenusTextureButtonPtr& menuButton() const { return _menuBtn; }
  const MenusTextureButtonPtr& debugButton() const { return debugBtn; }
  const std::shared_ptr<disp::Button>& termsButton() const { return btToS_; }
  const std::shared_ptr<disp::Button>& privacyButton() const { return btPrivacy_; }
  const std::shared_ptr<disp::Button>& crossPromoButton() const { return _crossPromoBt; }
  int verticalCenter() const { return verticalCenter_; }
  int lastLevelUnlocked() const { return lastLevelUnlocked_; }
  int totalPages() const { return totalPages_; }
  bool playListening() const { return playListener_ != 0; }
  bool menuListening() const { return menuListener_ != 0; }
  bool touchDebugListening() const { return touchDebugListener_ != 0; }

 private:
  void buildEmpireList();
  void listenTouchDebug();
  void stopTouchDebug();
  void openPage(const std::string& bundleFile, const std::string& path, const std::string& texture);
  void onRemovedFromStage();
  std::weak_ptr<EmpiresSelect> weakSelf();

  std::shared_ptr<anim::Juggler> _juggler;
  std::weak_ptr<anim::Juggler> mainJuggler_;
  disp::SpritePtr _sky, _empires, _scrollingEmpiresContainer;
  TweeningSpritePtr _ground, _backFog, _dragonStatue, _logos, _frontFog, _character_hero, _characters,
      _frontButtons, _rubble;
  scroll::ScrollContainerPtr _scrollingEmpires;
  disp::ImagePtr _staticHero;
  std::shared_ptr<disp::Button> _crossPromoBt, btPrivacy_, btToS_;
  MenusTextureButtonPtr debugBtn, _menuBtn, _playBtn;
  int verticalCenter_ = 0;
  int lastLevelUnlocked_ = 1;
  int totalPages_ = 0;
  disp::ListenerId playListener_ = 0, menuListener_ = 0, touchDebugListener_ = 0, removedListener_ = 0;
  bool disposed_ = false;
};

}  // namespace vostrelka
