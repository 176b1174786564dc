/*
 * Runs open() on the menu's own first "added" event and, in close(), slides it out and takes it
 * off its parent, with an immediate path for both when no juggler is current.
 */
#include "states/menu/MenuBase.h"

#include "core/Config.h"
#include "platform/anim/juggler.h"
#include "platform/display/scene_graph.h"

namespace vostrelka {

MenuBase::MenuBase() {
  // "added" bubbles: the menu's own children report here too.
  addedListener_ = addEventListener(disp::events::ADDED, [this](disp::Event& e) {
    if (e.target() != this || opened_) return;
    // The listener goes at the first adding, so a later change of parent does not replay the
    // slide.
    removeEventListener(addedListener_);
    addedListener_ = 0;
    opened_ = true;
    open();
  });
}

void MenuBase::open() {
  setX(-Config::stageWidth);
  if (auto juggler = disp::SceneGraph::currentJuggler()) {
    juggler->tween(sharedSelf(), OPEN_TIME, {.to = {{"x", 0}}, .transition = "easeInOut"});
  } else {
    setX(0);
  }
  setClipRect(disp::Rectangle(0, 0, Config::stageWidth, Config::stageHeight));
}

void MenuBase::close(std::function<void()> callback) {
  closing_ = true;
  std::weak_ptr<disp::DisplayObject> weak = sharedSelf();
  auto done = [weak, callback = std::move(callback)] {
    if (auto self = weak.lock()) self->removeFromParent(false);
    if (callback) callback();
  };
  auto juggler = disp::SceneGraph::currentJuggler();
  if (!juggler) {
    // With no juggler to drive a tween, the callback has already run when close() returns.
    done();
    return;
  }
  juggler->tween(sharedSelf(), CLOSE_TIME,
                 {.to = {{"x", static_cast<double>(Config::stageWidth)}}, .transition = "easeIn", .onComplete = done});
}

}  // namespace vostrelka
