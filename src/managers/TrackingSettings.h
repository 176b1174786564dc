#pragma once
// The account settings of the analytics and audience-measurement services:
// deployment settings, never constants of the code. They come from the
// environment (VOSTRELKA_COMSCORE_CUSTOMER_ID, VOSTRELKA_COMSCORE_PUBLISHER_SECRET,
// VOSTRELKA_LOCALYTICS_IOS_KEY, VOSTRELKA_LOCALYTICS_ANDROID_KEY), else from
// the lines "customerId=", "publisherSecret=", "localyticsIosKey=",
// "localyticsAndroidKey=" of "tracking.conf" in the user data folder. Empty
// by default; a value of the wrong form is ignored with a trace line that
// names the setting, never its value. Nothing traces, shows or writes them.
#include <filesystem>
#include <string>

namespace vostrelka {

struct TrackingSettings {
  std::string customerId;       // 7 decimal digits
  std::string publisherSecret;  // 32 lowercase hexadecimal digits
  std::string localyticsIosKey;      // 23 lowercase hex digits, "-", a lowercase UUID
  std::string localyticsAndroidKey;  // the same form

  static TrackingSettings load(const std::filesystem::path& dataDir);
  static bool validCustomerId(const std::string& s);
  static bool validPublisherSecret(const std::string& s);
  static bool validApplicationKey(const std::string& s);
  static inline const char* const FILE_NAME = "tracking.conf";

  // `text` with every non-empty setting value replaced by "***": for error
  // messages that are traced.
  std::string redact(std::string text) const;
};

}  // namespace vostrelka
