#pragma once
// The story: five picture panels that tell the game's premise, one at a
// time, as a growing fan of tilted cards. Each new panel flies in from the
// right and lands on the ones already shown. Two arrows or a horizontal
// swipe (more than 50 points, within 45 degrees of horizontal, one page per
// touch) turn the pages; the skip button (it becomes "go" on the last
// panel), or paging past the last panel, leaves: the front panel zooms
// towards the viewer and ripples (a displacement map computed on the CPU
// into a texture, since the renderer has no pixel shaders), a harp plays
// and the state "home" is requested.
//
// Every tween and delayed call runs on the scene's own juggler. A skip
// while a panel is still moving waits for that move to land; when nothing
// is moving it leaves at once, so a skip always leads on.
#include <SDL.h>

#include <array>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

#include "core/SceneHooks.h"
#include "game/utils/TweeningImage.h"
#include "game/utils/TweeningSprite.h"
#include "platform/anim/juggler.h"
#include "platform/anim/transitions.h"
#include "platform/display/displacement_map.h"
#include "platform/display/geom.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/display/touch.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/buttons/SimpleTextureButton.h"
#include "utils/Swipe.h"

namespace vostrelka {

class Story : public disp::Sprite, public SceneHooks {
 public:
  static constexpr double ANIMATION_IN_TIME = 1.0;
  static constexpr double ANIMATION_OUT_TIME = 0.5;
  static inline const anim::Transition ANIMATION_IN_TYPE = anim::penner::Expo::easeOut;
  static inline const anim::Transition ANIMATION_OUT_TYPE = anim::penner::Expo::easeIn;
  static constexpr int PANEL_COUNT = 5;
  // A swipe turns a page beyond this many points.
  static constexpr double SWIPE_DISTANCE = 50;
  static constexpr double EXIT_TIME = 1.8;
  static constexpr double EXIT_CHANGE_DELAY = 1.5;

  Story();
  ~Story() override;

  unsigned sceneHooks() const override { return SceneHook::Paused | SceneHook::Opening | SceneHook::Resuming; }
  void sceneOpening() override { transitionIn(); }
  void sceneResuming() override { resetScene(); }
  void scenePaused() override {}

  void resetScene();
  void transitionIn();
  void onTransitonInComplete();
  void switchBTN();
  void transitionOut();
  void updateFilter();

  void onSkip();
  void onNext();
  void onPrev();
  void onTouch(disp::TouchEvent& e);
  void onNextComplete(int index);
  void onPrevComplete(int index);

  void dispose() override;

  bool getTweenProperty(std::string_view name, double& out) override;
  bool setTweenProperty(std::string_view name, double value) override;

  // ---- read access (tests, pictures)
  int currentPanel() const { return _curPanel; }
  bool closing() const { return _closing; }
  bool exiting() const { return exiting_; }
  bool skipSwitchedToGo() const { return _skipSwitchtedToGo; }
  const std::vector<TweeningSpritePtr>& panels() const { return _panels; }
  const MenusTextureButtonPtr& skipButton() const { return _skipBTN; }
  const SimpleTextureButtonPtr& prevButton() const { return _btn_prev; }
  const SimpleTextureButtonPtr& nextButton() const { return _btn_next; }
  const std::shared_ptr<anim::Juggler>& juggler() const { return _juggler; }
  // The exit's filter (its map taken once the exit has begun).
  const disp::DisplacementMapFilter& displacement() const { return _displacement; }
  double filterStrength() const { return _filterStrength; }
  bool filterShown() const { return filterTexture_ != nullptr; }

 private:
  void buildScene();
  void buildFilter();
  void onOut(disp::Event& e);
  void onRemovedFromStage();
  // Moves under way whose landing reports each panel index (the entry
  // reports 0, a page turn the index it made the front one).
  void startLanding(int index);
  void endLanding(int index);
  void releaseFilter();
  // The map once made (waits for it the first time).
  void takeMap();

  TweeningImagePtr _bg;
  std::vector<TweeningSpritePtr> _panels;
  MenusTextureButtonPtr _skipBTN;
  SimpleTextureButtonPtr _btn_prev, _btn_next;
  disp::QuadPtr _touchCatcher;
  std::shared_ptr<anim::Juggler> _juggler;
  std::weak_ptr<anim::Juggler> mainJuggler_;
  int _curPanel = 0;
  bool _closing = false;
  bool _skipSwitchtedToGo = false;
  SwipeTracker swipe_{SWIPE_DISTANCE};

  // The exit ripple: the map (built once), the filter, and while it runs
  // the front panel's own pixels and the filtered copy shown in their place.
  disp::DisplacementMapFilter _displacement;
  disp::GreyMapPtr _textureDisplacement;
  std::future<disp::GreyMapPtr> mapMaking_;
  int _filterOffset = 0;
  double _filterStrength = 0;
  disp::ImagePtr filterImage_;
  SDL_Surface* filterSource_ = nullptr;
  SDL_Surface* filterTarget_ = nullptr;
  disp::TexturePtr filterTexture_;
  double filterScale_ = 1;

  std::array<int, PANEL_COUNT> landingsPending_{};
  disp::ListenerId skipListener_ = 0;
  disp::ListenerId removedListener_ = 0;
  bool exiting_ = false;
  bool torndown_ = false;
};

using StoryPtr = std::shared_ptr<Story>;

}  // namespace vostrelka
