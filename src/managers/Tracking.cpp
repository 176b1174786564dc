#include "managers/Tracking.h"

#include "platform/runtime/trace.h"
#include "tracking/RecordingTracker.h"

namespace vostrelka {

std::shared_ptr<IGameTracker> Tracking::tracker;

void Tracking::init() {
  if (tracker) return;
  tracker = std::make_shared<RecordingTracker>();
  tracker->startSession(CLIENT_ID);
}

void Tracking::endSession() {
  if (tracker) tracker->endSession();
}

void Tracking::resumeSession() {
  if (tracker) tracker->startSession(CLIENT_ID);
}

void Tracking::reset() {
  if (tracker) tracker->dispose();
  tracker.reset();
}

}  // namespace vostrelka
