#pragma once
// Measures the screen and fills Config (platform, native/pixel/stage size,
// scale and retina factors, graphics scale, short-screen flag, frame rate).
#include <functional>
#include <string>

namespace rt {
class Runtime;
struct DeviceProfile;
}

namespace vostrelka {

class ScreenSetup {
 public:
  // Fills Config from the runtime's device; width and height, both above 0,
  // replace the measured size.
  static void init(rt::Runtime& stage, int width = 0, int height = 0);
  // The same rules for a device and a full-screen size (the desktop size).
  static void initFromDevice(const rt::DeviceProfile& device, int fullScreenWidth, int fullScreenHeight,
                             int width = 0, int height = 0);

  // Calls `init` once the stage reports a non-zero size: at once when it
  // already does, else on the first "resize" that does.
  static void ieSizeFix(rt::Runtime& stage, std::function<void()> init);

  // The orientation watch of Amazon devices: given the device-property
  // reader's product manufacturer, starts (for "amazon") a 1 s timer that
  // turns the stage to a new "rotatedLeft"/"rotatedRight" device orientation.
  static void handleDevicePropertiesParsed(rt::Runtime& stage, const std::string& productManufacturer);
  // The device orientation ("default" here: the runtime has no sensor) and
  // the stage orientation the watch sets.
  static inline std::function<std::string()> deviceOrientation;
  static inline std::string stageOrientation = "default";

  static void reset();

 private:
  static constexpr int TABLET_HEIGHT = 500;
  static constexpr int RETINA_DPI = 200;
  static inline std::function<void()> initCallback;
};

}  // namespace vostrelka
