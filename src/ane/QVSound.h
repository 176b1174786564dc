#pragma once
// A sound loaded through the native sound extension (Android). Without the
// extension's native side every call writes "QVSoundExtension not supported
// on this platform.": load returns nothing and never calls back.
#include <functional>
#include <memory>
#include <string>

#include "ane/QVSoundEvent.h"

namespace vostrelka {

class QVSound : public std::enable_shared_from_this<QVSound> {
 public:
  using Callback = std::function<void(QVSoundEvent&)>;

  // Asks the extension to load the file; its outcome arrives at `callback`.
  // Null without the extension.
  static std::shared_ptr<QVSound> load(const std::string& filepath, Callback callback = nullptr);

  void play(double volumeLeft = 1.0, double volumeRight = 1.0, int priority = 0, int loop = 0, double rate = 1.0);
  void unload();

  const std::string& filepath() const { return filepath_; }
  bool loaded() const { return loaded_; }  // between load and unload

  explicit QVSound(std::string filepath) : filepath_(std::move(filepath)) {}

 private:
  std::string filepath_;
  bool loaded_ = false;
};

using QVSoundPtr = std::shared_ptr<QVSound>;

}  // namespace vostrelka
