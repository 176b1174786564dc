#pragma once
// The alert extension's script half: a native system alert with a title, a
// message and buttons (the first is the cancel button, index 0); the button
// that dismissed it comes back later as a QVAlertEvent. Without the native
// half (no context) show does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ane/QVAlertEvent.h"
#include "platform/display/event_dispatcher.h"
#include "platform/value/value.h"

namespace rt {
class ExtensionContext;
struct StatusEvent;
}  // namespace rt

namespace vostrelka {

class QVAlertExtension : public disp::EventDispatcher {
 public:
  using ListenerId = disp::ListenerId;

  // The singleton, made on first use (with a context when the platform has
  // the extension).
  static std::shared_ptr<QVAlertExtension> getInstance();
  // Whether the singleton has a native context.
  static bool isSupported();
  static bool isIOS();
  static bool isAndroid();

  // Opens an alert; `buttons` is an array of titles (entries that are not
  // texts are left out natively). Errors of the call are traced.
  void show(const std::string& title, const std::string& message, const val::Value& buttons);
  void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons);
  // Disposes the context for good: later shows do nothing.
  void destroy();
  const std::shared_ptr<rt::ExtensionContext>& context() const { return _extensionContext; }

  using disp::EventDispatcher::addEventListener;
  ListenerId addEventListener(const std::string& type, std::function<void(QVAlertEvent&)> fn);

  QVAlertExtension();
  ~QVAlertExtension() override;

  // Drops the singleton (tests; the next getInstance makes a new one).
  static void resetForTests();

 private:
  static inline const std::string EXTENSION_ID = "com.quorve.ane.QVAlertExtension";
  static std::shared_ptr<QVAlertExtension> _instance;
  void initialize();
  void onStatus(const rt::StatusEvent& event);
  std::shared_ptr<rt::ExtensionContext> _extensionContext;
};

}  // namespace vostrelka
