/*
 * Plays and controls one native sound, known to the native side by a positive id. load obtains
 * that id, creates the object and registers it with the extension, which later routes status
 * events to the callback. Other operations look up the live extension afresh each time, so a sound
 * does not keep the extension alive. Commands pass through reach, which traces when they cannot
 * run, while getters check silently.
 */
#include "ane/QVSound.h"

#include "ane/QVSoundExtension.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {
void notSupported() { rt::trace(QVSoundExtension::ERROR_MESSAGE); }
}  // namespace

QVSound::QVSound(std::string filepath, int soundId) : filepath_(std::move(filepath)), soundId_(soundId) {
  if (!QVSoundExtension::live()) notSupported();
}

std::shared_ptr<QVSound> QVSound::load(const std::string& filepath, Callback callback) {
  auto extension = QVSoundExtension::live();
  if (!extension) {
    notSupported();
    return nullptr;
  }
  const val::Value id = extension->call("load", {val::Value(filepath)});
  // Ids below 1 are refused because 0 marks a sound with no native counterpart, and the other
  // methods test for a positive id.
  if (!id.isNumber() || id.toInt() <= 0) {
    rt::tracef("[QVSound] the native side did not take '", filepath, "'");
    return nullptr;
  }
  auto sound = std::make_shared<QVSound>(filepath, id.toInt());
  sound->loaded_ = true;
  // The extension needs this entry to match a later status to the sound; without it the callback
  // would not run.
  extension->watch(sound->soundId_, sound, std::move(callback));
  return sound;
}

// Must come before a command uses live(), which can return null. An id of 0 traces the same line
// as an absent extension.
bool QVSound::reach(const char*) const {
  if (QVSoundExtension::live() && soundId_ > 0) return true;
  notSupported();
  return false;
}

void QVSound::play(double volumeLeft, double volumeRight, int priority, int loop, double rate) {
  if (!reach("play")) return;
  QVSoundExtension::live()->call("play", {val::Value(soundId_), val::Value(volumeLeft), val::Value(volumeRight),
                                          val::Value(priority), val::Value(loop), val::Value(rate)});
}

void QVSound::simple(const char* name) {
  if (!reach(name)) return;
  QVSoundExtension::live()->call(name, {val::Value(soundId_)});
}

void QVSound::stop() { simple("stop"); }
void QVSound::pause() { simple("pause"); }
void QVSound::resume() { simple("resume"); }

void QVSound::unload() {
  if (!reach("unload")) return;
  // A second unload, or one on a sound not made by load, stops here, so the native unload is not
  // sent twice for one load.
  if (!loaded_) return;
  loaded_ = false;
  auto extension = QVSoundExtension::live();
  extension->call("unload", {val::Value(soundId_)});
  // Once forgotten, late status events for this id find no entry and are dropped.
  extension->forget(soundId_);
}

// Getters answer neutral values without a trace when there is no native half.
double QVSound::get(int setting) const {
  auto extension = QVSoundExtension::live();
  if (!extension || soundId_ <= 0) return 0;
  // A result that is not a number, as can happen when the call fails, reads as 0.
  return extension->call("get", {val::Value(soundId_), val::Value(setting)}).numberOr(0);
}

void QVSound::set(int setting, double value) {
  if (!reach("set")) return;
  QVSoundExtension::live()->call("set", {val::Value(soundId_), val::Value(setting), val::Value(value)});
}

bool QVSound::canPlay() const {
  auto extension = QVSoundExtension::live();
  return extension && soundId_ > 0 && extension->call("canPlay", {val::Value(soundId_)}).toBoolean();
}

bool QVSound::canSet() const {
  auto extension = QVSoundExtension::live();
  return extension && soundId_ > 0 && extension->call("canSet", {val::Value(soundId_)}).toBoolean();
}

// The native value comes back as a double and the cast cuts off the fraction, so 1.5 reads as 1;
// loop and priority do the same.
int QVSound::rate() const { return static_cast<int>(get(RATE)); }
void QVSound::setRate(int value) { set(RATE, value); }
int QVSound::loop() const { return static_cast<int>(get(LOOP)); }
void QVSound::setLoop(int value) { set(LOOP, value); }
int QVSound::priority() const { return static_cast<int>(get(PRIORITY)); }
void QVSound::setPriority(int value) { set(PRIORITY, value); }
double QVSound::volumeRight() const { return get(VOLUME_RIGHT); }
void QVSound::setVolumeRight(double value) { set(VOLUME_RIGHT, value); }
double QVSound::volumeLeft() const { return get(VOLUME_LEFT); }
void QVSound::setVolumeLeft(double value) { set(VOLUME_LEFT, value); }

}  // namespace vostrelka
