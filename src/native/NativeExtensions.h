#pragma once
// The native halves this build carries, registered on the runtime's
// extension host for its device: analytics, audience measurement and the
// alert on iOS and Android devices; none on a desktop, which has no such
// extensions. The sound extension has no native half here: it answers with
// its fallback everywhere.
namespace rt {
class Runtime;
}

namespace vostrelka::native {

void registerDeviceExtensions(rt::Runtime& runtime);
// Forgets what the local stand-in services recorded (tests).
void resetStandInServices();

}  // namespace vostrelka::native
