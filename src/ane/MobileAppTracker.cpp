/*
 * Keeps the last settings and identifier it was given in memory and logs calls by name, in order,
 * in one shared instance. Nothing here reaches a native side.
 */
#include "ane/MobileAppTracker.h"

#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {
std::shared_ptr<MobileAppTracker> g_instance;
}

std::shared_ptr<MobileAppTracker> MobileAppTracker::instance() {
  if (!g_instance) g_instance = std::make_shared<MobileAppTracker>();
  return g_instance;
}

void MobileAppTracker::init(const std::string& advertiserId, const std::string& conversionKey) {
  calls_.push_back("init");
  advertiserId_ = advertiserId;
  conversionKey_ = conversionKey;
  // Traces only whether both settings are filled in; one empty string is enough for "not
  // configured".
  rt::tracef("[MobileAppTracker] init (", advertiserId.empty() || conversionKey.empty() ? "not configured" : "configured",
             ")");
}

void MobileAppTracker::setAppleAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled) {
  calls_.push_back("setAppleAdvertisingIdentifier");
  identifier_ = identifier;
  trackingEnabled_ = trackingEnabled;
}

void MobileAppTracker::measureSession() {
  calls_.push_back("measureSession");
  rt::trace("[MobileAppTracker] measureSession");
}

// Before init both stored strings are empty, so comparing with two empty strings gives true.
bool MobileAppTracker::initialisedWith(const std::string& advertiserId, const std::string& conversionKey) const {
  return advertiserId_ == advertiserId && conversionKey_ == conversionKey;
}

void MobileAppTracker::reset() { g_instance.reset(); }

}  // namespace vostrelka
