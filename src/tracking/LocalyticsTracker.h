#pragma once
// Reports events, errors and timed events to the analytics service through
// the analytics extension (Localytics). Timed events wait here until they
// end and go out once, with their duration bucket under "event_duration".
#include <map>
#include <memory>
#include <string>

#include "tracking/IGameTracker.h"

namespace vostrelka {

class LocalyticsTracker : public IGameTracker {
 public:
  LocalyticsTracker();
  ~LocalyticsTracker() override;

  // Whether the analytics extension has a native context on this device.
  static bool isSupported();

  // `id` is the analytics application key.
  void startSession(const std::string& id) override;
  void endSession() override;
  void logEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  // Sends "ERROR <errorId>" without attributes: the message stays here.
  void logError(const std::string& errorId, const std::string& message) override;
  void logTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  void endTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  void dispose() override;

  // The text form of a parameters object in debug lines: "" for none,
  // "{ key:value, }" in key order ("{ }" for an empty object).
  static std::string printObject(const val::Value& obj);
  // The bucket of a duration in seconds ("<1 sec" ... ">1 hour").
  static std::string durationBucket(double seconds);

 private:
  struct TimedEvent;
  // The debug hook; it writes nothing in this game.
  template <typename... Args>
  void log(const Args&...) {}
  std::map<std::string, std::shared_ptr<TimedEvent>> _timedEvents;
};

}  // namespace vostrelka
