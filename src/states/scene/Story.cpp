/*
 * Builds five panels off the right edge and moves them with tweens on a clock of the scene's own,
 * hung under the current frame clock. Page turns by arrow or swipe change _curPanel at once, while
 * the landing of each move is counted under the index it will report. A skip sets _closing and
 * leaves at once or from that landing, through transitionOut(), which purges the clock and runs
 * the zoom, the ripple and the change of state. Teardown runs once, whether removal from the stage
 * or dispose() comes first.
 */
#include "states/scene/Story.h"

#include <cmath>
#include <numbers>

#include "assets/Assets.h"
#include "core/Config.h"
#include "core/Delay.h"
#include "core/SoundSeam.h"
#include "core/StageManager.h"
#include "core/StateManager.h"
#include "managers/SaveManager.h"
#include "platform/display/image.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/buttons/ButtonTouch.h"
#include "ui/buttons/PageArrow.h"
#include "utils/PositionHelper.h"
#include "utils/RateMeAlert.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "Story";
const std::string ATLAS = "story";
// Rounds halves upwards: 383.5 gives 384, -2.5 gives -2.
double nearest(double v) { return std::floor(v + 0.5); }
// Takes degrees and returns radians: 50 gives about 0.873.
double degrees(double d) { return d * std::numbers::pi / 180; }

// The rest tilt and start tilt of each panel, in degrees.
struct PanelPose {
  double restTilt, startTilt;
  bool startsAtOwnHeight;  // the second panel flies in from higher up
};
// Entry i belongs to picture i + 1: the first panel turns from 50 degrees to -7 as it flies in.
constexpr PanelPose PANEL_POSES[Story::PANEL_COUNT] = {
    {-7, 50, false}, {7, -60, true}, {3.6, 40, false}, {2, -60, false}, {0, 80, false}};
}  // namespace

Story::Story() {
  setName("story");
  // The scene's clock.
  _juggler = std::make_shared<anim::Juggler>();
  if (auto main = disp::SceneGraph::currentJuggler()) {
    main->add(_juggler);
    // Held weakly, since the frame clock may be gone by the time of teardown.
    mainJuggler_ = main;
  }
  removedListener_ =
      addEventListener(disp::events::REMOVED_FROM_STAGE, [this](disp::Event& e) {
        // The removal of a child must not tear the scene down.
        if (e.target() == this) onRemovedFromStage();
      });

  // resetScene() moves the panels and the skip button, so they have to exist first.
  buildScene();
  resetScene();
  buildFilter();

  StateManager::playBackgroundMusic("music", 0.5, 1.0, 0);
  StageManager::backFunction = StageManager::BACK_LEAVE_APP;
  Delay::callNextFrame([] { StateManager::sceneIsReady(); });
}

// Frees the surfaces if no teardown ran; after one it finds them null.
Story::~Story() { releaseFilter(); }

// ----------------------------------------------------------------- building

void Story::buildScene() {
  const double W = Config::stageWidth, H = Config::stageHeight;

  _bg = TweeningImage::create(atlasTexture(ATLAS, "bg", WHO));
  // Ten points larger than the stage and shifted by -5, so it reaches 5 points past each edge.
  _bg->setWidth(W + 10);
  _bg->setHeight(H + 10);
  _bg->setPosition(-5, -5);
  addChild(_bg);

  _skipBTN = std::make_shared<MenusTextureButton>(ATLAS, "bt/btn_red_sm", "bt/txt_skip", 10);
  _skipBTN->setScaleX(0.7);
  _skipBTN->setScaleY(0.7);
  PositionHelper::align(_skipBTN, 0, 1, 0, 10);
  // The aligned place is kept as the target of the slide, because resetScene() moves the button
  // below the stage.
  _skipBTN->destY = static_cast<int>(_skipBTN->y());
  skipListener_ = _skipBTN->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onSkip(); });

  // The panels: rest poses share one centre, start poses wait off the right edge.
  const double restY = nearest(H / 2) - _skipBTN->height() / 2.5;
  for (int i = 0; i < PANEL_COUNT; ++i) {
    auto panel = TweeningSprite::create();
    panel->addChild(disp::Image::create(atlasTexture(ATLAS, "panel" + std::to_string(i + 1), WHO)));
    panel->alignPivot("center", "center");
    const double w = panel->width(), h = panel->height();
    panel->destX = static_cast<int>(nearest(W / 2));
    panel->destY = static_cast<int>(restY);
    panel->destRotation = degrees(PANEL_POSES[i].restTilt);
    // The pivot is the centre: a stage of 1024 and a panel of 600 put the centre at 1624 and the
    // unturned left edge at 1324, well off stage.
    panel->origX = static_cast<int>(W + w);
    panel->origY = PANEL_POSES[i].startsAtOwnHeight ? static_cast<int>(h) : static_cast<int>(nearest(H / 2));
    panel->origRotation = degrees(PANEL_POSES[i].startTilt);
    _panels.push_back(panel);
  }
  for (auto& p : _panels) addChild(p);

  // Receives touches over the whole stage without being seen; the skip button is added after it
  // and so stays above it.
  _touchCatcher = disp::Quad::create(W, H, 0x000000);
  _touchCatcher->setAlpha(0);
  _touchCatcher->addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouch(*t);
  });
  addChild(_touchCatcher);
  addChild(_skipBTN);

  auto arrow = [this](const std::string& up, const std::string& down, void (Story::*handler)()) {
    return addPageArrow(
        *this, atlasTexture(ATLAS, up, WHO), atlasTexture(ATLAS, down, WHO), [this, handler] { (this->*handler)(); },
        [this](disp::TouchEvent& t) { onTouch(t); }, [this](disp::Event& e) { onOut(e); });
  };
  _btn_prev = arrow("bt/arrow_btn2_up", "bt/arrow_btn2_down", &Story::onPrev);
  _btn_next = arrow("bt/arrow_btn1_up", "bt/arrow_btn1_down", &Story::onNext);
  // Placed by their size while their pivot is at their centre.
  PositionHelper::align(_btn_prev, -1, 0, nearest(_btn_prev->width() / 2) + 20, 0);
  PositionHelper::align(_btn_next, 1, 0, nearest(_btn_next->width() / 2) + 20, 0);
  _btn_prev->setAlpha(0);
}

void Story::resetScene() {
  _juggler->purge();
  // Purged moves no longer report a landing, so their counts must go too, or onSkip() would wait
  // for one that never comes.
  landingsPending_.fill(0);
  _curPanel = 0;
  for (auto& p : _panels) {
    p->setRotation(p->origRotation);
    p->setX(p->origX);
    p->setY(p->origY);
  }
  _skipBTN->setY(std::ceil(static_cast<double>(Config::stageHeight)));
}

void Story::buildFilter() {
  const double gs = std::isfinite(Config::graphicsScale) && Config::graphicsScale > 0 ? Config::graphicsScale : 1;
  // The map is sized in pixels, not points: a stage 1024 points wide at scale 2 needs 2048.
  const int w = static_cast<int>(std::lround(Config::stageWidth * gs));
  const int h = static_cast<int>(std::lround(Config::stageHeight * gs));
  // The map is this noise twice, one copy above the other, and wraps: a
  // single stitched copy that wraps samples the same values. Only the exit
  // reads it: it is made on a thread of its own, not in the frame that
  // builds the scene (a screen's worth of noise, four times that on a
  // retina screen).
  mapMaking_ = std::async(std::launch::async, [w, h, gs] {
    // Captures plain numbers by value, so the thread never touches the scene.
    return std::make_shared<const disp::GreyMap>(disp::fractalNoise(w, h, 200 * gs, 100 * gs, 2, 5, true, true));
  });
  _displacement = disp::DisplacementMapFilter();
  _displacement.mapX = 0;
  _displacement.mapY = 0;
  _displacement.scaleX = 0;
  _displacement.scaleY = 0;
  _displacement.repeat = true;
}

// -------------------------------------------------------------- choreography

void Story::transitionIn() {
  if (torndown_) return;
  _juggler->tween(*_skipBTN, ANIMATION_IN_TIME,
                  {.to = {{"y", static_cast<double>(_skipBTN->destY)}}, .transitionFunc = ANIMATION_IN_TYPE});
  // The panel starts 0.5 s after the skip button and lands at 1.5 s; the page sound below is
  // delayed by the same 0.5 s.
  auto& first = *_panels[0];
  _juggler->tween(first, ANIMATION_IN_TIME,
                  {.to = {{"x", static_cast<double>(first.destX)},
                          {"y", static_cast<double>(first.destY)},
                          {"rotation", first.destRotation}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .delay = 0.5,
                   .onComplete = [this] {
                     endLanding(0);
                     onTransitonInComplete();
                   }});
  startLanding(0);
  _juggler->delayCall([] { SoundSeam::playSFX("pages_transition", 0.6); }, 0.5);
}

void Story::onTransitonInComplete() {
  const val::Value rated = SaveManager::getSetting("gameRated");
  const val::Value sessions = SaveManager::getSetting("sessionCount");
  // Asks only in the session counted as exactly 5 and only while the game is unrated; a count that
  // is not a number asks nothing.
  if (!rated.toBoolean() && sessions.isNumber() && sessions.toNumber() == 5) RateMeAlert::show();
  if (_closing && _curPanel == 0) transitionOut();
}

void Story::onNext() {
  if (exiting_) return;
  // The index moves before the panel lands, so quick presses each bring in a further one. On the
  // last panel 4 becomes 5, is set back to 4 and the press counts as a skip.
  _curPanel += 1;
  _btn_prev->setAlpha(1);
  if (_curPanel >= PANEL_COUNT) {
    _curPanel -= 1;
    onSkip();
    return;
  }
  auto& p = *_panels[_curPanel];
  const int index = _curPanel;
  _juggler->tween(p, ANIMATION_IN_TIME,
                  {.to = {{"x", static_cast<double>(p.destX)},
                          {"y", static_cast<double>(p.destY)},
                          {"rotation", p.destRotation}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .onComplete = [this, index] {
                     endLanding(index);
                     onNextComplete(index);
                   }});
  startLanding(index);
  // The button drops below the stage so that switchBTN() can change its label out of sight; once
  // that is done, coming back to this panel does not repeat it.
  if (_curPanel == PANEL_COUNT - 1 && !_skipSwitchtedToGo) {
    _juggler->tween(*_skipBTN, 0.4,
                    {.to = {{"y", std::ceil(static_cast<double>(Config::stageHeight))}},
                     .transitionFunc = ANIMATION_OUT_TYPE,
                     .onComplete = [this] { switchBTN(); }});
  }
  SoundSeam::playSFX("pages_transition", 0.6);
}

void Story::onPrev() {
  if (exiting_) return;
  // Nothing moves on the first panel, so the completion is reported directly and a pending close
  // can still leave.
  if (_curPanel <= 0) {
    _curPanel = 0;
    onPrevComplete(0);
    return;
  }
  if (_curPanel == 1) _btn_prev->setAlpha(0);
  // The panel that flies out is the old front, but the move reports the new one: from 2, panel 2
  // leaves, _curPanel becomes 1 and the landing is counted under 1, where onSkip() looks.
  auto& p = *_panels[_curPanel];
  _curPanel -= 1;
  const int index = _curPanel;
  _juggler->tween(p, ANIMATION_OUT_TIME,
                  {.to = {{"x", static_cast<double>(p.origX)},
                          {"y", static_cast<double>(p.origY)},
                          {"rotation", p.origRotation}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .onComplete = [this, index] {
                     endLanding(index);
                     onPrevComplete(index);
                   }});
  startLanding(index);
  SoundSeam::playSFX("pages_transition", 0.6);
}

void Story::onNextComplete(int index) {
  // The landing of a page that is no longer in front is ignored; the later turn brings a landing
  // of its own that matches.
  if (_closing && _curPanel == index) transitionOut();
}

void Story::onPrevComplete(int index) {
  if (_closing && _curPanel == index) transitionOut();
}

void Story::switchBTN() {
  _skipSwitchtedToGo = true;
  _skipBTN->updateIcon(ATLAS, "bt/txt_go");
  _juggler->tween(*_skipBTN, 0.4,
                  {.to = {{"y", static_cast<double>(_skipBTN->destY)}}, .transitionFunc = ANIMATION_IN_TYPE});
}

// A counter, not a flag, because two moves can report one index: on to 1, on to 2 and quickly back
// to 1 leaves 2 under index 1.
void Story::startLanding(int index) { ++landingsPending_[static_cast<std::size_t>(index)]; }

void Story::endLanding(int index) {
  auto& n = landingsPending_[static_cast<std::size_t>(index)];
  if (n > 0) --n;
}

void Story::onSkip() {
  if (exiting_) return;
  // From here swipes are ignored, but the arrows still turn pages until the exit starts; the
  // landing of the new front page then starts it.
  _closing = true;
  // Paging past the last panel can call this again while a move is pending; the zeroed id keeps
  // the listener from being removed twice.
  if (skipListener_) _skipBTN->removeEventListener(disp::events::TRIGGERED, skipListener_);
  skipListener_ = 0;
  // The exit waits for a move still under way only when that move's landing
  // will start it: one that reports the front panel's index. Otherwise it
  // starts now. (The first panel's entry still running behind a page the
  // player has turned and that has landed reports index 0, which is no
  // longer the front: waiting for it left the scene stuck for good.)
  if (landingsPending_[static_cast<std::size_t>(_curPanel)] == 0) transitionOut();
}

void Story::transitionOut() {
  if (exiting_ || torndown_) return;
  exiting_ = true;
  _closing = true;
  const double W = Config::stageWidth, H = Config::stageHeight;
  // Blocks until the noise is finished if its thread is still busy.
  takeMap();
  // Drops the moves still running, so none pulls at the panel during its zoom. It must come before
  // the exit's own tweens are added, or they would be dropped as well.
  _juggler->purge();
  landingsPending_.fill(0);
  auto p = _panels[_curPanel];
  // The last child is drawn on top, so the growing panel covers the buttons.
  setChildIndex(p, numChildren() - 1);

  // The ripple: the front panel's pixels are filtered on every update and
  // shown in place of its picture.
  if (p->numChildren() > 0) {
    filterImage_ = std::dynamic_pointer_cast<disp::Image>(p->getChildAt(0));
    if (filterImage_ && filterImage_->texture()) {
      filterScale_ = filterImage_->texture()->scale();
      // The filter reads this copy and writes to a second surface of the same size, so each update
      // ripples the original picture, not the previous ripple.
      filterSource_ = disp::copyPixels(*filterImage_->texture());
      if (filterSource_)
        filterTarget_ = SDL_CreateRGBSurfaceWithFormat(0, filterSource_->w, filterSource_->h, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    }
  }

  // The tween reaches the strength by name, through getTweenProperty() and setTweenProperty().
  _juggler->tween(*this, EXIT_TIME, {.to = {{"filterStrength", 1}}, .onUpdate = [this] { updateFilter(); }});
  _juggler->tween(*p, EXIT_TIME,
                  {.to = {{"scaleX", 4}, {"scaleY", 4}, {"x", W / 2}, {"y", H / 2}, {"rotation", p->rotation() - 1}},
                   .transition = "easeIn"});
  // Requested at 1.5 s, while the zoom still has 0.3 s to run.
  _juggler->delayCall([] { StateManager::changeState(StateManager::SCENE_HOME); }, EXIT_CHANGE_DELAY);
  SoundSeam::playSFX("harp", 0.5);
}

void Story::takeMap() {
  // get() leaves the future invalid, so a later call returns here and keeps the map already taken.
  if (!mapMaking_.valid()) return;
  _textureDisplacement = mapMaking_.get();
  _displacement.setMap(_textureDisplacement);
}

void Story::updateFilter() {
  const double H = Config::stageHeight;
  if (_filterOffset > getBounds(nullptr).height) _filterOffset -= static_cast<int>(H);
  else _filterOffset += 10;
  _displacement.mapX = 0;
  // Points become texture pixels: the first update on a stage 768 high with a texture scale of 2
  // gives (10 - 768) * 2 = -1516. The wrapping map allows a negative start.
  _displacement.mapY = (_filterOffset - H) * filterScale_;
  _displacement.scaleX = 0;
  // At strength 0.5 and texture scale 2 this is 0.5 * 200 * 2 = 200; the horizontal scale stays 0,
  // so pixels shift only up or down.
  _displacement.scaleY = _filterStrength * 200 * filterScale_;
  // Without the pixel copies the panel still zooms, just with its plain picture.
  if (!filterSource_ || !filterTarget_ || !filterImage_) return;
  if (!_displacement.apply(filterSource_, filterTarget_)) return;
  // The first update makes the texture; later ones refill it in place.
  if (filterTexture_ && filterTexture_->updatePixels(filterTarget_)) return;
  filterTexture_ = disp::Texture::fromSurface(filterTarget_, filterScale_);
  filterImage_->setTexture(filterTexture_);
}

// -------------------------------------------------------------- input

void Story::onTouch(disp::TouchEvent& e) {
  if (_closing) return;
  // The arrows hand their touches here too, so the touch is looked up on the event's target, not
  // on the touch layer.
  auto* target = dynamic_cast<disp::DisplayObject*>(e.target());
  disp::TouchPtr touch = e.getTouch(target);
  if (!touch) return;
  if (touch->phase == disp::touch_phase::BEGAN) {
    swipe_.begin(touch->globalX, touch->globalY);
  } else if (touch->phase == disp::touch_phase::MOVED) {
    const Swipe swipe = swipe_.move(touch->globalX, touch->globalY);
    if (swipe == Swipe::Right) onPrev();
    else if (swipe == Swipe::Left) onNext();
  }
}

void Story::onOut(disp::Event& e) {
  // The pointer form of any_cast yields null for another payload type instead of throwing.
  auto button = std::any_cast<std::shared_ptr<SimpleTextureButton>>(&e.payload);
  if (!button || !*button) return;
  _juggler->tween(**button, ANIMATION_OUT_TIME,
                  {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = ANIMATION_IN_TYPE});
}

// -------------------------------------------------------------- teardown

bool Story::getTweenProperty(std::string_view name, double& out) {
  // Makes the strength tweenable by name; other names go on to the sprite.
  if (name == "filterStrength") {
    out = _filterStrength;
    return true;
  }
  return disp::Sprite::getTweenProperty(name, out);
}

bool Story::setTweenProperty(std::string_view name, double value) {
  if (name == "filterStrength") {
    _filterStrength = value;
    return true;
  }
  return disp::Sprite::setTweenProperty(name, value);
}

void Story::releaseFilter() {
  if (filterSource_) SDL_FreeSurface(filterSource_);
  if (filterTarget_) SDL_FreeSurface(filterTarget_);
  // Nulled so that a second call, from the destructor after a teardown, frees nothing twice.
  filterSource_ = filterTarget_ = nullptr;
  filterTexture_.reset();
  filterImage_.reset();
}

void Story::onRemovedFromStage() {
  if (torndown_) return;
  // Set first, so a later dispose() does not repeat the teardown and no transition can start any
  // more.
  torndown_ = true;
  if (removedListener_) removeEventListener(disp::events::REMOVED_FROM_STAGE, removedListener_);
  removedListener_ = 0;
  releaseFilter();
  // Lets the noise thread finish before its result is dropped.
  if (mapMaking_.valid()) mapMaking_.wait();
  mapMaking_ = {};
  _displacement.setMap(nullptr);
  _textureDisplacement.reset();
  // The tweens and their closures point at this scene, so they must go before it does.
  _juggler->purge();
  landingsPending_.fill(0);
  if (auto main = mainJuggler_.lock()) main->remove(_juggler);
}

void Story::dispose() {
  // Also covers a scene disposed of without a removal event; after one, this call does nothing.
  onRemovedFromStage();
  disp::Sprite::dispose();
}

}  // namespace vostrelka
