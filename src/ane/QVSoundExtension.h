#pragma once
// The sound extension ("com.quorve.ane.QVSoundExtension"): a native sound
// player reached through the runtime's extension host. No native half is
// registered in this build, so it answers with its fallback everywhere:
// every operation traces "QVSoundExtension not supported on this platform."
// and does nothing, every getter answers a neutral value, no event comes.
//
// A native half, where a device has one, registers these functions:
//   "load"(filepath) -> sound id (an int above 0); the outcome comes later as
//     the status event LOAD_COMPLETE or "...load_failed" (any QVSoundEvent
//     type) with the sound id in decimal as its level;
//   "play"(id, volumeLeft, volumeRight, priority, loop, rate), "stop"(id),
//   "pause"(id), "resume"(id), "unload"(id);
//   "get"(id, setting) -> number and "set"(id, setting, value) for the
//     settings QVSound::VOLUME_LEFT ... RATE; "canPlay"(id), "canSet"(id).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ane/QVSoundEvent.h"
#include "platform/display/event_dispatcher.h"
#include "platform/value/value.h"

namespace rt {
class ExtensionContext;
struct StatusEvent;
}  // namespace rt

namespace vostrelka {

class QVSound;

class QVSoundExtension : public disp::EventDispatcher {
 public:
  using Callback = std::function<void(QVSoundEvent&)>;
  static inline const std::string ERROR_MESSAGE = "QVSoundExtension not supported on this platform.";
  static inline const std::string NOT_SUPPORTED = ERROR_MESSAGE;

  // The extension with its context; null (with the trace) without a native half.
  static std::shared_ptr<QVSoundExtension> sharedInstance();
  bool isSupported() const;
  std::shared_ptr<rt::ExtensionContext> extensionContext() const;
  void destroy();

  QVSoundExtension();
  ~QVSoundExtension() override;

  // QVSound's way in: the live extension or null, without a trace.
  static std::shared_ptr<QVSoundExtension> live();
  // Calls a native function; undefined (with a trace line) when it fails.
  val::Value call(const std::string& name, const std::vector<val::Value>& args);
  // Routes the status events of sound `id` to `sound` and `callback`.
  void watch(int id, const std::shared_ptr<QVSound>& sound, Callback callback);
  void forget(int id);
  // Drops the singleton (tests).
  static void resetForTests();

 private:
  static inline const std::string EXTENSION_ID = "com.quorve.ane.QVSoundExtension";
  void initializeExtensionContext();
  void onStatus(const rt::StatusEvent& event);
  struct Watched {
    std::weak_ptr<QVSound> sound;
    Callback callback;
  };
  std::map<int, Watched> watched_;
  std::shared_ptr<rt::ExtensionContext> context_;
};

}  // namespace vostrelka
