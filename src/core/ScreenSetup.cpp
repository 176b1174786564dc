/*
 * Turns the device's resolution, density and manufacturer string into the sizes and scale factors
 * in Config. init() measures through initFromDevice() and, on Android, posts the device-property
 * step that may start the orientation watch. ieSizeFix() holds a start-up callback back until the
 * screen has a size. The resize listener and the timer are kept as file-wide tokens, which reset()
 * releases.
 */
#include "core/ScreenSetup.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/Config.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

// The parameter is unsigned char because std::tolower is undefined for negative char values.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The Android device extensions: nothing of them exists on this runtime.
bool androidImmersiveModeSupported() { return false; }

// Zero means not registered; both tokens serve as guards against a second listener or timer.
rt::Token g_resizeToken = 0;
rt::Token g_orientationTimer = 0;

}  // namespace

void ScreenSetup::init(rt::Runtime& stage, int width, int height) {
  Config::frameRate = 60;
  initFromDevice(stage.device(), stage.screenWidth(), stage.screenHeight(), width, height);
  if (Config::platform == Config::PLATFORM_ANDROID) {
    rt::tracef("[ScreenSetup] immersive mode supported: ", androidImmersiveModeSupported() ? "yes" : "no");
    // The device-property reader of "/system/build.prop" has no counterpart
    // here: it reports no manufacturer, once the stage runs.
    rt::Runtime* runtime = &stage;
    // By the time this runs the runtime may be gone, so the pointer is compared with the current
    // one before it is used. The empty manufacturer fails the handler's first test, so no timer
    // starts from here.
    stage.post([runtime] {
      if (rt::Runtime::current() == runtime) handleDevicePropertiesParsed(*runtime, "");
    });
  }
}

void ScreenSetup::initFromDevice(const rt::DeviceProfile& device, int fullScreenWidth, int fullScreenHeight,
                                 int width, int height) {
  Config::frameRate = 60;
  std::string manufacturer = lower(device.manufacturer);
  if (manufacturer.find("android") != std::string::npos) {
    Config::nativeWidth = Config::pixelWidth = device.screenResolutionX;
    Config::nativeHeight = Config::pixelHeight = device.screenResolutionY;
    Config::platform = Config::PLATFORM_ANDROID;
  } else if (manufacturer.find("ios") != std::string::npos) {
    // Larger side first gives a landscape size however the device is held: 750x1334 becomes
    // 1334x750.
    Config::nativeWidth = Config::pixelWidth = std::max(device.screenResolutionX, device.screenResolutionY);
    Config::nativeHeight = Config::pixelHeight = std::min(device.screenResolutionX, device.screenResolutionY);
    Config::platform = Config::PLATFORM_IOS;
  } else {
    Config::nativeWidth = Config::pixelWidth = fullScreenWidth;
    Config::nativeHeight = Config::pixelHeight = fullScreenHeight;
    Config::platform = Config::PLATFORM_DESKTOP;
  }
  if (width > 0 && height > 0) {
    Config::nativeWidth = Config::pixelWidth = width;
    Config::nativeHeight = Config::pixelHeight = height;
  }
  // Only the pixel size is lowered here; the native size stays 1920x1080. The test comes after the
  // override above, so a size passed by the caller is subject to it too.
  if (Config::nativeWidth == 1920 && Config::nativeHeight == 1080 && device.screenDPI > 400) {
    Config::pixelWidth = 1334;
    Config::pixelHeight = 750;
  }
  // 2048x1536 at 264 dpi gives retina 2; 1536 / 2 = 768 is above 500, so scale is 1, the divisor 2
  // and the stage 1024x768, with graphics scale 2 and retina graphics on. 1334x750 at 326 dpi
  // gives 375, so scale is 0.5, the divisor 1 and the stage 1334x750, with graphics scale 1 and
  // retina graphics off.
  Config::retinaFactor = device.screenDPI > RETINA_DPI ? 2 : 1;
  Config::scaleFactor = Config::pixelHeight / Config::retinaFactor > TABLET_HEIGHT ? 1 : 0.5;
  double divisor = Config::retinaFactor * Config::scaleFactor;
  Config::stageWidth = static_cast<int>(Config::pixelWidth / divisor);
  Config::stageHeight = static_cast<int>(Config::pixelHeight / divisor);
  Config::graphicsScale = (Config::scaleFactor == 0.5 && Config::retinaFactor == 2) ? 1 : Config::retinaFactor;
  Config::retinaGraphics = Config::scaleFactor * Config::retinaFactor == 2;
  Config::mobileHeight = Config::stageHeight <= 560;
  rt::tracef("[ScreenSetup] ", Config::platform, " native ", Config::nativeWidth, "x", Config::nativeHeight,
             " pixel ", Config::pixelWidth, "x", Config::pixelHeight, " stage ", Config::stageWidth, "x",
             Config::stageHeight, " scale ", Config::scaleFactor, " retina ", Config::retinaFactor,
             " graphics ", Config::graphicsScale, Config::retinaGraphics ? " @2x" : "");
}

void ScreenSetup::ieSizeFix(rt::Runtime& stage, std::function<void()> init) {
  if (stage.screenWidth() > 0 && stage.screenHeight() > 0) {
    if (init) init();
    return;
  }
  // A second call made while waiting replaces the callback but keeps the one listener.
  initCallback = std::move(init);
  if (g_resizeToken) return;
  rt::Runtime* runtime = &stage;
  g_resizeToken = stage.addEventListener("resize", [runtime](rt::NativeEvent& e) {
    if (e.width <= 0 || e.height <= 0) return;
    // The listener and the stored callback are cleared before the callback runs, so it runs once
    // even if it leads to another resize, and it may itself call ieSizeFix() again.
    runtime->removeEventListener(g_resizeToken);
    g_resizeToken = 0;
    auto fn = std::move(initCallback);
    initCallback = {};
    if (fn) fn();
  });
}

void ScreenSetup::handleDevicePropertiesParsed(rt::Runtime& stage, const std::string& productManufacturer) {
  if (lower(productManufacturer).find("amazon") == std::string::npos) return;
  if (g_orientationTimer) return;
  // Shared by all ticks of the timer. It starts empty, so a device already rotated at the first
  // tick counts as newly turned; a change to "default" is remembered but leaves stageOrientation
  // as it was.
  auto last = std::make_shared<std::string>();
  g_orientationTimer = stage.setInterval(1000, [last] {
    std::string now = deviceOrientation ? deviceOrientation() : "default";
    if (now != *last && (now == "rotatedLeft" || now == "rotatedRight")) stageOrientation = now;
    *last = now;
  });
}

void ScreenSetup::reset() {
  if (auto* r = rt::Runtime::current()) {
    if (g_resizeToken) r->removeEventListener(g_resizeToken);
    if (g_orientationTimer) r->clearTimer(g_orientationTimer);
  }
  g_resizeToken = g_orientationTimer = 0;
  initCallback = {};
  deviceOrientation = {};
  stageOrientation = "default";
}

}  // namespace vostrelka
