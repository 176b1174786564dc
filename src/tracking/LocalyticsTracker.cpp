/*
 * Passes sessions, events and errors straight on to Localytics, but holds timed events in a map
 * keyed by name. logTimedEvent() stores the parameters and start time; endTimedEvent() takes the
 * entry out, merges in the closing parameters, adds the duration bucket and sends a single event.
 */
#include "tracking/LocalyticsTracker.h"

#include <cstdint>

#include "ane/Localytics.h"
#include "platform/runtime/runtime.h"

namespace vostrelka {

// A pending timed event.
struct LocalyticsTracker::TimedEvent {
  val::Value parameters;     // an object
  std::int64_t startTime = 0;  // the runtime's millisecond clock
};

namespace {

// Without a current runtime both ends of a timed event read 0, so its duration falls into "<1
// sec".
std::int64_t getTimer() {
  rt::Runtime* runtime = rt::Runtime::current();
  return runtime ? runtime->elapsedMs() : 0;
}

struct Bucket {
  double upTo;  // inclusive, except the first
  const char* name;
};
// Must stay in ascending order, because durationBucket() returns the first entry whose limit is
// not exceeded: 5 gives "1-5 sec", 5.2 gives "5-10 sec", 3601 passes them all and gives ">1 hour".
constexpr Bucket kBuckets[] = {
    {5, "1-5 sec"},     {10, "5-10 sec"},   {20, "10-20 sec"},  {30, "20-30 sec"},  {45, "30-45 sec"},
    {60, "45-60 sec"},  {120, "1-2 min"},   {180, "2-3 min"},   {240, "3-4 min"},   {300, "4-5 min"},
    {600, "5-10 min"},  {1200, "10-20 min"}, {1800, "20-30 min"}, {2700, "30-45 min"}, {3600, "45-60 min"},
};

}  // namespace

LocalyticsTracker::LocalyticsTracker() = default;
LocalyticsTracker::~LocalyticsTracker() = default;

bool LocalyticsTracker::isSupported() { return Localytics::isSupported(); }

std::string LocalyticsTracker::durationBucket(double d) {
  if (d < 1) return "<1 sec";
  for (const auto& b : kBuckets)
    if (d <= b.upTo) return b.name;
  return ">1 hour";
}

std::string LocalyticsTracker::printObject(const val::Value& obj) {
  if (obj.isNullish()) return "";
  std::string out = "{ ";
  // The separator follows the last pair too: a=1 and b=2 print as "{ a:1, b:2, }".
  for (const auto& key : obj.keys()) out += key + ":" + obj.get(key).toString() + ", ";
  return out + "}";
}

void LocalyticsTracker::startSession(const std::string& id) { Localytics::startSession(id); }

void LocalyticsTracker::endSession() { Localytics::closeSession(false); }

void LocalyticsTracker::logEvent(const std::string& eventName, const val::Value& parameters) {
  log("TRACK EVENT", eventName, printObject(parameters), "\r\r");
  Localytics::tagEvent(eventName, parameters);
}

void LocalyticsTracker::logError(const std::string& errorId, const std::string& message) {
  log("TRACK ERROR", errorId, message, "\r\r");
  Localytics::tagEvent("ERROR " + errorId);
}

void LocalyticsTracker::logTimedEvent(const std::string& eventName, const val::Value& parameters) {
  log("TRACK BEGIN", eventName, printObject(parameters), "\r\r");
  auto record = std::make_shared<TimedEvent>();
  // The caller's own object (not a copy), so the end's keys land in it too.
  record->parameters = parameters.isObject() ? parameters : val::Value::object();
  record->startTime = getTimer();
  // One pending entry per name: beginning the same event again before it ends replaces the first
  // record, which is then never sent.
  _timedEvents[eventName] = record;
}

void LocalyticsTracker::endTimedEvent(const std::string& eventName, const val::Value& parameters) {
  auto it = _timedEvents.find(eventName);
  // An end without a matching begin, or a second end, sends nothing.
  if (it == _timedEvents.end()) return;
  std::shared_ptr<TimedEvent> record = it->second;
  _timedEvents.erase(it);
  // A key given at both the begin and the end takes the value from the end.
  if (parameters.isObject())
    for (const auto& key : parameters.keys()) record->parameters.set(key, parameters.get(key));
  // Dividing by 1000.0 keeps the fraction: 7500 ms becomes 7.5 and lands in "5-10 sec".
  const double seconds = static_cast<double>(getTimer() - record->startTime) / 1000.0;
  // After the copy: the bucket replaces any "event_duration" of the caller.
  record->parameters.set("event_duration", val::Value(durationBucket(seconds)));
  log("TRACK END", eventName, printObject(record->parameters), "\r\r");
  Localytics::tagEvent(eventName, record->parameters);
}

void LocalyticsTracker::dispose() { Localytics::dispose(); }

}  // namespace vostrelka
