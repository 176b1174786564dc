/*
 * Loads and checks two attribution settings, then builds the root object and starts the
 * install-attribution session with them. The settings are read in the holder base, which is
 * constructed before Vostrelka, so start-up step 1 is traced ahead of the root's step 2. The
 * constructor body shows the splash first and sets up the tracker after it, passing the settings
 * on even when they are empty.
 */
#include "core/Vostrelka_iOS.h"

#include <cctype>
#include <cstdlib>

#include "ane/IFA.h"
#include "ane/MobileAppTracker.h"
#include "core/Config.h"
#include "platform/runtime/trace.h"
#include "ui/SplashVideo.h"
#include "utils/SettingsFile.h"

namespace vostrelka {

bool AttributionSettings::validAdvertiserId(const std::string& s) {
  if (s.empty() || s.size() > 20) return false;
  // As unsigned char, a byte above 127 cannot reach isdigit as a negative value, which is
  // undefined there.
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

bool AttributionSettings::validConversionKey(const std::string& s) {
  if (s.size() != 32) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c) && !(c >= 'a' && c <= 'f')) return false;
  return true;
}

AttributionSettings AttributionSettings::load(const std::filesystem::path& dataDir) {
  AttributionSettings out;
  std::string fileId, fileKey;
  // With an empty folder the path would be the bare file name, looked up in the working directory.
  if (!dataDir.empty()) {
    const auto values = SettingsFile::read(dataDir / FILE_NAME, "[Vostrelka_iOS] ");
    if (auto it = values.find("advertiserId"); it != values.end()) fileId = it->second;
    if (auto it = values.find("conversionKey"); it != values.end()) fileKey = it->second;
  }
  const char* envId = std::getenv("VOSTRELKA_MAT_ADVERTISER_ID");
  const char* envKey = std::getenv("VOSTRELKA_MAT_CONVERSION_KEY");
  // The source is chosen before the check, so a malformed environment value does not fall back to
  // the file: "12a" here with "345" in the file gives an empty id. A variable set to nothing
  // counts as unset.
  std::string id = envId && *envId ? std::string(envId) : fileId;
  std::string key = envKey && *envKey ? std::string(envKey) : fileKey;
  // The values themselves never reach a trace line.
  if (!id.empty() && !validAdvertiserId(id)) {
    rt::trace("[Vostrelka_iOS] the attribution advertiser id is not a digit string: ignored");
    id.clear();
  }
  if (!key.empty() && !validConversionKey(key)) {
    rt::trace("[Vostrelka_iOS] the attribution conversion key is not 32 lowercase hex digits: ignored");
    key.clear();
  }
  out.advertiserId = id;
  out.conversionKey = key;
  return out;
}

namespace detail {
AttributionSettingsHolder::AttributionSettingsHolder(rt::Runtime& runtime)
    : attributionSettings_(AttributionSettings::load(runtime.dataDir())) {
  // One value without the other counts as not configured.
  bool configured = !attributionSettings_.advertiserId.empty() && !attributionSettings_.conversionKey.empty();
  Vostrelka::traceStep(1, std::string("attribution settings ") + (configured ? "configured" : "not configured"));
}
}  // namespace detail

Vostrelka_iOS::Vostrelka_iOS(rt::Runtime& runtime, disp::SceneGraph& framework)
    : detail::AttributionSettingsHolder(runtime), Vostrelka(runtime, framework) {
  traceStep(3, "store apple");
  Config::store = Config::STORE_APPLE;
  initReleaseApp([] { return std::make_shared<SplashVideo>(); });
  traceStep(5, "install attribution");
  auto tracker = MobileAppTracker::instance();
  tracker->init(attributionSettings_.advertiserId, attributionSettings_.conversionKey);
  auto ifa = IFA::instance();
  std::string identifier = ifa->getAppleAdvertisingIdentifier();
  bool enabled = ifa->isAdvertisingTrackingEnabled();
  tracker->setAppleAdvertisingIdentifier(identifier, enabled);
  tracker->measureSession();
}

}  // namespace vostrelka
