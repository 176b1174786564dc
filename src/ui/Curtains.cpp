/*
 * Runs two independent sequences on one black sprite: closing and opening the curtain, and showing
 * and hiding the loading indicator. Each request raises its sequence's counter, stores its
 * callback and starts a fade or a map transition; the completion handler compares the number it
 * was given with the counter and ignores outdated ones. Completions hold the curtain weakly, so a
 * pending one does not keep it alive. Without a main juggler the fades finish inside the call
 * itself.
 */
#include "ui/Curtains.h"

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "platform/anim/juggler.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/LoadingAnim.h"
#include "ui/modal/MapModal.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {

std::shared_ptr<anim::Juggler> mainJuggler() { return disp::SceneGraph::currentJuggler(); }

const std::string MAP_ATLAS = "ui";
const std::string LOADING_LABEL = "map/common/txt_LOADING";

}  // namespace

Curtains::Curtains() {
  setName("curtains");
  setVisible(false);
  curtain_ = disp::Sprite::create();
  curtain_->setAlpha(0);
  addChild(curtain_);
  // The black quad stays at index 0, the bottom. closeCurtains() inserts the map at index 1,
  // directly above it and below the loading word and label.
  curtain_->addChild(disp::Quad::create(Config::stageWidth, Config::stageHeight, 0x000000));
  loadingTextImage_ = std::make_shared<LoadingAnim>();
  PositionHelper::align(loadingTextImage_, 0, 0);
  loadingTextImage_->setAlpha(0);
  curtain_->addChild(loadingTextImage_);
}

Curtains::~Curtains() {
  if (auto main = mainJuggler()) {
    main->remove(loadingTextImage_.get());
    main->remove(this);
  }
}

std::weak_ptr<Curtains> Curtains::weakSelf() { return std::static_pointer_cast<Curtains>(sharedSelf()); }

std::string Curtains::mapEmpire() const { return _map ? _map->empireID() : std::string(); }

// Removes the piece's running tweens first, so that two fades never pull at the same alpha. With
// no juggler, onComplete runs before this returns, so callers must have set their state, counter
// and callback before calling.
void Curtains::fade(const disp::DisplayObjectPtr& piece, double alpha, double time, double delay,
                    Callback onComplete) {
  auto main = mainJuggler();
  if (!main) {
    // No frames to fade in: the end state at once.
    piece->setAlpha(alpha);
    if (onComplete) onComplete();
    return;
  }
  main->removeTweens(piece);
  main->tween(piece, time,
              {.to = {{"alpha", alpha}}, .transition = "linear", .delay = delay, .onComplete = std::move(onComplete)});
}

void Curtains::dropMap() {
  if (!_map) return;
  // The member is emptied before the child is removed, so map() already reads as none while the
  // removal runs.
  auto map = std::move(_map);
  _map.reset();
  curtain_->removeChild(map, true);
}

// ---------------------------------------------------------------- close / open

void Curtains::closeCurtains(Callback callback, const std::string& empireID) {
  // Holds the curtain until the method returns, even if a callback run within the call lets go of
  // its last other owner.
  auto keep = sharedSelf();
  // For example, a closing takes 1 and an opening then takes 2: a late onClosed(1) finds 2 in
  // phase_ and returns without touching the opening's callback.
  const std::uint64_t phase = ++phase_;
  // A closing during an opening: the leaving map goes at once.
  dropMap();
  opening_ = false;
  callback_ = std::move(callback);
  setVisible(true);

  std::string empire = empireID;
  if (!empire.empty() && !MapModal::knows(empire)) {
    rt::tracef("[Curtains] no map for empire \"", empire, "\": the plain curtain");
    empire.clear();
  }
  if (!empire.empty() && !Assets::getAtlas(MAP_ATLAS)) {
    rt::tracef("[Curtains] the map of \"", empire, "\" is not loaded yet: the plain curtain");
    empire.clear();
  }
  auto weak = weakSelf();
  if (!empire.empty()) {
    // Made once; again only if it was made while its picture was missing.
    if (!loadingTextMapImage_ || !(loadingTextMapImage_->width() > 0)) {
      if (loadingTextMapImage_) curtain_->removeChild(loadingTextMapImage_, true);
      loadingTextMapImage_ = disp::Image::create(atlasTexture(MAP_ATLAS, LOADING_LABEL, "Curtains"));
      PositionHelper::align(loadingTextMapImage_, 0, 0, 0, LABEL_OFFSET_Y);
      loadingTextMapImage_->setAlpha(0);
      curtain_->addChild(loadingTextMapImage_);
    }
    _map = std::make_shared<MapModal>(empire, [weak, phase] {
      if (auto self = weak.lock()) self->onClosed(phase);
    });
    curtain_->addChildAt(_map, 1);
  }
  // Just one of the two ends the closing: the map's own callback when there is a map, this fade
  // otherwise. Passing onClosed to both would end it as soon as the shorter one finished.
  fade(curtain_, 1, CURTAIN_TIME, 0, empire.empty() ? Callback([weak, phase] {
    if (auto self = weak.lock()) self->onClosed(phase);
  })
                                                    : Callback());
}

void Curtains::onClosed(std::uint64_t phase) {
  if (phase != phase_) return;  // an opening has begun since
  areOpen_ = false;
  // The slot is emptied before the call, so the callback may itself start an opening and store a
  // new callback there without losing it.
  if (auto cb = std::move(callback_)) {
    callback_ = {};
    cb();
  }
}

void Curtains::openCurtains(Callback callback) {
  auto keep = sharedSelf();
  // areOpen_ turns false only when a closing completes, so a visible curtain that still counts as
  // open is one still closing.
  if (areOpen_ && visible())
    rt::trace("[Curtains] opening before the closing ended: the closing never calls back");
  const std::uint64_t phase = ++phase_;
  opening_ = true;
  callback_ = std::move(callback);
  auto weak = weakSelf();
  auto opened = [weak, phase] {
    if (auto self = weak.lock()) self->onOpened(phase);
  };
  // With a map, the end of its exit completes the opening, and the delayed fade carries no
  // callback.
  if (_map) {
    fade(curtain_, 0, CURTAIN_TIME, MAP_OPEN_DELAY, {});
    _map->transitionOut(opened);
  } else {
    fade(curtain_, 0, CURTAIN_TIME, 0, opened);
  }
}

void Curtains::onOpened(std::uint64_t phase) {
  if (phase != phase_) return;  // a closing has begun since
  setVisible(false);
  areOpen_ = true;
  opening_ = false;
  // The map is gone and the flags are settled before the callback runs, so a new closing started
  // from it begins from a clean state.
  dropMap();
  if (auto cb = std::move(callback_)) {
    callback_ = {};
    cb();
  }
}

// ---------------------------------------------------------------- loading indicator

void Curtains::showLoader(Callback callback) {
  // loading_ flips when the fade starts, not when it ends, so a repeated call answers at once even
  // while the indicator is still fading in.
  if (loading_) {
    if (callback) callback();
    return;
  }
  auto keep = sharedSelf();
  loading_ = true;
  currentCallback_ = std::move(callback);
  const std::uint64_t phase = ++loaderPhase_;
  auto weak = weakSelf();
  auto displayed = [weak, phase] {
    if (auto self = weak.lock()) self->onLoaderDisplayed(phase);
  };
  // The label outlives the map it was made for, so its existence alone does not mean that a map is
  // up.
  if (_map && loadingTextMapImage_) {
    fade(loadingTextMapImage_, 1, LOADER_TIME, 0, displayed);
  } else {
    // The word needs the juggler for its animation; the label under the map only fades.
    if (auto main = mainJuggler()) main->add(loadingTextImage_);
    fade(loadingTextImage_, 1, LOADER_TIME, 0, displayed);
  }
}

void Curtains::onLoaderDisplayed(std::uint64_t phase) {
  if (phase != loaderPhase_) return;  // hidden again since
  if (auto main = mainJuggler()) main->add(std::static_pointer_cast<Curtains>(sharedSelf()));
  if (auto cb = std::move(currentCallback_)) {
    currentCallback_ = {};
    // Once handed over here, the callback is out of the slot, and a later hideLoader() no longer
    // replaces it.
    Delay::callNextFrame(std::move(cb));
  }
}

void Curtains::hideLoader(Callback callback) {
  if (!loading_) {
    if (callback) callback();
    return;
  }
  auto keep = sharedSelf();
  loading_ = false;
  currentCallback_ = std::move(callback);
  // Outdates a show still fading in, so its onLoaderDisplayed() cannot take the hide's callback
  // from the shared slot.
  const std::uint64_t phase = ++loaderPhase_;
  auto weak = weakSelf();
  auto hidden = [weak, phase] {
    if (auto self = weak.lock()) self->onLoaderHidden(phase);
  };
  if (_map && loadingTextMapImage_) {
    fade(loadingTextMapImage_, 0, LOADER_TIME, 0, hidden);
  } else {
    // The dots stop at once; the word fades.
    if (auto main = mainJuggler()) main->remove(loadingTextImage_.get());
    fade(loadingTextImage_, 0, LOADER_TIME, 0, hidden);
  }
}

void Curtains::onLoaderHidden(std::uint64_t phase) {
  if (phase != loaderPhase_) return;  // shown again since
  if (auto main = mainJuggler()) main->remove(this);
  if (auto cb = std::move(currentCallback_)) {
    currentCallback_ = {};
    Delay::callNextFrame(std::move(cb));
  }
}

void Curtains::dispose() {
  if (auto main = mainJuggler()) {
    main->removeTweens(curtain_);
    main->removeTweens(loadingTextImage_);
    if (loadingTextMapImage_) main->removeTweens(loadingTextMapImage_);
    main->remove(loadingTextImage_.get());
    main->remove(this);
  }
  // Raising both counters turns any completion still pending, such as the map's, into an outdated
  // one, so it cannot run a stored callback after disposal.
  ++phase_;
  ++loaderPhase_;
  dropMap();
  disp::Sprite::dispose();
}

}  // namespace vostrelka
