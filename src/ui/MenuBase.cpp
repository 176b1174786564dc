/*
 * Slides a menu in and out with tweens on the current juggler, and jumps straight to the end state
 * when there is no juggler.
 */
#include "ui/MenuBase.h"

#include "core/Config.h"
#include "platform/anim/juggler.h"
#include "platform/display/scene_graph.h"

namespace vostrelka {

void MenuBase::open() {
  setX(-Config::stageWidth);
  auto juggler = disp::SceneGraph::currentJuggler();
  if (!juggler) {
    setX(0);
    return;
  }
  juggler->tween(sharedSelf(), ANIMATION_IN_TIME, {.to = {{"x", 0}}, .transition = "easeOut"});
}

void MenuBase::close(std::function<void()> callback) {
  closing_ = true;
  // The closing tween holds the menu weakly: if it is gone by then, the removal is skipped but the
  // caller's callback still runs.
  std::weak_ptr<disp::DisplayObject> weak = sharedSelf();
  auto done = [weak, callback] {
    if (auto self = weak.lock()) self->removeFromParent(true);
    if (callback) callback();
  };
  auto juggler = disp::SceneGraph::currentJuggler();
  if (!juggler) {
    done();
    return;
  }
  // An opening slide still under way would go on pulling x towards 0 against the closing one.
  juggler->removeTweens(sharedSelf());
  juggler->tween(sharedSelf(), ANIMATION_OUT_TIME,
                 {.to = {{"x", static_cast<double>(Config::stageWidth)}}, .transition = "easeIn", .onComplete = done});
}

void MenuBase::dispose() {
  if (auto juggler = disp::SceneGraph::currentJuggler()) juggler->removeTweens(sharedSelf());
  disp::Sprite::dispose();
}

}  // namespace vostrelka
