/*
 * Ties a native sound's reports to the loader item's states. Reports count only while the item is
 * loading, and they may arrive before QVSound::load has returned.
 */
#include "assets/QVSoundLoader.h"

#include "ane/QVSoundExtension.h"
#include "platform/loader/loader_queue.h"

namespace vostrelka {

QVSoundLoader::QVSoundLoader(std::string urlOrRequest, val::Value vars)
    : loader::LoaderItem(std::move(urlOrRequest), std::move(vars)) {}

void QVSoundLoader::_load() {
  std::weak_ptr<loader::LoaderItem> weak = weak_from_this();
  // The callback holds a weak reference, so the sound does not keep its item alive and a late
  // report finds nothing to call.
  QVSoundPtr sound = QVSound::load(url(), [weak](QVSoundEvent& e) {
    if (auto self = std::static_pointer_cast<QVSoundLoader>(weak.lock())) self->onQVSoundCallback(e);
  });
  if (!sound) {
    // No native side: nothing will ever report back.
    failLoad(QVSoundExtension::NOT_SUPPORTED);
    return;
  }
  if (!_sound) _sound = sound;
  // An early report may already have finished the item, and INIT must not follow that.
  if (status() != loader::Status::Loading) return;  // reported during load
  loader::LoaderEvent init{loader::events::INIT, this};
  dispatch(init);
}

void QVSoundLoader::onQVSoundCallback(QVSoundEvent& e) {
  if (status() != loader::Status::Loading) return;
  if (e.sound && _sound && e.sound != _sound) return;  // another sound's report
  if (!_sound) _sound = e.sound;  // reported before load() returned
  if (e.type == QVSoundEvent::LOAD_COMPLETE)
    completeLoad();
  else if (e.type == QVSoundEvent::LOAD_FAILED || e.type == QVSoundEvent::ERROR)
    failLoad(e.type);
}

void QVSoundLoader::_dump(int scrubLevel, loader::Status newStatus, bool /*suppressEvents*/) {
  if (_sound) {
    // The handle leaves the member before unload(), so sound() is already null during that call.
    QVSoundPtr s = std::move(_sound);
    _sound.reset();
    s->unload();
  }
  loader::LoaderItem::_dump(scrubLevel, newStatus, false);
}

}  // namespace vostrelka
