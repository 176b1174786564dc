#pragma once
// The root class the runtime creates: a Vostrelka that carries the
// install-attribution settings and starts the attribution session.
//
// The advertiser id (decimal digits) and the conversion key (32 lowercase
// hexadecimal characters) are deployment settings: the environment
// variables VOSTRELKA_MAT_ADVERTISER_ID and VOSTRELKA_MAT_CONVERSION_KEY,
// else the lines "advertiserId=..." and "conversionKey=..." of the file
// "attribution.conf" in the user data folder. Empty by default; a malformed
// value is ignored. They are never traced, shown or written by the game.
#include <filesystem>
#include <string>

#include "core/Vostrelka.h"

namespace vostrelka {

struct AttributionSettings {
  std::string advertiserId;
  std::string conversionKey;

  // Reads the settings (environment first, then `dataDir`/attribution.conf).
  static AttributionSettings load(const std::filesystem::path& dataDir);
  static bool validAdvertiserId(const std::string& s);
  static bool validConversionKey(const std::string& s);
  static inline const char* const FILE_NAME = "attribution.conf";
};

namespace detail {
// Read before the root's own construction runs.
struct AttributionSettingsHolder {
  explicit AttributionSettingsHolder(rt::Runtime& runtime);
  const AttributionSettings attributionSettings_;
};
}  // namespace detail

class Vostrelka_iOS : private detail::AttributionSettingsHolder, public Vostrelka {
 public:
  Vostrelka_iOS(rt::Runtime& runtime, disp::SceneGraph& framework);
};

}  // namespace vostrelka
