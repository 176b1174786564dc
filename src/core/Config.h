#pragma once
// STAND-IN: minimal process-wide screen and platform settings, until the
// start-up code lands with the full Config (it keeps these fields).
#include <cmath>
#include <string>

namespace vostrelka {

class Config {
 public:
  static inline const std::string PLATFORM_IOS = "ios";
  static inline const std::string PLATFORM_ANDROID = "android";
  static inline const std::string PLATFORM_DESKTOP = "desktop";
  static inline const std::string STORE_GOOGLE = "google";
  static inline const std::string STORE_APPLE = "apple";
  static inline const std::string STORE_AMAZON = "amazon";

  static inline int nativeWidth = 0;
  static inline int nativeHeight = 0;
  static inline int pixelWidth = 0;
  static inline int pixelHeight = 0;
  static inline int stageWidth = 0;
  static inline int stageHeight = 0;
  static inline double scaleFactor = NAN;
  static inline double retinaFactor = NAN;
  static inline double graphicsScale = NAN;
  static inline bool retinaGraphics = false;
  static inline std::string platform;  // empty until the screen set-up runs
  static inline std::string store = "apple";
  static inline int frameRate = 0;
  static inline bool mobileHeight = false;
  static inline bool debug = false;
};

}  // namespace vostrelka
