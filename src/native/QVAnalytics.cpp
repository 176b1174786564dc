#include "native/QVAnalytics.h"

#include "native/CSComScore.h"
#include "platform/runtime/trace.h"

namespace vostrelka::native {

void QVAnalytics::setupWithClientId(const std::string& clientId, const std::string& publisherSecret) {
  // The device log is the trace: the account settings stay out of it.
  rt::trace(std::string("[QVAnalytics] audience measurement starting (client id ") +
            (clientId.empty() ? "not set" : "set") + ")");
  CSComScore::setCustomerC2(clientId);
  CSComScore::setPublisherSecret(publisherSecret);
}

}  // namespace vostrelka::native
