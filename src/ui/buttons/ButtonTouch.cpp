/*
 * Holds the touch steps buttons share: a bounds test in stage coordinates, the report of a tap,
 * and a listener for the first finger's release.
 */
#include "ui/buttons/ButtonTouch.h"

#include "core/SoundSeam.h"
#include "platform/display/event.h"

namespace vostrelka::buttons {

bool strayedBeyond(const disp::DisplayObject& button, const disp::Touch& touch, double margin) {
  disp::Rectangle b = button.getBounds(nullptr);
  return touch.globalX < b.x - margin || touch.globalY < b.y - margin || touch.globalX > b.x + b.width + margin ||
         touch.globalY > b.y + b.height + margin;
}

void reportTap(disp::DisplayObject& button) {
  auto keep = button.sharedSelf();
  disp::Event triggered(disp::events::TRIGGERED, true);
  button.dispatchEvent(triggered);
  SoundSeam::playSFX(SOUND_BUTTON, 1, 0);
}

void MouseUpListener::listen(std::function<void(const rt::NativeEvent&)> fn) {
  // Overwriting a live token would leave the earlier listener registered with no way to remove it.
  stop();
  runtime_ = rt::Runtime::current();
  if (!runtime_) return;
  token_ = runtime_->addEventListener("touchEnd", [fn = std::move(fn)](rt::NativeEvent& e) {
    if (e.touchId == 0) fn(e);
  });
}

void MouseUpListener::stop() {
  // If another runtime is current, the stored pointer may be stale, so the token is only
  // forgotten.
  if (token_ && runtime_ && rt::Runtime::current() == runtime_) runtime_->removeEventListener(token_);
  token_ = 0;
  runtime_ = nullptr;
}

}  // namespace vostrelka::buttons
