#pragma once
// The native side of the sound extension. This build has none: every call
// of QVSound writes "QVSoundExtension not supported on this platform." and
// does nothing. A backend can be installed (tests simulate a device with
// one); it then receives the calls.
#include <functional>
#include <memory>
#include <string>

#include "ane/QVSoundEvent.h"

namespace vostrelka {

class QVSound;

class QVSoundExtension {
 public:
  using Callback = std::function<void(QVSoundEvent&)>;

  static inline const std::string NOT_SUPPORTED = "QVSoundExtension not supported on this platform.";

  // What a native side implements.
  struct Backend {
    virtual ~Backend() = default;
    // Starts loading `filepath` into `sound`; reports later through `callback`.
    virtual void load(const std::shared_ptr<QVSound>& sound, const std::string& filepath, Callback callback) = 0;
    virtual void play(QVSound& sound, double volumeLeft, double volumeRight, int priority, int loop,
                      double rate) = 0;
    virtual void unload(QVSound& sound) = 0;
  };

  // The installed native side, or null (this build).
  static Backend* backend();
  // Installs a native side (null removes it).
  static void setBackend(std::shared_ptr<Backend> backend);
  static bool isSupported() { return backend() != nullptr; }
};

}  // namespace vostrelka
