#include "tracking/MultiTracker.h"

#include <stdexcept>

namespace vostrelka {

MultiTracker::MultiTracker(TrackerPtr tracker1, TrackerPtr tracker2, TrackerPtr tracker3, TrackerPtr tracker4)
    : _trackers(std::vector<TrackerPtr>{}) {
  // A null first tracker is never passed by the game; it is left out like
  // the others, so that forwarding never reaches a null.
  for (auto& t : {tracker1, tracker2, tracker3, tracker4})
    if (t) _trackers->push_back(t);
}

template <typename Fn>
void MultiTracker::forEach(Fn fn) {
  if (!_trackers) return;
  // A copy: a tracker may dispose this fan-out while it runs.
  const std::vector<TrackerPtr> list = *_trackers;
  for (const auto& t : list) fn(*t);
}

void MultiTracker::startSession(const std::string&) {
  throw std::logic_error("Start tracker sessions individually.");
}

void MultiTracker::endSession() {
  forEach([](IGameTracker& t) { t.endSession(); });
}

void MultiTracker::logEvent(const std::string& eventName, const val::Value& parameters) {
  forEach([&](IGameTracker& t) { t.logEvent(eventName, parameters); });
}

void MultiTracker::logError(const std::string& errorId, const std::string& message) {
  forEach([&](IGameTracker& t) { t.logError(errorId, message); });
}

void MultiTracker::logTimedEvent(const std::string& eventName, const val::Value& parameters) {
  forEach([&](IGameTracker& t) { t.logTimedEvent(eventName, parameters); });
}

void MultiTracker::endTimedEvent(const std::string& eventName, const val::Value& parameters) {
  forEach([&](IGameTracker& t) { t.endTimedEvent(eventName, parameters); });
}

void MultiTracker::dispose() {
  forEach([](IGameTracker& t) { t.dispose(); });
  _trackers.reset();
}

}  // namespace vostrelka
