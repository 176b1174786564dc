#pragma once
// A tracker that does nothing: stands in for the services on a desktop.
#include "tracking/IGameTracker.h"

namespace vostrelka {

class FakeTracker : public IGameTracker {
 public:
  void startSession(const std::string&) override {}
  void endSession() override {}
  void logEvent(const std::string&, const val::Value& = val::Value()) override {}
  void logError(const std::string&, const std::string&) override {}
  void logTimedEvent(const std::string&, const val::Value& = val::Value()) override {}
  void endTimedEvent(const std::string&, const val::Value& = val::Value()) override {}
  void dispose() override {}
};

}  // namespace vostrelka
