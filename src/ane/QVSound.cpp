#include "ane/QVSound.h"

#include "ane/QVSoundExtension.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {
std::shared_ptr<QVSoundExtension::Backend>& installed() {
  static std::shared_ptr<QVSoundExtension::Backend> b;
  return b;
}
}  // namespace

QVSoundExtension::Backend* QVSoundExtension::backend() { return installed().get(); }

void QVSoundExtension::setBackend(std::shared_ptr<Backend> backend) { installed() = std::move(backend); }

std::shared_ptr<QVSound> QVSound::load(const std::string& filepath, Callback callback) {
  auto backend = installed();  // a callback may replace the backend
  if (!backend) {
    rt::trace(QVSoundExtension::NOT_SUPPORTED);
    return nullptr;
  }
  auto sound = std::make_shared<QVSound>(filepath);
  sound->loaded_ = true;
  backend->load(sound, filepath, std::move(callback));
  return sound;
}

void QVSound::play(double volumeLeft, double volumeRight, int priority, int loop, double rate) {
  auto backend = installed();
  if (!backend) {
    rt::trace(QVSoundExtension::NOT_SUPPORTED);
    return;
  }
  backend->play(*this, volumeLeft, volumeRight, priority, loop, rate);
}

void QVSound::unload() {
  auto backend = installed();
  if (!backend) {
    rt::trace(QVSoundExtension::NOT_SUPPORTED);
    return;
  }
  if (!loaded_) return;
  loaded_ = false;
  backend->unload(*this);
}

}  // namespace vostrelka
