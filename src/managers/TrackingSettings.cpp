/*
 * Fills the settings object from one table, kFields, whose rows tie a file key and an environment
 * variable to a member, its format check and a rejection text. load() takes the file's values
 * first, lets the environment overwrite them, and checks last, so what it returns is either empty
 * or well formed. redact() uses whatever the object holds, however it was filled.
 */
#include "managers/TrackingSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/runtime/trace.h"
#include "utils/SettingsFile.h"

namespace vostrelka {

namespace {

// hexOnly widens the set: false accepts 0-9, true accepts 0-9 and a-f. Capitals fail either way.
bool allOf(const std::string& s, size_t from, size_t n, bool hexOnly) {
  if (from + n > s.size()) return false;
  for (size_t i = from; i < from + n; ++i) {
    const unsigned char c = s[i];
    if (!std::isdigit(c) && !(hexOnly && c >= 'a' && c <= 'f')) return false;
  }
  return true;
}

struct Field {
  const char* fileKey;
  const char* envName;
  std::string TrackingSettings::*member;
  bool (*valid)(const std::string&);
  const char* what;  // for the trace line
};

const Field kFields[] = {
    {"customerId", "VOSTRELKA_COMSCORE_CUSTOMER_ID", &TrackingSettings::customerId,
     &TrackingSettings::validCustomerId, "the audience-measurement customer id is not 7 digits"},
    {"publisherSecret", "VOSTRELKA_COMSCORE_PUBLISHER_SECRET", &TrackingSettings::publisherSecret,
     &TrackingSettings::validPublisherSecret, "the audience-measurement publisher secret is not 32 lowercase hex digits"},
    {"localyticsIosKey", "VOSTRELKA_LOCALYTICS_IOS_KEY", &TrackingSettings::localyticsIosKey,
     &TrackingSettings::validApplicationKey, "the analytics key for iOS is not of the key form"},
    {"localyticsAndroidKey", "VOSTRELKA_LOCALYTICS_ANDROID_KEY", &TrackingSettings::localyticsAndroidKey,
     &TrackingSettings::validApplicationKey, "the analytics key for Android is not of the key form"},
};

}  // namespace

bool TrackingSettings::validCustomerId(const std::string& s) { return s.size() == 7 && allOf(s, 0, 7, false); }

bool TrackingSettings::validPublisherSecret(const std::string& s) { return s.size() == 32 && allOf(s, 0, 32, true); }

bool TrackingSettings::validApplicationKey(const std::string& s) {
  // 23 hex digits, "-", then 8-4-4-4-12: 60 characters in all.
  if (s.size() != 60 || !allOf(s, 0, 23, true) || s[23] != '-') return false;
  // `at` runs 24, 33, 38, 43, 48 over the group starts and ends at 60; the last group has no dash
  // after it.
  size_t at = 24;
  for (size_t group : {8u, 4u, 4u, 4u, 12u}) {
    if (!allOf(s, at, group, true)) return false;
    at += group;
    if (at < s.size()) {
      if (s[at] != '-') return false;
      ++at;
    }
  }
  return at == s.size();
}

TrackingSettings TrackingSettings::load(const std::filesystem::path& dataDir) {
  TrackingSettings out;
  if (!dataDir.empty()) {
    const auto values = SettingsFile::read(dataDir / FILE_NAME, "[Tracking] ");
    for (const Field& f : kFields)
      if (auto it = values.find(f.fileKey); it != values.end()) out.*f.member = it->second;
  }
  // The check comes after the override, so a malformed environment value also costs the
  // well-formed one from the file: the setting ends empty.
  for (const Field& f : kFields) {
    const char* env = std::getenv(f.envName);
    // A variable that is set but empty counts as unset and leaves the file's value.
    if (env && *env) out.*f.member = env;
    std::string& value = out.*f.member;
    if (!value.empty() && !f.valid(value)) {
      rt::tracef("[Tracking] ", f.what, ": ignored");
      value.clear();
    }
  }
  return out;
}

std::string TrackingSettings::redact(std::string text) const {
  // Longest first: one value may hold another (a digit run inside a key).
  std::vector<const std::string*> secrets = {&customerId, &publisherSecret, &localyticsIosKey, &localyticsAndroidKey};
  std::sort(secrets.begin(), secrets.end(), [](auto* a, auto* b) { return a->size() > b->size(); });
  for (const std::string* secret : secrets) {
    // An empty needle is found at every position, so the loop below would never end.
    if (secret->empty()) continue;
    // The search resumes behind the three asterisks just written.
    for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
      text.replace(at, secret->size(), "***");
  }
  return text;
}

}  // namespace vostrelka
