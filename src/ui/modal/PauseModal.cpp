/*
 * Builds the pause dialog, slides it in and out, and carries out the way the player leaves it. The
 * constructor lays the title and buttons out at rest and records each place in destX and destY;
 * resetScene() moves the pieces off the stage, and transitionIn() brings them back using the
 * recorded y. _exitTo carries the chosen route: quit, home and replay set it and change state
 * themselves, while resume goes through leaveTo() and takes effect in onTransitionOutComplete().
 * Each transition hangs its completion callback on the tween that ends last, so changing a delay
 * can mean moving that callback.
 */
#include "ui/modal/PauseModal.h"

#include <cmath>

#include "core/Config.h"
#include "core/SoundSeam.h"
#include "core/StateManager.h"
#include "game/utils/TweeningImage.h"
#include "managers/Tracking.h"
#include "platform/display/quad.h"
#include "ui/AtlasTexture.h"
#include "ui/modal/GameInstructionsModal.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "PauseModal";
const std::string ATLAS = "ui";
// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
double rounded(double v) { return std::floor(v + 0.5); }
}  // namespace

PauseModal::PauseModal(const std::string& empire, const std::string& challenge, int star, bool, int, int,
                       bool animateIntro)
    : _empireID(empire), _challengeID(challenge), _numStar(star) {
  // Backdrop and title.
  _bg = disp::Quad::create(std::ceil(Config::stageWidth), std::ceil(Config::stageHeight) + 5, 0x000000);
  _bg->setAlpha(0.8);
  addChild(_bg);
  _response = TweeningSprite::create();
  addChild(_response);
  auto line = TweeningImage::create(atlasTexture(ATLAS, "menus/dotted_line", WHO));
  auto paused = TweeningImage::create(atlasTexture(ATLAS, "menus/txt_paused", WHO));
  _response->addChild(line);
  _response->addChild(paused);
  // Both images are children of _response, so these are offsets inside it, not stage positions. A
  // 400-wide line with a 151-wide title gives 124.5, rounded to 125.
  paused->setX(rounded((line->width() - paused->width()) / 2));
  paused->setY(rounded((line->height() - paused->height()) / 2));

  // The back key resumes from the start, even during the entrance.
  answerBackKey([this] { onClose(); });

  _btn_resume = button("menus/btn_blue_lg", "menus/icon_resume", &PauseModal::onClose);
  _btn_quit = button("menus/btn_red_lg", "menus/icon_quit", &PauseModal::onNext);
  _btn_home = button("menus/btn_red_sm", "menus/icon_home", &PauseModal::onHome);
  _btn_instructions = button("menus/btn_blue_sm", "menus/icon_questionmark_white", &PauseModal::onInstructions);
  _btn_replay = button("menus/btn_blue_sm", "menus/icon_replay", &PauseModal::onReplay);

  // Resting layout, centred on the stage.
  struct Place {
    disp::DisplayObject* piece;
    int* destX;
    int* destY;
    double h, v;
  };
  // h and v are offsets from the centred position. On a 480-wide stage a 100-wide button with h =
  // -170 lands at (480 - 100) / 2 - 170 = 20.
  const Place places[] = {
      {_response.get(), &_response->destX, &_response->destY, 0, -170},
      {_btn_resume.get(), &_btn_resume->destX, &_btn_resume->destY, 0, -60},
      {_btn_quit.get(), &_btn_quit->destX, &_btn_quit->destY, 0, 45},
      {_btn_home.get(), &_btn_home->destX, &_btn_home->destY, -170, 150},
      {_btn_instructions.get(), &_btn_instructions->destX, &_btn_instructions->destY, 0, 150},
      {_btn_replay.get(), &_btn_replay->destX, &_btn_replay->destY, 170, 150},
  };
  // align() rounds by default, so the casts to int drop no fraction. The resting y has to be
  // stored here because resetScene() overwrites the pieces' own y.
  for (const auto& p : places) {
    PositionHelper::align(*p.piece, 0, 0, p.h, p.v);
    *p.destX = static_cast<int>(p.piece->x());
    *p.destY = static_cast<int>(p.piece->y());
  }

  // Must stay after the layout: the entrance needs the buttons to exist and their destY to be
  // filled in.
  sceneResuming(animateIntro);
  if (Tracking::tracker) Tracking::tracker->logEvent("Modal pause", val::Value::object({{"empire", _empireID}}));
}

MenusTextureButtonPtr PauseModal::button(const std::string& bg, const std::string& icon,
                                         void (PauseModal::*handler)()) {
  // The listener holds a plain `this`. The dialog keeps the button in a field, so a shared pointer
  // to the dialog in here would form a cycle that keeps both alive.
  auto b = std::make_shared<MenusTextureButton>(ATLAS, bg, icon, 10);
  b->addEventListener(disp::events::TRIGGERED, [this, handler](disp::Event&) { (this->*handler)(); });
  addChild(b);
  return b;
}

// Changes y only, so the x set in the constructor stays valid. With a 320-point stage the backdrop
// is 325 high and starts at -325, just above the stage, while the title and buttons wait at 320,
// just below it.
void PauseModal::resetScene() {
  ModalDialog::resetScene();
  _bg->setY(-rounded(_bg->height()));
  const double below = rounded(Config::stageHeight);
  _response->setY(below);
  for (auto* b : {_btn_resume.get(), _btn_quit.get(), _btn_instructions.get(), _btn_home.get(), _btn_replay.get()})
    b->setY(below);
}

void PauseModal::transitionIn() {
  SoundSeam::playSFX("black_overlay", 1, 0);
  deactivateButtons();
  _juggler->tween(_bg, 0.7, {.to = {{"y", 0}}, .transitionFunc = ANIMATION_IN_TYPE});
  // Half a point below its recorded rest, as it always was.
  _juggler->tween(_response, 0.5,
                  {.to = {{"y", _response->destY + 0.5}}, .transitionFunc = ANIMATION_IN_TYPE, .delay = 0.1});
  struct Arrival {
    MenusTextureButton* b;
    double delay;
  };
  // Each button starts 0.02 s after the one before it, and replay continues the series at 0.26.
  const Arrival arrivals[] = {{_btn_resume.get(), 0.18},
                              {_btn_quit.get(), 0.2},
                              {_btn_instructions.get(), 0.22},
                              {_btn_home.get(), 0.24}};
  for (const auto& a : arrivals)
    _juggler->tween(*a.b, 0.5,
                    {.to = {{"y", static_cast<double>(a.b->destY)}},
                     .transitionFunc = ANIMATION_IN_TYPE,
                     .delay = a.delay});
  // This tween ends last, at 0.26 + 0.5 = 0.76 s, against 0.7 s for the backdrop and 0.74 s for
  // home. That is why it carries the callback that ends the entrance.
  _juggler->tween(_btn_replay, 0.5,
                  {.to = {{"y", static_cast<double>(_btn_replay->destY)}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .delay = 0.26,
                   .onComplete = [this] { onTransitonInComplete(); }});
}

// Has to list the same three buttons as deactivateButtons(); one missing here would stay disabled
// after the entrance.
void PauseModal::activateButtons() {
  for (auto* b : {_btn_instructions.get(), _btn_home.get(), _btn_replay.get()}) b->setEnabled(true);
}

void PauseModal::deactivateButtons() {
  for (auto* b : {_btn_instructions.get(), _btn_home.get(), _btn_replay.get()}) b->setEnabled(false);
}

// Reached from both the resume button and the back key. No event is sent yet: ON_RESUME waits
// until the pieces have left.
void PauseModal::onClose() {
  leaveTo("close");
  stopAnsweringBackKey();
}

// The route is stored before the state change, so code that runs during the change and reads
// _exitTo already finds it. onHome() and onReplay() keep the same order.
void PauseModal::onNext() {
  _exitTo = "next";
  StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", _empireID}}));
}

void PauseModal::onHome() {
  _exitTo = "home";
  StateManager::changeState(StateManager::SCENE_HOME);
}

// Passes on the star number given to the constructor along with the two ids, so the new run gets
// the same three values.
void PauseModal::onReplay() {
  _exitTo = "replay";
  StateManager::changeState(
      StateManager::SCENE_GAME,
      val::Value::object({{"empire", _empireID}, {"challenge", _challengeID}, {"star", _numStar}}), true);
}

// _exitTo stays as it is, because opening the instructions is not a way of leaving this dialog.
void PauseModal::onInstructions() { addChild(std::make_shared<GameInstructionsModal>("", "", 0, false)); }

void PauseModal::transitionOut() {
  const double delayAmount = 0.2;
  const double destY = rounded(Config::stageHeight) + 20;
  _juggler->delayCall([] { SoundSeam::playSFX("black_overlay_close", 1, 0); }, 0.5);
  deactivateButtons();
  struct Departure {
    disp::DisplayObject* piece;
    double factor;
  };
  // The factors scale delayAmount: replay leaves first after 0.2 * 0.2 = 0.04 s, and resume is the
  // last button after 0.12 s.
  const Departure departures[] = {{_btn_replay.get(), 0.2},
                                  {_btn_home.get(), 0.3},
                                  {_btn_instructions.get(), 0.4},
                                  {_btn_quit.get(), 0.5},
                                  {_btn_resume.get(), 0.6}};
  for (const auto& d : departures)
    _juggler->tween(*d.piece, 0.5,
                    {.to = {{"y", destY}}, .transitionFunc = ANIMATION_OUT_TYPE, .delay = delayAmount * d.factor});
  // Ends last, at 0.22 + 0.5 = 0.72 s, after the resume button (0.62 s) and the backdrop (0.66 s),
  // so the callback belongs here.
  _juggler->tween(_response, 0.5,
                  {.to = {{"y", destY}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = delayAmount * 1.1,
                   .onComplete = [this] { onTransitionOutComplete(); }});
  _juggler->tween(_bg, 0.5,
                  {.to = {{"y", -std::floor(_bg->height() - 5)}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = delayAmount * 0.8});
}

void PauseModal::onTransitionOutComplete() {
  // A listener or a state change below may release the last outside reference to the dialog; this
  // one keeps it alive until the method returns.
  auto keep = sharedSelf();
  // Quit stays enabled during a departure, so onNext() can still replace the route before this
  // runs. The "next" branch is then taken and no resume event goes out.
  if (_exitTo == "next") {
    StateManager::changeState(StateManager::SCENE_EMPIRE_SUMMARY, val::Value::object({{"empire", _empireID}}));
  } else if (_exitTo == "home") {
    StateManager::changeState(StateManager::SCENE_HOME);
  } else if (_exitTo == "replay") {
    StateManager::changeState(
        StateManager::SCENE_GAME,
        val::Value::object({{"empire", _empireID}, {"challenge", _challengeID}, {"star", _numStar}}), true);
  } else if (_exitTo == "close" && !resumed_) {
    // Set before dispatching, so a listener that leads back into this method cannot cause a second
    // event.
    resumed_ = true;
    dispatchEventWith(ON_RESUME);
  }
  ModalDialog::onTransitionOutComplete();
}

}  // namespace vostrelka
