#pragma once
// Configures and starts the audience-measurement service, which then
// measures usage by itself: this tracker reports no events.
#include <memory>

#include "tracking/IGameTracker.h"

namespace vostrelka {

class ComScoreController;

class ComScoreTracker : public IGameTracker {
 public:
  ComScoreTracker();
  ~ComScoreTracker() override;

  // The only way to start this tracker. Throws (from the controller) when
  // the audience-measurement extension is missing. Neither value is kept.
  void configureAndStart(const std::string& clientId, const std::string& publisherSecret);

  // Always throws std::logic_error("Use configureAndStart() instead").
  void startSession(const std::string& id) override;
  void endSession() override {}
  void logEvent(const std::string&, const val::Value& = val::Value()) override {}
  void logError(const std::string&, const std::string&) override {}
  void logTimedEvent(const std::string&, const val::Value& = val::Value()) override {}
  void endTimedEvent(const std::string&, const val::Value& = val::Value()) override {}
  // Drops the controller (it is not told).
  void dispose() override;

  bool started() const { return _controller != nullptr; }

 private:
  std::shared_ptr<ComScoreController> _controller;
};

}  // namespace vostrelka
