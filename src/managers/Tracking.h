#pragma once
// The game's face of analytics: one shared tracker, built once at start-up.
// Until the analytics services are connected the tracker is a
// RecordingTracker (it keeps the calls and traces the event names).
#include <memory>
#include <string>

#include "tracking/IGameTracker.h"

namespace vostrelka {

class Tracking {
 public:
  // Builds the trackers once; later calls do nothing.
  static void init();
  // The shared tracker (null before init).
  static std::shared_ptr<IGameTracker> tracker;
  // Ends / starts again the analytics session (nothing before init).
  static void endSession();
  static void resumeSession();
  // The client id the session is started with.
  static inline const std::string CLIENT_ID = "vostrelka";
  // Forgets the tracker (tests, shutdown).
  static void reset();
};

}  // namespace vostrelka
