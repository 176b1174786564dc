#pragma once
// An analytics tracker: sessions, plain events with a string-keyed record of
// parameters, errors and timed events.
#include <string>

#include "platform/value/value.h"

namespace vostrelka {

class IGameTracker {
 public:
  virtual ~IGameTracker() = default;
  virtual void startSession(const std::string& clientId) = 0;
  virtual void endSession() = 0;
  // `parameters` is an object (insertion-ordered) or undefined for none.
  virtual void logEvent(const std::string& eventName, const val::Value& parameters = val::Value()) = 0;
  virtual void logError(const std::string& errorId, const std::string& message) = 0;
  virtual void logTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) = 0;
  virtual void endTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) = 0;
  virtual void dispose() = 0;
};

}  // namespace vostrelka
