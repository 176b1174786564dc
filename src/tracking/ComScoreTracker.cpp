/*
 * Holds the measurement controller from configureAndStart() until dispose(), and started() reports
 * just whether that pointer is set. A second configureAndStart() replaces the controller with a
 * new one.
 */
#include "tracking/ComScoreTracker.h"

#include <stdexcept>

#include "ane/ComScoreController.h"

namespace vostrelka {

ComScoreTracker::ComScoreTracker() = default;
ComScoreTracker::~ComScoreTracker() = default;

void ComScoreTracker::configureAndStart(const std::string& clientId, const std::string& publisherSecret) {
  _controller = std::make_shared<ComScoreController>(false);
  _controller->configureAndStart(clientId, publisherSecret);
}

void ComScoreTracker::startSession(const std::string&) {
  throw std::logic_error("Use configureAndStart() instead");
}

void ComScoreTracker::dispose() { _controller.reset(); }

}  // namespace vostrelka
