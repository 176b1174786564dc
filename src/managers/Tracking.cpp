/*
 * Builds the trackers for the platform and puts them behind one shared object that can be used at
 * any time. That object holds no state: it looks up _tracker on each use, so it follows init() and
 * reset() and falls back to a tracker that does nothing. The analytics tracker is also kept by its
 * own type, because ending and resuming a session go to it directly. An observer has to be set
 * before init(), which hands it to the combined tracker.
 */
#include "managers/Tracking.h"

#include <exception>

#include "core/Config.h"
#include "managers/TrackingSettings.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "tracking/ComScoreTracker.h"
#include "tracking/FakeTracker.h"
#include "tracking/LocalyticsTracker.h"
#include "tracking/MultiTracker.h"

namespace vostrelka {

const Tracking::SharedTracker Tracking::tracker;
std::shared_ptr<IGameTracker> Tracking::_tracker;
std::shared_ptr<LocalyticsTracker> Tracking::_localyticsTracker;
std::string Tracking::_localyticsClientId;
std::shared_ptr<IGameTracker> Tracking::_observer;

namespace {
// Where reports go before init: nowhere.
FakeTracker& nowhere() {
  static FakeTracker t;
  return t;
}
}  // namespace

IGameTracker* Tracking::SharedTracker::operator->() const { return _tracker ? _tracker.get() : &nowhere(); }
Tracking::SharedTracker::operator bool() const { return _tracker != nullptr; }
std::shared_ptr<IGameTracker> Tracking::SharedTracker::get() const { return _tracker; }

void Tracking::init() {
  if (_tracker) return;
  _localyticsClientId.clear();
  if (Config::platform == Config::PLATFORM_DESKTOP) {
    _tracker = std::make_shared<MultiTracker>(std::make_shared<FakeTracker>(), _observer);
    return;
  }

  // Account settings, from the deployment.
  rt::Runtime* runtime = rt::Runtime::current();
  // Without a runtime the settings are loaded from an empty path.
  const TrackingSettings settings = TrackingSettings::load(runtime ? runtime->dataDir() : std::filesystem::path());
  // On other platforms the id stays empty. It is kept after init() because resumeSession() starts
  // the session with it again.
  if (Config::platform == Config::PLATFORM_IOS) _localyticsClientId = settings.localyticsIosKey;
  if (Config::platform == Config::PLATFORM_ANDROID) _localyticsClientId = settings.localyticsAndroidKey;
  // Error texts may quote what they were given: the settings are masked.
  auto fallBack = [&settings](const char* what, const std::exception& e) {
    rt::tracef("[Tracking] ", what, " not started (", settings.redact(e.what()), "): a local tracker stands in");
  };

  // Audience measurement: configured and started, then it measures by itself.
  std::shared_ptr<IGameTracker> audience;
  // Each service has its own try block, so a failure in one leaves the other running.
  try {
    auto comScore = std::make_shared<ComScoreTracker>();
    comScore->configureAndStart(settings.customerId, settings.publisherSecret);
    audience = comScore;
  } catch (const std::exception& e) {
    fallBack("audience measurement", e);
    audience = std::make_shared<FakeTracker>();
  }

  // Analytics: the session starts now.
  std::shared_ptr<IGameTracker> analytics;
  try {
    auto localytics = std::make_shared<LocalyticsTracker>();
    localytics->startSession(_localyticsClientId);
    // Stored after startSession() has succeeded, so endSession() and resumeSession() never reach a
    // tracker that failed to start.
    _localyticsTracker = localytics;
    analytics = localytics;
  } catch (const std::exception& e) {
    fallBack("analytics", e);
    _localyticsTracker.reset();
    analytics = std::make_shared<FakeTracker>();
  }

  // Assigned last: until both services are settled, Tracking::tracker still reads as empty.
  _tracker = std::make_shared<MultiTracker>(audience, analytics, _observer);
}

void Tracking::endSession() {
  if (_localyticsTracker) _localyticsTracker->endSession();
}

void Tracking::resumeSession() {
  if (_localyticsTracker) _localyticsTracker->startSession(_localyticsClientId);
}

void Tracking::reset() {
  // Disposed before the pointers are dropped. Afterwards init() builds everything anew, but the
  // observer is forgotten too and must be given again.
  if (_tracker) _tracker->dispose();
  _tracker.reset();
  _localyticsTracker.reset();
  _localyticsClientId.clear();
  _observer.reset();
}

void Tracking::alsoReportTo(std::shared_ptr<IGameTracker> observer) { _observer = std::move(observer); }

}  // namespace vostrelka
