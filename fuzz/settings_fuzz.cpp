// Fuzzes the settings-file reader (SettingsFile) with any "tracking.conf"
// and "attribution.conf" of the data folder: the pairs it gives are trimmed
// single lines, the settings built on them are empty or of their form, and
// no value the file gave ever reaches a trace line.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Vostrelka_iOS.h"
#include "fuzz_support.h"
#include "managers/TrackingSettings.h"
#include "utils/SettingsFile.h"

namespace fs = std::filesystem;
using vostrelka::AttributionSettings;
using vostrelka::TrackingSettings;

namespace {

fs::path* folder = nullptr;
std::vector<std::string>* traced = nullptr;
// The readers' own wording (each setting of a wrong form traced once): a
// value that is part of it says nothing of a leak.
std::vector<std::string>* wording = nullptr;

void writeBoth(const char* data, std::size_t size) {
  for (const char* name : {TrackingSettings::FILE_NAME, AttributionSettings::FILE_NAME}) {
    std::ofstream out(*folder / name, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
  }
}

bool trimmedLine(const std::string& s) {
  if (s.find_first_of("\r\n") != std::string::npos) return false;
  return s.empty() || (!std::isspace(static_cast<unsigned char>(s.front())) &&
                       !std::isspace(static_cast<unsigned char>(s.back())));
}

void neverTraced(const std::string& value) {
  if (value.size() < 4) return;  // short values may well be part of any message
  for (const auto& line : *wording)
    if (line.find(value) != std::string::npos) return;
  for (const auto& line : *traced)
    if (line.find(value) != std::string::npos) vkfuzz::fail("a settings value in a trace line");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (const char* name : {"VOSTRELKA_COMSCORE_CUSTOMER_ID", "VOSTRELKA_COMSCORE_PUBLISHER_SECRET",
                           "VOSTRELKA_LOCALYTICS_IOS_KEY", "VOSTRELKA_LOCALYTICS_ANDROID_KEY",
                           "VOSTRELKA_MAT_ADVERTISER_ID", "VOSTRELKA_MAT_CONVERSION_KEY"})
    unsetenv(name);
  folder = new fs::path(vkfuzz::scratchFolder("settings-fuzz"));
  traced = new std::vector<std::string>;
  rt::setTraceSink([](std::string_view line) { traced->emplace_back(line); });
  const std::string wrong =
      "customerId=!\npublisherSecret=!\nlocalyticsIosKey=!\nlocalyticsAndroidKey=!\nadvertiserId=!\nconversionKey=!\n";
  writeBoth(wrong.data(), wrong.size());
  TrackingSettings::load(*folder);
  AttributionSettings::load(*folder);
  wording = new std::vector<std::string>(*traced);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeBoth(reinterpret_cast<const char*>(data), size);
  traced->clear();
  const auto pairs = vostrelka::SettingsFile::read(*folder / TrackingSettings::FILE_NAME, "[fuzz] ");
  for (const auto& [key, value] : pairs)
    if (!trimmedLine(key) || !trimmedLine(value)) vkfuzz::fail("a key or value that is not a trimmed line");
  const TrackingSettings tracking = TrackingSettings::load(*folder);
  if ((!tracking.customerId.empty() && !TrackingSettings::validCustomerId(tracking.customerId)) ||
      (!tracking.publisherSecret.empty() && !TrackingSettings::validPublisherSecret(tracking.publisherSecret)) ||
      (!tracking.localyticsIosKey.empty() && !TrackingSettings::validApplicationKey(tracking.localyticsIosKey)) ||
      (!tracking.localyticsAndroidKey.empty() && !TrackingSettings::validApplicationKey(tracking.localyticsAndroidKey)))
    vkfuzz::fail("a tracking setting kept that is not of its form");
  const AttributionSettings attribution = AttributionSettings::load(*folder);
  if ((!attribution.advertiserId.empty() && !AttributionSettings::validAdvertiserId(attribution.advertiserId)) ||
      (!attribution.conversionKey.empty() && !AttributionSettings::validConversionKey(attribution.conversionKey)))
    vkfuzz::fail("an attribution setting kept that is not of its form");
  for (const auto& [key, value] : pairs) neverTraced(value);
  return 0;
}
