#pragma once
// Process-wide screen and platform facts, filled once at start-up by
// ScreenSetup::init (the stage fallback may later switch the retina graphics
// off). Every layout of the game is in stage units (stageWidth x stageHeight).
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

  // The screen in device pixels as measured.
  static inline int nativeWidth = 0;
  static inline int nativeHeight = 0;
  // The size the layout works from (the native size but for 1920 x 1080).
  static inline int pixelWidth = 0;
  static inline int pixelHeight = 0;
  // The logical stage size.
  static inline int stageWidth = 0;
  static inline int stageHeight = 0;
  static inline double scaleFactor = NAN;    // 1 large screens, 0.5 small ones
  static inline double retinaFactor = NAN;   // 2 high density, else 1
  static inline double graphicsScale = NAN;  // loaded graphics relative to stage units
  static inline bool retinaGraphics = false; // the "@2x" graphics are used
  static inline std::string platform;        // empty until the screen set-up runs
  static inline std::string store = "apple";
  static inline int frameRate = 0;
  static inline bool mobileHeight = false;   // stageHeight <= 560
  static inline bool debug = false;          // developer mode

  // Puts every field back to its value before the screen set-up (tests).
  static void reset();
};

}  // namespace vostrelka
