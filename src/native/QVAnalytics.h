#pragma once
// Hands the audience-measurement account to the SDK.
#include <string>

namespace vostrelka::native {

class QVAnalytics {
 public:
  // One device-log line that measurement starts (neither value in it), then
  // the customer id and the publisher secret to the SDK, in that order.
  static void setupWithClientId(const std::string& clientId, const std::string& publisherSecret);
};

}  // namespace vostrelka::native
