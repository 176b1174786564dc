#include "ui/modal/ModalDialog.h"

#include "core/Delay.h"
#include "core/StageManager.h"
#include "platform/display/scene_graph.h"

namespace vostrelka {

namespace {
// The handler installed last by a dialog (null: none installed by a dialog).
std::weak_ptr<int> installedBackKey;
}  // namespace

ModalDialog::ModalDialog() {
  _juggler = std::make_shared<anim::Juggler>();
  if (auto main = disp::SceneGraph::currentJuggler()) {
    main->add(_juggler);
    mainJuggler_ = main;
  }
  removedListener_ = addEventListener(disp::events::REMOVED_FROM_STAGE, [this](disp::Event& e) {
    if (e.target() == this) onRemovedFromStage(e);
  });
}

ModalDialog::~ModalDialog() {
  _juggler->purge();
  detachJuggler();
  stopAnsweringBackKey();
}

void ModalDialog::detachJuggler() {
  if (auto main = mainJuggler_.lock()) main->remove(_juggler);
  mainJuggler_.reset();
}

void ModalDialog::sceneResuming(bool animateIntro) {
  if (!animateIntro) {
    activateButtons();
    return;
  }
  resetScene();
  // Called from the constructor: no shared pointer to the dialog exists yet.
  std::weak_ptr<bool> alive = alive_;
  Delay::callNextFrame([alive, this] {
    // Only while the dialog is still up: one removed before its first frame
    // never opens.
    if (alive.expired() || !jugglerAttached()) return;
    auto keep = sharedSelf();
    sceneOpening();
  });
}

void ModalDialog::resetScene() { _juggler->purge(); }

void ModalDialog::onTransitionOutComplete() {
  auto keep = sharedSelf();
  if (parent()) removeFromParent(true);
}

void ModalDialog::onRemovedFromStage(disp::Event&) {
  removeEventListener(removedListener_);
  removedListener_ = 0;
  // Purged as well as detached: what falls due later in this very frame
  // (a second departure) does not run either.
  _juggler->purge();
  detachJuggler();
  stopAnsweringBackKey();
}

void ModalDialog::leaveTo(const std::string& route) {
  _exitTo = route;
  _juggler->delayCall([this] { transitionOut(); }, EXIT_DELAY);
}

void ModalDialog::answerBackKey(std::function<void()> handler) {
  if (!backKeyTicket_ || installedBackKey.lock() != backKeyTicket_) {
    // Remember what to give back (not when this dialog only replaces its own handler).
    previousBackKey_ = StageManager::backFunctionModal;
    previousTicket_ = installedBackKey;
    previousWasDialog_ = !installedBackKey.expired();
  }
  backKeyTicket_ = std::make_shared<int>(0);
  installedBackKey = backKeyTicket_;
  std::weak_ptr<int> ticket = backKeyTicket_;
  StageManager::backFunctionModal = [ticket, handler = std::move(handler)] {
    if (!ticket.expired() && handler) handler();
  };
}

void ModalDialog::stopAnsweringBackKey() {
  if (!backKeyTicket_) return;
  // Another dialog may have taken the key over since: leave its handler.
  if (installedBackKey.lock() == backKeyTicket_) {
    bool previousGone = previousWasDialog_ && previousTicket_.expired();
    StageManager::backFunctionModal = previousGone ? BackFunction() : previousBackKey_;
    installedBackKey = previousGone ? std::weak_ptr<int>() : previousTicket_;
  }
  previousBackKey_ = BackFunction();
  previousTicket_.reset();
  previousWasDialog_ = false;
  backKeyTicket_.reset();
}

}  // namespace vostrelka
