#pragma once
// The tracker interface: sessions, plain events with a string-keyed record
// of parameters, errors and timed events. Game-independent.
#include <string>

#include "platform/value/value.h"

namespace vostrelka {

class IGameTracker {
 public:
  virtual ~IGameTracker() = default;
  virtual void startSession(const std::string& id) = 0;
  virtual void endSession() = 0;
  // `parameters` is an object (insertion-ordered) or undefined/null for none.
  virtual void logEvent(const std::string& eventName, const val::Value& parameters = val::Value()) = 0;
  virtual void logError(const std::string& errorId, const std::string& message) = 0;
  virtual void logTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) = 0;
  virtual void endTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) = 0;
  virtual void dispose() = 0;
};

}  // namespace vostrelka
