/*
 * Shows a list of instruction pictures one at a time over an opaque backdrop and, when given an
 * empire, a challenge and a star, starts that game on leaving. The constructor builds the pieces
 * and saves their resting places; resetScene moves them off the stage and transitionIn brings them
 * back. A page turn slides the page out, then onNextComplete swaps the picture and slides it in
 * from the other side. onClose leads after a delay to transitionOut, which asks StateManager for
 * the game or slides the pieces away; both ways end in onTransitionOutComplete.
 */
#include "ui/modal/GameInstructionsModal.h"

#include <cmath>
#include <numbers>

#include "core/Config.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "managers/Tracking.h"
#include "platform/display/image.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "ui/buttons/TouchArea.h"
#include "ui/buttons/ButtonTouch.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/buttons/PageArrow.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "GameInstructionsModal";
const std::string ATLAS = "empire_summary";
double rounded(double v) { return std::floor(v + 0.5); }

// A larger place to touch, `factor` times the button's size, centred on it;
// never over `keepClearOf` (the other button a finger may look for there).
void enlargeTouchArea(disp::DisplayObjectContainer& button, double w, double h, double factor,
                      const disp::DisplayObject* keepClearOf = nullptr) {
  // The rectangle to spare is taken in the button's own coordinates, because the new area becomes
  // its child. Both buttons must therefore be in place before this is called.
  std::vector<disp::Rectangle> clear;
  if (keepClearOf) clear.push_back(keepClearOf->getBounds(&button));
  button.addChild(enlargedTouchArea(disp::Rectangle(0, 0, w, h), factor, clear));
}
}  // namespace

// Each addChild puts its piece in front of the earlier ones, so the build order is also the
// stacking order. The controls have to come after the swipe area, or it would take their taps.
GameInstructionsModal::GameInstructionsModal(const std::string& empireID, const std::string& challengeID,
                                             int star, bool skipButton)
    : _empireID(empireID), _challengeID(challengeID), _star(star), _skipButton(skipButton) {
  const double stageW = Config::stageWidth, stageH = Config::stageHeight;

  // Backdrop, page, title.
  _bg = disp::Quad::create(std::ceil(stageW), std::ceil(stageH) + 5, 0x000000);
  _bg->setAlpha(1.0);
  addChild(_bg);
  _content = TweeningSprite::create();
  addChild(_content);
  _content->addChild(disp::Image::create(atlasTexture(ATLAS, "instructions/gradient", WHO)));
  _title = TweeningImage::create(atlasTexture(ATLAS, "instructions/title", WHO));
  addChild(_title);
  PositionHelper::align(_title, 0, 0);
  _title->destY = static_cast<int>(_title->y());

  // One dot per page, two dot widths apart.
  _paginationMarkersContainer = TweeningSprite::create();
  for (std::size_t i = 0; i < INSTRUCTION_LIST.size(); ++i) {
    auto marker = DYKPaginationMarker::create();
    marker->setX(rounded(static_cast<double>(i) * 2 * marker->width()));
    _paginationMarkersContainer->addChild(marker);
    _paginationMarkersAr.push_back(marker);
  }
  addChild(_paginationMarkersContainer);
  PositionHelper::align(_paginationMarkersContainer, 0, 1, 0, 20);

  // The first page goes in before the alignment, so that its size counts when the content is
  // centred.
  setContent();
  PositionHelper::align(_content, 0, 0);
  _content->destX = static_cast<int>(_content->x());
  _content->destY = static_cast<int>(_content->y());

  // The swipe area behind the buttons.
  auto touchArea = disp::Quad::create(stageW, stageH, 0x000000);
  touchArea->setAlpha(0);
  touchArea->addEventListener(disp::events::TOUCH, [this](disp::Event& e) {
    if (auto* t = e.asTouchEvent()) onTouch(*t);
  });
  addChild(touchArea);

  // The close control: skip at the bottom right, or the cross at the top left.
  if (_skipButton) {
    auto skip = std::make_shared<MenusTextureButton>(ATLAS, "bt/btn_red_md", "bt/txt_skip", 10);
    PositionHelper::align(skip, 1, 1, 20, 20);
    _btn_close = skip;
  } else {
    auto cross = std::make_shared<SimpleTextureButton>(atlasTexture("ui", "menus/icon_x_red", WHO), nullptr, 1.0);
    const double w = cross->width(), h = cross->height();
    // The offset allows for the pivot that is centred next: a cross 40 wide is put at 20 + 20 =
    // 40, and with the pivot in its middle its edge is 20 from the side.
    PositionHelper::align(cross, -1, -1, rounded(w / 2) + 20, rounded(h / 2) + 20);
    cross->alignPivot();
    cross->addEventListener(buttons::ON_OUT, [this](disp::Event& e) { onOut(e); });
    enlargeTouchArea(*cross, w, h, 3);
    _btn_close = cross;
  }
  // The id is kept so that onClose can take the listener away again.
  closeListener_ = _btn_close->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onClose(); });
  // The back key answers from here on, so it can close the dialog while the entrance is still
  // running.
  answerBackKey([this] { onClose(); });
  addChild(_btn_close);

  // The arrows.
  auto arrow = [this](const std::string& picture, void (GameInstructionsModal::*handler)()) {
    // The pointer to member lets one lambda build both arrows. Touches on an arrow also go to
    // onTouch, so a swipe may begin there.
    return addPageArrow(
        *this, atlasTexture(ATLAS, picture, WHO), nullptr, [this, handler] { (this->*handler)(); },
        [this](disp::TouchEvent& t) { onTouch(t); }, [this](disp::Event& e) { onOut(e); });
  };
  _btn_prev = arrow("bt/arrow_btn2_up", &GameInstructionsModal::onPrev);
  _btn_next = arrow("bt/arrow_btn1_up", &GameInstructionsModal::onNext);
  // Read now, before the touch areas are added as children, so that placing and enlarging both use
  // the size of the bare arrow.
  const double prevW = _btn_prev->width(), prevH = _btn_prev->height();
  const double nextW = _btn_next->width(), nextH = _btn_next->height();
  PositionHelper::align(_btn_prev, -1, 0, rounded(prevW / 2) + 20, 0);
  PositionHelper::align(_btn_next, 1, 0, rounded(nextW / 2) + 20, 0);

  // Resting places, then the arrows' larger touch areas.
  if (auto* b = dynamic_cast<SimpleTweeningButton*>(_btn_close.get())) {
    // Either kind of control may be behind _btn_close, so its resting place is reached by trying
    // both types; closeDestY and setCloseEnabled do the same and need a new branch if a third kind
    // is added.
    b->destX = static_cast<int>(b->x());
    b->destY = static_cast<int>(b->y());
  } else if (auto* c = dynamic_cast<SimpleTextureButton*>(_btn_close.get())) {
    c->destX = static_cast<int>(c->x());
    c->destY = static_cast<int>(c->y());
  }
  for (auto* b : {_btn_prev.get(), _btn_next.get()}) {
    b->destX = static_cast<int>(b->x());
    b->destY = static_cast<int>(b->y());
  }
  enlargeTouchArea(*_btn_next, nextW, nextH, 7, _btn_close.get());
  enlargeTouchArea(*_btn_prev, prevW, prevH, 7, _btn_close.get());

  sceneResuming();
  // An empty empire is logged as null, not as an empty string.
  if (Tracking::tracker)
    Tracking::tracker->logEvent("Modal instructions",
                                val::Value::object({{"empire", _empireID.empty() ? val::Value(nullptr) : val::Value(_empireID)}}));
}

// All three parts are needed: with an empire and a challenge, star 0 just shows the pages, while
// star 1 leads into the game on closing.
bool GameInstructionsModal::startsGame() const { return !_empireID.empty() && !_challengeID.empty() && _star > 0; }

int GameInstructionsModal::closeDestY() const {
  if (auto* b = dynamic_cast<SimpleTweeningButton*>(_btn_close.get())) return b->destY;
  if (auto* c = dynamic_cast<SimpleTextureButton*>(_btn_close.get())) return c->destY;
  return 0;
}

void GameInstructionsModal::setCloseEnabled(bool value) {
  if (auto* b = dynamic_cast<SimpleTweeningButton*>(_btn_close.get())) b->setEnabled(value);
  else if (auto* c = dynamic_cast<SimpleTextureButton*>(_btn_close.get())) c->setEnabled(value);
}

// ------------------------------------------------------------------ opening

void GameInstructionsModal::resetScene() {
  ModalDialog::resetScene();
  const double h = rounded(Config::stageHeight);
  // The dots move inside their container, which keeps its place: 100 down here and back to 0 in
  // transitionIn.
  for (auto& m : _paginationMarkersAr) m->setY(100);
  _bg->setY(-_bg->height());
  _title->setY(h);
  _content->setY(h);
  for (disp::DisplayObject* b : {_btn_close.get(), static_cast<disp::DisplayObject*>(_btn_next.get()),
                                 static_cast<disp::DisplayObject*>(_btn_prev.get())})
    b->setY(h + std::ceil(b->height()));
}

void GameInstructionsModal::transitionIn() {
  SoundSeam::playSFX("black_overlay", 1.0);
  deactivateButtons();
  auto in = [this](disp::DisplayObject& piece, double time, double delay, double y,
                   std::function<void()> done = {}) {
    _juggler->tween(piece, time,
                    {.to = {{"y", y}}, .transitionFunc = ANIMATION_IN_TYPE, .delay = delay, .onComplete = std::move(done)});
  };
  in(*_bg, 0.7, 0, 0);
  in(*_btn_close, 0.5, 0, closeDestY());
  in(*_title, 0.5, 0.04, _title->destY);
  in(*_btn_prev, 0.5, 0.08, _btn_prev->destY);
  in(*_content, 0.5, 0.14, _content->destY);
  // The one tween here with a completion callback. It ends at 0.2 + 0.5 = 0.7 s, together with the
  // backdrop and after the title, the page and the other controls, so the buttons come on when
  // these have arrived.
  in(*_btn_next, 0.5, 0.2, _btn_next->destY, [this] { onTransitonInComplete(); });
  for (std::size_t i = 0; i < _paginationMarkersAr.size(); ++i)
    in(*_paginationMarkersAr[i], 0.25, 0.2 * (0.7 + 0.2 * static_cast<double>(i)), 0);
}

void GameInstructionsModal::onTransitonInComplete() {
  // Closed during the entrance: the buttons stay off.
  if (_closing) return;
  activateButtons();
}

void GameInstructionsModal::activateButtons() {
  setCloseEnabled(true);
  _btn_prev->setEnabled(true);
  _btn_next->setEnabled(true);
}

void GameInstructionsModal::deactivateButtons() {
  setCloseEnabled(false);
  _btn_prev->setEnabled(false);
  _btn_next->setEnabled(false);
}

// ------------------------------------------------------------------- paging

void GameInstructionsModal::setContent() {
  while (_content->numChildren() >= 2) _content->removeChildAt(1, false);
  // Child 0 is the gradient and stays; the old page has just been detached from behind it.
  // _curInstruction indexes both the pictures and the dots without a check, so it must stay inside
  // INSTRUCTION_LIST, which the wrapping in onNext and onPrev ensures.
  _content->addChild(
      disp::Image::create(atlasTexture(ATLAS, "instructions/instruct_" + INSTRUCTION_LIST[_curInstruction], WHO)));
  _paginationMarkersAr[_curInstruction]->activate();
}

void GameInstructionsModal::onNext() {
  if (_transitioning || _closing) return;
  _transitioning = true;
  // The old dot has to go out before the index moves on; setContent lights the new one when the
  // old page has left.
  _paginationMarkersAr[_curInstruction]->deactivate();
  const int n = static_cast<int>(INSTRUCTION_LIST.size());
  // With 4 pages, 2 goes to 3 and 3 goes back to 0.
  _curInstruction = _curInstruction + 1 < n ? _curInstruction + 1 : 0;
  _juggler->tween(_content, 0.5,
                  {.to = {{"x", -std::ceil(_content->width())}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .onComplete = [this] { onNextComplete(); }});
}

void GameInstructionsModal::onPrev() {
  if (_transitioning || _closing) return;
  _transitioning = true;
  _paginationMarkersAr[_curInstruction]->deactivate();
  const int n = static_cast<int>(INSTRUCTION_LIST.size());
  // With 4 pages, 0 goes to 3 and 3 goes to 2.
  _curInstruction = _curInstruction - 1 >= 0 ? _curInstruction - 1 : n - 1;
  _juggler->tween(_content, 0.5,
                  {.to = {{"x", static_cast<double>(Config::stageWidth)}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .onComplete = [this] { onNextComplete(); }});
}

void GameInstructionsModal::onNextComplete() {
  _transitioning = false;
  setContent();
  // The new page comes in from the side opposite to where the old one left.
  if (_content->destX > _content->x()) _content->setX(Config::stageWidth);
  else _content->setX(-std::ceil(_content->width()));
  // After onNext the page had stopped at minus its width, left of destX, so it now starts from the
  // right edge. After onPrev it had stopped at the stage width and starts from the left.
  _juggler->tween(_content, 0.5,
                  {.to = {{"x", static_cast<double>(_content->destX)}}, .transitionFunc = ANIMATION_IN_TYPE});
}

void GameInstructionsModal::onTouch(disp::TouchEvent& e) {
  if (_closing) return;
  auto* target = dynamic_cast<disp::DisplayObject*>(e.target());
  disp::TouchPtr touch = e.getTouch(target);
  if (!touch) return;
  if (touch->phase == disp::touch_phase::BEGAN) {
    swipe_.begin(touch->globalX, touch->globalY);
  } else if (touch->phase == disp::touch_phase::MOVED && !_transitioning) {
    const Swipe swipe = swipe_.move(touch->globalX, touch->globalY);
    // Only sideways swipes act here; another result leaves the dialog open.
    if (swipe == Swipe::Right) onPrev();
    else if (swipe == Swipe::Left) onNext();
  }
}

void GameInstructionsModal::onOut(disp::Event& e) {
  // Null when the payload is of another type, and the event is then ignored.
  auto button = std::any_cast<std::shared_ptr<SimpleTextureButton>>(&e.payload);
  if (!button || !*button) return;
  _juggler->tween(*button, 0.3, {.to = {{"scaleX", 1}, {"scaleY", 1}}, .transitionFunc = ANIMATION_IN_TYPE});
}

// ------------------------------------------------------------------ closing

void GameInstructionsModal::onClose() {
  // The close control and the back key both lead here, and only the first call counts.
  if (_closing) return;
  stopAnsweringBackKey();
  if (closeListener_) _btn_close->removeEventListener(closeListener_);
  closeListener_ = 0;
  // From here on paging and swipes are ignored, and an entrance that is still running no longer
  // turns the buttons on.
  _closing = true;
  _juggler->delayCall([this] { transitionOut(); }, EXIT_DELAY);
}

void GameInstructionsModal::transitionOut() {
  deactivateButtons();
  // The flag keeps a repeated call from asking for the game again after a refusal; it slides the
  // dialog out instead.
  if (startsGame() && !gameRefused_) {
    bool accepted = StateManager::changeState(
        StateManager::SCENE_GAME, val::Value::object({{"empire", _empireID}, {"challenge", _challengeID}, {"star", _star}}));
    if (accepted) {
      // The curtain covers the dialog: nothing slides.
      _juggler->delayCall([this] { onTransitionOutComplete(); }, 0.5);
      return;
    }
    rt::tracef("[GameInstructionsModal] the game was not started (", _empireID, " ", _challengeID, " ", _star,
               "): the dialog leaves");
    // Remembered until onTransitionOutComplete, which then sends GAME_NOT_STARTED.
    gameRefused_ = true;
  }
  slideOut();
}

void GameInstructionsModal::slideOut() {
  const double h = rounded(Config::stageHeight);
  // Each piece takes 0.5 s, so the order of leaving comes from the delays alone: dots, page,
  // title, then the previous arrow with the close control, and last the next arrow with the
  // backdrop.
  auto out = [this](disp::DisplayObject& piece, double delay, double y, std::function<void()> done = {}) {
    _juggler->tween(piece, 0.5,
                    {.to = {{"y", y}}, .transitionFunc = ANIMATION_OUT_TYPE, .delay = delay, .onComplete = std::move(done)});
  };
  out(*_paginationMarkersContainer, 0.02, 2 * h);
  out(*_title, 0.06, h);
  out(*_content, 0.04, h + _content->height());
  out(*_btn_prev, 0.12, h);
  out(*_btn_close, 0.12, h);
  out(*_btn_next, 0.16, h);
  // Ends at 0.16 + 0.5 = 0.66 s and no other piece ends later, so its completion may remove the
  // dialog.
  out(*_bg, 0.16, -std::floor(_bg->height() - 5), [this] { onTransitionOutComplete(); });
  // Timed to the moment the backdrop starts to move.
  _juggler->delayCall([] { SoundSeam::playSFX("black_overlay_close"); }, 0.16);
}

void GameInstructionsModal::onTransitionOutComplete() {
  // Keeps the dialog alive to the end of this method, even if a listener or the removal drops the
  // last other reference.
  auto keep = sharedSelf();
  // Sent before the base call, so that listeners hear it while the dialog has not yet been
  // removed.
  if (gameRefused_) dispatchEventWith(GAME_NOT_STARTED);
  ModalDialog::onTransitionOutComplete();
}

}  // namespace vostrelka
