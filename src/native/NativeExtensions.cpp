#include "native/NativeExtensions.h"

#include "native/ANE_Localytics.h"
#include "native/CSComScore.h"
#include "native/LocalyticsSession.h"
#include "native/QVAlertNative.h"
#include "native/comScore_extension.h"
#include "platform/runtime/runtime.h"

namespace vostrelka::native {

void registerDeviceExtensions(rt::Runtime& runtime) {
  const rt::DeviceProfile& device = runtime.device();
  if (!device.isIOS() && !device.isAndroid()) return;
  registerLocalytics(runtime);
  registerComScore(runtime);
  registerQVAlert(runtime);
}

void resetStandInServices() {
  LocalyticsSession::sharedLocalyticsSession().reset();
  CSComScore::reset();
  resetQVAlert();
}

}  // namespace vostrelka::native
