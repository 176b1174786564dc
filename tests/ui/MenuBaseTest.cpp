// The menu base (slide in when first added, slide out and call back once)
// and the modal lifecycle of the dialogs: its steps in order, the buttons
// off until the last piece has arrived, the 0.2 s before leaving, removal
// with disposal, and the back key while the dialog is up.
#include <gtest/gtest.h>

#include <cmath>

#include "UiHarness.h"
#include "platform/display/quad.h"
#include "states/menu/MenuBase.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/modal/ModalDialog.h"

namespace vostrelka::testing {
namespace {

// Fixture for both halves of these tests. Dialogs write their steps into `log` through a raw
// pointer, so the vector belongs to the fixture and not to a test body.
class MenuBaseTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // StepDialog puts its button at (400, 400). The tests touch (450, 450), which is 50 points in
    // from there and well within a 130 x 130 picture.
    addAtlas("ui", {{"menus/btn_blue_sm", {130, 130}}, {"menus/btn_blue_sm_shadow", {130, 130}}});
  }
  // Sends the key without stepping a frame, so what follows a call sees just the immediate effect.
  void back() { vktest::backKey(*runtime); }
  // Outlives the dialogs that the layers still hold at tear-down.
  std::vector<std::string> log;
};

// Leaves open() alone, so the base's slide runs.
class PlainMenu : public MenuBase {
 public:
  PlainMenu() { addChild(disp::Quad::create(100, 100)); }
};

// A menu with an opening of its own.
class OwnOpeningMenu : public MenuBase {
 public:
  // Does not call MenuBase::open(), which is why neither the slide nor the clip rectangle appears
  // on this menu.
  void open() override { ++opened; }
  int opened = 0;
};

TEST_F(MenuBaseTest, APlainMenuSlidesInFromTheLeftClippedToTheStage) {
  auto menu = std::make_shared<PlainMenu>();
  EXPECT_DOUBLE_EQ(menu->x(), 0) << "nothing moves before it is added";
  top()->addChild(menu);
  // The jump to the left edge happens inside addChild, before a frame is drawn; otherwise the menu
  // would flash at its resting place.
  EXPECT_DOUBLE_EQ(menu->x(), -Config::stageWidth);
  ASSERT_TRUE(menu->clipRect());
  EXPECT_EQ(*menu->clipRect(), disp::Rectangle(0, 0, Config::stageWidth, Config::stageHeight));
  // At 60 frames a second this is 0.25 s, half of the slide, so x must lie strictly between the
  // two ends.
  step(15);
  EXPECT_LT(menu->x(), 0);
  EXPECT_GT(menu->x(), -Config::stageWidth);
  step(15);  // 0.5 s
  EXPECT_DOUBLE_EQ(menu->x(), 0);
  // Added again, it does not slide again.
  top()->addChild(menu);
  EXPECT_DOUBLE_EQ(menu->x(), 0);

  auto own = std::make_shared<OwnOpeningMenu>();
  own->addChild(disp::Quad::create(10, 10));
  EXPECT_EQ(own->opened, 0) << "not from the constructor";
  top()->addChild(own);
  EXPECT_EQ(own->opened, 1) << "the subclass's own opening, once";
  EXPECT_DOUBLE_EQ(own->x(), 0) << "and not the base's slide";
  EXPECT_FALSE(own->clipRect());
}

TEST_F(MenuBaseTest, CloseSlidesOutRemovesWithoutDisposingAndCallsBackOnce) {
  auto menu = std::make_shared<PlainMenu>();
  top()->addChild(menu);
  // One frame more than the 30 of the entrance, so that closing starts from rest at x = 0.
  step(31);
  int listenerCalls = 0;
  menu->addEventListener("ping", [&](disp::Event&) { ++listenerCalls; });
  int calls = 0;
  menu->close([&] {
    ++calls;
    EXPECT_FALSE(menu->parent()) << "removed before the callback";
  });
  EXPECT_TRUE(menu->closing());
  // 17 frames are 0.283 s, just short of the 0.3 s slide; the two further frames below bring it to
  // 0.317 s.
  step(17);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(menu->parent());
  step(2);  // 0.3 s
  EXPECT_EQ(calls, 1);
  EXPECT_DOUBLE_EQ(menu->x(), Config::stageWidth);
  // The menu is off the stage by now, yet its listener still answers. An owner may therefore keep
  // a closed menu and use it again.
  menu->dispatchEventWith("ping");
  EXPECT_EQ(listenerCalls, 1) << "not disposed";
  step(60);
  EXPECT_EQ(calls, 1);

  // A menu without a parent still calls back when its slide ends.
  int orphanCalls = 0;
  menu->close([&] { ++orphanCalls; });
  step(20);
  EXPECT_EQ(orphanCalls, 1);
}

// ---------------------------------------------------------------- lifecycle

// A dialog with a backdrop, two pieces and one button, logging its steps.
class StepDialog : public ModalDialog {
 public:
  // Pieces and button are built before sceneResuming(), because resetScene() and activateButtons()
  // use them. The call stands in this constructor's body so that the virtual steps reach the
  // overrides here; from a base constructor they would run the base versions. With animateIntro
  // true it logs "resetScene" between the two marks, with false "activateButtons".
  StepDialog(std::vector<std::string>* log, bool animateIntro = true) : log_(log) {
    _bg = disp::Quad::create(Config::stageWidth, Config::stageHeight, 0);
    addChild(_bg);
    for (int i = 0; i < 2; ++i) {
      auto p = TweeningSprite::create();
      p->addChild(disp::Quad::create(200, 50));
      p->setPosition(100, 100 + 60 * i);
      // destX and destY hold the resting place (y 100 and 160), since resetScene() is about to
      // overwrite the real y.
      p->destX = 100;
      p->destY = 100 + 60 * i;
      addChild(p);
      pieces.push_back(p);
    }
    button = std::make_shared<MenusTextureButton>("ui", "menus/btn_blue_sm");
    button->setPosition(400, 400);
    button->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onClose(); });
    addChild(button);
    log_->push_back("constructed");
    sceneResuming(animateIntro);
    log_->push_back("logged");
  }
  // Parks the backdrop a full height above the stage and the pieces at its bottom edge, so the
  // first frame shows none of them. transitionIn() relies on these starting points, as its tweens
  // give just the end values.
  void resetScene() override {
    log_->push_back("resetScene");
    ModalDialog::resetScene();
    _bg->setY(-std::floor(_bg->height() + 0.5));
    for (auto& p : pieces) p->setY(std::floor(Config::stageHeight + 0.5));
  }
  void sceneOpening() override {
    log_->push_back("sceneOpening");
    ModalDialog::sceneOpening();
  }
  // Buttons go off first and come back through the last piece's onComplete. With two pieces the
  // delays are 0.10 and 0.12 s, so the last arrives at 0.62 s. The backdrop needs 0.7 s and is not
  // waited for: the button works while it is still settling.
  void transitionIn() override {
    log_->push_back("transitionIn");
    SoundSeam::playSFX("black_overlay", 1, 0);
    deactivateButtons();
    _juggler->tween(_bg, 0.7, {.to = {{"y", 0}}, .transitionFunc = ANIMATION_IN_TYPE});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      // Exactly one tween carries the callback; the others get an empty function. A callback on
      // both pieces would activate the buttons twice, the first time too early.
      bool last = i + 1 == pieces.size();
      _juggler->tween(pieces[i], 0.5,
                      {.to = {{"y", static_cast<double>(pieces[i]->destY)}},
                       .transitionFunc = ANIMATION_IN_TYPE,
                       .delay = 0.1 + 0.02 * i,
                       .onComplete = last ? std::function<void()>([this] { onTransitonInComplete(); })
                                          : std::function<void()>()});
    }
  }
  void onTransitonInComplete() override {
    log_->push_back("onTransitonInComplete");
    ModalDialog::onTransitonInComplete();
  }
  // Button and back key come on together, so neither way of closing works before the other.
  void activateButtons() override {
    log_->push_back("activateButtons");
    button->setEnabled(true);
    answerBackKey([this] { onClose(); });
  }
  void deactivateButtons() override {
    log_->push_back("deactivateButtons");
    button->setEnabled(false);
  }
  // Gives up the back key before leaving, so a key press during the departure cannot start this
  // again. leaveTo() stores the route and lets 0.2 s pass before transitionOut().
  void onClose() {
    log_->push_back("onClose");
    stopAnsweringBackKey();
    leaveTo("resume");
  }
  // The pieces leave in reverse. Piece 1 starts at once and piece 0 after 0.02 s, ending at 0.52
  // s. Piece 0 is thus the last to finish and carries the completion, later than the backdrop's
  // 0.5 s.
  void transitionOut() override {
    log_->push_back("transitionOut");
    deactivateButtons();
    // The index is unsigned, so it is tested before it is decremented: the body sees 1, then 0,
    // and the loop ends without using a wrapped value.
    for (std::size_t i = pieces.size(); i-- > 0;) {
      _juggler->tween(pieces[i], 0.5,
                      {.to = {{"y", std::floor(Config::stageHeight + 0.5) + 20}},
                       .transitionFunc = ANIMATION_OUT_TYPE,
                       .delay = 0.02 * (pieces.size() - 1 - i),
                       .onComplete = i == 0 ? std::function<void()>([this] { onTransitionOutComplete(); })
                                            : std::function<void()>()});
    }
    _juggler->tween(_bg, 0.5, {.to = {{"y", -_bg->height()}}, .transitionFunc = ANIMATION_OUT_TYPE});
  }
  // Logs the route as it stands on completion, not as it was when the departure began.
  void onTransitionOutComplete() override {
    log_->push_back("onTransitionOutComplete:" + _exitTo);
    ModalDialog::onTransitionOutComplete();
  }
  // Logs before calling the base, as the other overrides do, so that the log keeps the order in
  // which the steps were entered.
  void onRemovedFromStage(disp::Event& e) override {
    log_->push_back("onRemovedFromStage");
    ModalDialog::onRemovedFromStage(e);
  }
  void dispose() override {
    log_->push_back("dispose");
    ModalDialog::dispose();
  }

  std::vector<TweeningSpritePtr> pieces;
  MenusTextureButtonPtr button;

 private:
  std::vector<std::string>* log_;
};

TEST_F(MenuBaseTest, ADialogRunsItsStepsInOrderAndLeavesWithDisposal) {
  auto main = framework->juggler();
  auto dialog = std::make_shared<StepDialog>(&log);
  top()->addChild(dialog);
  EXPECT_EQ(log, (std::vector<std::string>{"constructed", "resetScene", "logged"}));
  EXPECT_DOUBLE_EQ(dialog->x(), 0) << "no slide: the dialog's opening is empty";
  EXPECT_LT(dialog->backdrop()->y() + dialog->backdrop()->height(), 1) << "backdrop above the stage";
  EXPECT_GE(dialog->pieces[0]->y(), Config::stageHeight) << "pieces below it";
  EXPECT_TRUE(main->contains(dialog->juggler().get()));

  step(3);
  // An ASSERT, because the next check builds a range up to begin() + 6 and would run past the end
  // of a shorter log.
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.begin() + 6),
            (std::vector<std::string>{"sceneOpening", "transitionIn", "deactivateButtons"}));
  EXPECT_EQ(sounds, std::vector<std::string>{"black_overlay"});

  // The button stays off until the last piece has arrived (0.12 + 0.5 s).
  finger("touchBegin", 450, 450);
  finger("touchEnd", 450, 450);
  EXPECT_EQ(soundCount("button"), 0);
  back();
  EXPECT_EQ(std::count(log.begin(), log.end(), "onClose"), 0) << "the back key is not answered yet";
  // With the first 3 frames this makes 37, or 0.617 s, just under the 0.62 s of the last arrival.
  // The 4 frames after it cross that mark.
  step(34);
  EXPECT_EQ(log.back(), "deactivateButtons") << "0.6 s: the last piece is still arriving";
  step(4);
  EXPECT_EQ(log.back(), "activateButtons");
  EXPECT_DOUBLE_EQ(dialog->pieces[1]->y(), 160);

  log.clear();
  tap(450, 450);
  EXPECT_EQ(log, std::vector<std::string>{"onClose"});
  EXPECT_EQ(dialog->exitTo(), "resume");
  // 0.2 s is 12 frames: 11 fall short of it and 13 are past it.
  step(11);
  EXPECT_EQ(log.size(), 1u) << "not before 0.2 s";
  step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"onClose", "transitionOut", "deactivateButtons"}));
  // Dropping the local pointer leaves the dialog to its parent and to whatever its tweens hold. If
  // a callback kept a strong reference, `weak` would not expire. The juggler is held separately so
  // that the main one can still be asked about it afterwards.
  std::weak_ptr<StepDialog> weak = dialog;
  auto juggler = dialog->juggler();
  dialog.reset();
  // 40 frames are 0.667 s, enough for the 0.52 s departure.
  step(40);
  EXPECT_EQ(log, (std::vector<std::string>{"onClose", "transitionOut", "deactivateButtons",
                                           "onTransitionOutComplete:resume", "onRemovedFromStage", "dispose"}));
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(main->contains(juggler.get()));
  EXPECT_FALSE(StageManager::backFunctionModal);
}

TEST_F(MenuBaseTest, TheBackKeyClosesTheActiveDialogAndAPressWhileLeavingLeavesOnce) {
  auto dialog = std::make_shared<StepDialog>(&log, false);
  top()->addChild(dialog);
  EXPECT_EQ(log, (std::vector<std::string>{"constructed", "activateButtons", "logged"}))
      << "without an intro the buttons are on at once";
  EXPECT_TRUE(sounds.empty()) << "and no opening sound";
  ASSERT_TRUE(StageManager::backFunctionModal);
  log.clear();
  back();
  EXPECT_EQ(log, std::vector<std::string>{"onClose"});
  EXPECT_FALSE(StageManager::backFunctionModal) << "cleared as it starts to leave";
  // A second press while leaving overwrites the route; the first departure
  // to complete removes the dialog and the second never runs.
  dialog->leaveTo("quit");
  step(60);
  // Both departures share one stored route, so the first, begun as "resume", reports "quit".
  EXPECT_EQ(std::count(log.begin(), log.end(), "onTransitionOutComplete:quit"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "dispose"), 1);
  EXPECT_FALSE(dialog->parent());
}

TEST_F(MenuBaseTest, ADialogRemovedBeforeItFinishesRunsNothingMore) {
  auto dialog = std::make_shared<StepDialog>(&log);
  top()->addChild(dialog);
  dialog->removeFromParent(true);  // before its first frame
  step(60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "transitionIn"), 0);
  // Removal has to detach the dialog's juggler as well, or a pending opening would still run on a
  // dialog that is gone.
  EXPECT_FALSE(dialog->jugglerAttached());

  // Removed in the middle of its arrival: the last tween never completes.
  log.clear();
  auto second = std::make_shared<StepDialog>(&log);
  top()->addChild(second);
  // 10 frames are 0.167 s: past the first piece's 0.1 s delay and far from the last arrival at
  // 0.62 s.
  step(10);
  second->removeFromParent(true);
  step(60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "onTransitonInComplete"), 0);
  // The key is taken in activateButtons(), which this dialog never reached, so there is nothing to
  // give back.
  EXPECT_FALSE(StageManager::backFunctionModal);
}

}  // namespace
}  // namespace vostrelka::testing
