/*
 * Answers two identifier queries with fixed values and logs each by name in one shared instance;
 * after reset the next instance() starts an empty log.
 */
#include "ane/IFA.h"

namespace vostrelka {

namespace {
std::shared_ptr<IFA> g_instance;
}

std::shared_ptr<IFA> IFA::instance() {
  if (!g_instance) g_instance = std::make_shared<IFA>();
  return g_instance;
}

std::string IFA::getAppleAdvertisingIdentifier() {
  calls_.push_back("getAppleAdvertisingIdentifier");
  return "00000000-0000-0000-0000-000000000000";
}

bool IFA::isAdvertisingTrackingEnabled() {
  calls_.push_back("isAdvertisingTrackingEnabled");
  return false;
}

void IFA::reset() { g_instance.reset(); }

}  // namespace vostrelka
