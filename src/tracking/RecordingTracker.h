#pragma once
// A tracker that keeps every call in memory (and traces event names): the
// tests hand one to Tracking::alsoReportTo to see every report.
#include <string>
#include <vector>

#include "tracking/IGameTracker.h"

namespace vostrelka {

class RecordingTracker : public IGameTracker {
 public:
  struct Call {
    std::string method;  // "logEvent", "startSession", ...
    std::string name;    // event name, error id or client id
    val::Value parameters;
  };

  void startSession(const std::string& clientId) override;
  void endSession() override;
  void logEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  void logError(const std::string& errorId, const std::string& message) override;
  void logTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  void endTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  void dispose() override;

  const std::vector<Call>& calls() const { return calls_; }
  // The names of the logEvent calls, in order.
  std::vector<std::string> eventNames() const;
  void clear() { calls_.clear(); }
  bool disposed() const { return disposed_; }

 private:
  std::vector<Call> calls_;
  bool disposed_ = false;
};

}  // namespace vostrelka
