/*
 * Appends one Call per tracker method to a list that calls() exposes in the order received.
 * Methods without a name or parameters leave those fields empty.
 */
#include "tracking/RecordingTracker.h"

#include "platform/runtime/trace.h"

namespace vostrelka {

void RecordingTracker::startSession(const std::string& clientId) {
  calls_.push_back({"startSession", clientId, {}});
}

void RecordingTracker::endSession() { calls_.push_back({"endSession", "", {}}); }

void RecordingTracker::logEvent(const std::string& eventName, const val::Value& parameters) {
  calls_.push_back({"logEvent", eventName, parameters});
  rt::tracef("[Tracking] event ", eventName);
}

void RecordingTracker::logError(const std::string& errorId, const std::string& message) {
  // The message travels in the parameters field as a plain string value, not as an object.
  calls_.push_back({"logError", errorId, val::Value(message)});
}

void RecordingTracker::logTimedEvent(const std::string& eventName, const val::Value& parameters) {
  calls_.push_back({"logTimedEvent", eventName, parameters});
}

void RecordingTracker::endTimedEvent(const std::string& eventName, const val::Value& parameters) {
  calls_.push_back({"endTimedEvent", eventName, parameters});
}

void RecordingTracker::dispose() {
  calls_.push_back({"dispose", "", {}});
  // Only a flag: later calls are still recorded, and clear() empties the list without resetting
  // it.
  disposed_ = true;
}

std::vector<std::string> RecordingTracker::eventNames() const {
  std::vector<std::string> out;
  // Timed events are left out, as they are recorded under "logTimedEvent" and "endTimedEvent".
  for (const auto& c : calls_)
    if (c.method == "logEvent") out.push_back(c.name);
  return out;
}

}  // namespace vostrelka
