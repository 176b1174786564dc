#pragma once
// A loader item that loads one sound through the native sound extension.
// Its content is the native sound handle. It completes when the extension
// reports "load_complete" and fails on "load_failed" or "error"; without
// the extension (this build) it fails at once, so its queue never waits.
#include <string>

#include "ane/QVSound.h"
#include "platform/loader/loader_item.h"

namespace vostrelka {

class QVSoundLoader : public loader::LoaderItem {
 public:
  QVSoundLoader(std::string urlOrRequest, val::Value vars = val::Value::object());
  static std::shared_ptr<QVSoundLoader> create(std::string url, val::Value vars = val::Value::object()) {
    return std::make_shared<QVSoundLoader>(std::move(url), std::move(vars));
  }

  std::string itemType() const override { return "QVSoundLoader"; }
  // The native sound handle (the item's content); null before loading,
  // without the extension and after dispose.
  const QVSoundPtr& sound() const { return _sound; }

  void onQVSoundCallback(QVSoundEvent& e);

 protected:
  void _load() override;
  void _dump(int scrubLevel, loader::Status newStatus, bool suppressEvents) override;

 private:
  QVSoundPtr _sound;
};

}  // namespace vostrelka
