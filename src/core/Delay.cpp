#include "core/Delay.h"

#include "platform/anim/juggler.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

std::shared_ptr<Delay> Delay::instance;

void Delay::queue(std::function<void()> fn) {
  if (!instance) instance = std::make_shared<Delay>();
  Delay& d = *instance;
  if (d.methods_.empty()) {
    auto juggler = disp::SceneGraph::currentJuggler();
    if (juggler) {
      juggler->add(instance);
      d.juggler_ = juggler;
    } else {
      rt::trace("[Delay] no main juggler: the call waits until one advances the queue");
    }
  }
  d.methods_.push_back(std::move(fn));
  d.count_.push_back(2);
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
    if (auto j = instance->juggler_.lock()) j->remove(instance.get());
    instance->methods_.clear();
    instance->count_.clear();
  }
  instance.reset();
}

}  // namespace vostrelka
