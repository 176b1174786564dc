#pragma once
// One sound of the native sound extension (QVSoundExtension.h): load it by
// path, then play it with separate left and right volumes, a priority, a
// loop count and a rate. Without the extension every operation traces
// "QVSoundExtension not supported on this platform.", load returns null and
// never calls back, and the getters answer false, 0 or 0.0 without a trace.
#include <functional>
#include <memory>
#include <string>

#include "ane/QVSoundEvent.h"

namespace vostrelka {

class QVSound : public std::enable_shared_from_this<QVSound> {
 public:
  using Callback = std::function<void(QVSoundEvent&)>;

  // The settings of a sound, as the native half numbers them.
  static constexpr int VOLUME_LEFT = 0;
  static constexpr int VOLUME_RIGHT = 1;
  static constexpr int PRIORITY = 2;
  static constexpr int LOOP = 3;
  static constexpr int RATE = 4;

  // Asks the extension to load the file; its outcome arrives at `callback`
  // on a later frame. Null without the extension.
  static std::shared_ptr<QVSound> load(const std::string& filepath, Callback callback = nullptr);

  void play(double volumeLeft = 1.0, double volumeRight = 1.0, int priority = 0, int loop = 0, double rate = 1.0);
  void stop();
  void pause();
  void resume();
  void unload();

  bool canPlay() const;
  bool canSet() const;
  int rate() const;
  void setRate(int value);
  int loop() const;
  void setLoop(int value);
  int priority() const;
  void setPriority(int value);
  double volumeRight() const;
  void setVolumeRight(double value);
  double volumeLeft() const;
  void setVolumeLeft(double value);

  const std::string& filepath() const { return filepath_; }
  bool loaded() const { return loaded_; }  // between load and unload

  // A sound of the extension's sound id (load makes them); a sound made
  // without one (id 0) has only the fallback.
  explicit QVSound(std::string filepath, int soundId = 0);

 private:
  // The live extension for a call, or null after tracing the fallback line.
  bool reach(const char* what) const;
  double get(int setting) const;
  void set(int setting, double value);
  void simple(const char* name);
  std::string filepath_;
  int soundId_ = 0;
  bool loaded_ = false;
};

using QVSoundPtr = std::shared_ptr<QVSound>;

}  // namespace vostrelka
