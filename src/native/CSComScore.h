#pragma once
// STAND-IN for the audience-measurement SDK: it records the order of the
// set-up calls and keeps the values in memory only, to be compared. It
// measures nothing and sends nothing anywhere.
#include <string>
#include <vector>

namespace vostrelka::native {

class CSComScore {
 public:
  static void setCustomerC2(const std::string& customerC2);
  static void setPublisherSecret(const std::string& publisherSecret);

  // "setCustomerC2", "setPublisherSecret", in the order called.
  static const std::vector<std::string>& calls();
  static bool configuredWith(const std::string& customerC2, const std::string& publisherSecret);
  static void reset();
};

}  // namespace vostrelka::native
