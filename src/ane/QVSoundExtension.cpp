/*
 * Owns the native sound context and the table that links sound ids to their callbacks. live() is
 * the usual way in: it drops an instance whose context is gone, makes a new one when the native
 * half is registered, and returns null otherwise. Sounds send commands through call, and native
 * reports return through onStatus, which finds the watched sound by id and runs its callback.
 */
#include "ane/QVSoundExtension.h"

#include "ane/QVSound.h"
#include "platform/runtime/native_extensions.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

std::shared_ptr<QVSoundExtension>& instance() {
  static std::shared_ptr<QVSoundExtension> i;
  return i;
}

bool nativeHalfRegistered() {
  rt::Runtime* runtime = rt::Runtime::current();
  return runtime && runtime->extensions().isRegistered("com.quorve.ane.QVSoundExtension");
}

}  // namespace

QVSoundExtension::QVSoundExtension() { initializeExtensionContext(); }

QVSoundExtension::~QVSoundExtension() {
  if (context_) context_->setStatusHandler({});
}

void QVSoundExtension::initializeExtensionContext() {
  if (!nativeHalfRegistered()) {
    rt::trace(ERROR_MESSAGE);
    return;
  }
  context_ = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, "");
  if (context_) context_->setStatusHandler([this](const rt::StatusEvent& e) { onStatus(e); });
}

std::shared_ptr<QVSoundExtension> QVSoundExtension::live() {
  auto& i = instance();
  // A context of an earlier runtime is gone with it.
  if (i && !i->isSupported()) i.reset();
  // Checking registration first keeps live() silent, since the constructor would trace the
  // unsupported message.
  if (!i && nativeHalfRegistered()) i = std::make_shared<QVSoundExtension>();
  return i && i->isSupported() ? i : nullptr;
}

std::shared_ptr<QVSoundExtension> QVSoundExtension::sharedInstance() {
  auto i = live();
  if (!i) rt::trace(ERROR_MESSAGE);
  return i;
}

bool QVSoundExtension::isSupported() const { return context_ && !context_->disposed(); }

std::shared_ptr<rt::ExtensionContext> QVSoundExtension::extensionContext() const {
  if (!context_) rt::trace(ERROR_MESSAGE);
  return context_;
}

// Callbacks still waiting are dropped with the table. If this is the shared instance, the next
// live() replaces it.
void QVSoundExtension::destroy() {
  if (!context_) {
    rt::trace(ERROR_MESSAGE);
    return;
  }
  context_->dispose();
  context_.reset();
  watched_.clear();
}

// A missing context and a failed call both give a default Value, so callers must check the
// result's type.
val::Value QVSoundExtension::call(const std::string& name, const std::vector<val::Value>& args) {
  if (!isSupported()) return val::Value();
  try {
    return context_->call(name, args);
  } catch (const rt::ExtensionError& e) {
    rt::tracef("[QVSoundExtension] ", e.what());
    return val::Value();
  }
}

void QVSoundExtension::watch(int id, const std::shared_ptr<QVSound>& sound, Callback callback) {
  // Watching an id again replaces its earlier entry.
  watched_[id] = Watched{sound, std::move(callback)};
}

void QVSoundExtension::forget(int id) { watched_.erase(id); }

void QVSoundExtension::onStatus(const rt::StatusEvent& event) {
  // The level names the sound; anything else is not ours to read.
  int id = 0;
  for (char c : event.level) {
    // "42" goes 0, 4, 42, while "4x" falls back to 0, an id load does not register. The limit is
    // tested before multiplying, so the largest result is 1000000009, which fits a 32-bit int.
    if (c < '0' || c > '9' || id > 100000000) {
      id = 0;
      break;
    }
    id = id * 10 + (c - '0');
  }
  auto it = watched_.find(id);
  if (it == watched_.end()) return;
  Callback callback = it->second.callback;  // the callback may unload the sound
  // The table holds the sound weakly; lock keeps it alive while the callback runs, or gives null
  // if it is already gone.
  QVSoundEvent e(event.code, it->second.sound.lock());
  if (callback) callback(e);
}

void QVSoundExtension::resetForTests() { instance().reset(); }

}  // namespace vostrelka
