#pragma once
// Fans every call out to up to four trackers, in the order given. Sessions
// are not fanned out: each tracker's owner starts its own.
#include <memory>
#include <optional>
#include <vector>

#include "tracking/IGameTracker.h"

namespace vostrelka {

class MultiTracker : public IGameTracker {
 public:
  using TrackerPtr = std::shared_ptr<IGameTracker>;
  // The first tracker always leads the list; null later ones are left out.
  explicit MultiTracker(TrackerPtr tracker1, TrackerPtr tracker2 = nullptr, TrackerPtr tracker3 = nullptr,
                        TrackerPtr tracker4 = nullptr);

  // Always throws std::logic_error("Start tracker sessions individually.").
  void startSession(const std::string& id) override;
  void endSession() override;
  void logEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  void logError(const std::string& errorId, const std::string& message) override;
  void logTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  void endTimedEvent(const std::string& eventName, const val::Value& parameters = val::Value()) override;
  // Disposes every tracker in order, then forgets them: later calls do nothing.
  void dispose() override;

  // The trackers in call order (empty after dispose).
  std::vector<TrackerPtr> trackers() const { return _trackers.value_or(std::vector<TrackerPtr>{}); }

 private:
  template <typename Fn>
  void forEach(Fn fn);
  std::optional<std::vector<TrackerPtr>> _trackers;  // nullopt after dispose
};

}  // namespace vostrelka
