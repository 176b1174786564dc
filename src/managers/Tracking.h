#pragma once
// The game's face of the tracker library: the trackers are built once at
// start-up, chosen by platform, and every screen and dialog is reported
// through the one shared tracker:
//
//   Tracking::tracker->logEvent("Modal pause", val::Value::object({{"empire", empire}}));
//
// Event catalogue (parameters in this order; none = no parameters object):
//   "Scene story", "Scene home", "Scene end"   none
//   "Scene empireSummary"                      empire
//   "Scene game"                               empire, challenge, star
//   "Modal pause"                              empire
//   "Modal challengeEnd"                       empire, challenge, star (int), result ("cleared" / "failed"),
//                                              dykUnlocked ("yes" / "no" / "all collected")
//   "Modal dyk"                                empire
//   "Modal instructions"                       empire (null when opened from the pause dialog)
//   "Modal webView"                            none
//   "Modal tarnwickRovers"                     none
#include <memory>
#include <string>

#include "tracking/IGameTracker.h"

namespace vostrelka {

class LocalyticsTracker;

class Tracking {
 public:
  // The shared tracker. Before init (and after reset) it is empty: `if
  // (Tracking::tracker)` is false and a report through it goes nowhere.
  class SharedTracker {
   public:
    IGameTracker* operator->() const;
    explicit operator bool() const;
    std::shared_ptr<IGameTracker> get() const;
  };
  static const SharedTracker tracker;

  // Builds the trackers once (later calls do nothing): on "desktop" a
  // do-nothing tracker; elsewhere the audience-measurement tracker (started
  // with its account settings) and the analytics tracker (its session
  // started with the platform's key). A tracker that fails to start is
  // replaced by a do-nothing one, with a trace line.
  static void init();
  // Ends / starts again the analytics session, when there is an analytics
  // tracker (Android calls them on deactivation and activation).
  static void endSession();
  static void resumeSession();
  // Forgets the trackers (shutdown, tests).
  static void reset();

  // Tests: a tracker that the next init adds to the shared one, after the
  // services; it sees every report.
  static void alsoReportTo(std::shared_ptr<IGameTracker> observer);

 private:
  static std::shared_ptr<IGameTracker> _tracker;
  static std::shared_ptr<LocalyticsTracker> _localyticsTracker;
  static std::string _localyticsClientId;
  static std::shared_ptr<IGameTracker> _observer;
};

}  // namespace vostrelka
