#include "core/Delay.h"

#include "platform/anim/juggler.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

std::shared_ptr<Delay> Delay::instance;

void Delay::queue(std::function<void()> fn) {
  if (!instance) instance = std::make_shared<Delay>();
  Delay& d = *instance;
  d.methods_.push_back(std::move(fn));
  d.count_.push_back(2);
  d.join();
}

// Puts the queue on the main juggler. Without one (before the framework
// exists, or after the one it joined is gone) it watches the runtime's
// frames until a juggler appears, so that nothing queued meanwhile stalls.
void Delay::join() {
  if (auto j = juggler_.lock(); j && j->contains(this)) return;
  juggler_.reset();
  if (auto juggler = disp::SceneGraph::currentJuggler()) {
    stopWatching();
    juggler->add(instance);
    juggler_ = juggler;
    return;
  }
  rt::Runtime* runtime = rt::Runtime::current();
  if (watchToken_ && watchRuntime_ == runtime) return;
  stopWatching();
  if (methods_.size() == 1) rt::trace("[Delay] no main juggler yet: queued calls wait until one exists");
  if (!runtime) return;  // no frames to watch: the next call tries again
  watchRuntime_ = runtime;
  watchToken_ = runtime->onFrame([](double) {
    if (instance && !instance->methods_.empty()) instance->join();
  });
}

void Delay::stopWatching() {
  if (watchToken_ && watchRuntime_ && rt::Runtime::current() == watchRuntime_) watchRuntime_->removeFrame(watchToken_);
  watchToken_ = 0;
  watchRuntime_ = nullptr;
}

void Delay::advanceTime(double) {
  auto keep = instance;  // a call may reset the singleton
  for (int& c : count_) --c;
  while (!methods_.empty() && count_.front() <= 0) {
    auto fn = std::move(methods_.front());
    methods_.erase(methods_.begin());
    count_.erase(count_.begin());
    if (fn) fn();
  }
  if (methods_.empty()) {
    if (auto j = juggler_.lock()) j->remove(this);
    juggler_.reset();
  }
}

void Delay::reset() {
  if (instance) {
    instance->stopWatching();
    if (auto j = instance->juggler_.lock()) j->remove(instance.get());
    instance->methods_.clear();
    instance->count_.clear();
  }
  instance.reset();
}

}  // namespace vostrelka
