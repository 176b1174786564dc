/*
 * Shows native alerts and turns the native status reports into QVAlertEvent objects for script
 * listeners. The singleton opens its context in the constructor; show sends the title, message and
 * button titles through it. The answer arrives later at onStatus, which picks the event type by
 * the status code and reads the level as either an error text or a button index.
 */
#include "ane/QVAlertExtension.h"

#include <cctype>

#include "platform/runtime/native_extensions.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

std::shared_ptr<QVAlertExtension> QVAlertExtension::_instance;

namespace {

// parseInt then int(): leading white space, a sign, decimal digits; no
// number gives 0, and a large one wraps as a 32-bit integer does.
int parseIntOrZero(const std::string& text) {
  // Traced with " -7x": the space is skipped, the sign becomes -1, the digit loop stops at x with
  // v at 7, and the result is -7. A lone "-" has no digits and gives 0.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  double sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
  // Summed as a double because a long run of digits would overflow an int, which is undefined
  // behaviour; toInt does the narrowing at the end.
  double v = 0;
  bool digits = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    digits = true;
  }
  return digits ? val::Value(sign * v).toInt() : 0;
}

}  // namespace

QVAlertExtension::QVAlertExtension() { initialize(); }

QVAlertExtension::~QVAlertExtension() {
  // The handler set in initialize captures this, so it must be cleared before the object goes.
  if (_extensionContext) _extensionContext->setStatusHandler({});
}

std::shared_ptr<QVAlertExtension> QVAlertExtension::getInstance() {
  if (!_instance) {
    // The instance is kept even without a context, so the line below is traced once per instance
    // and later callers share an object whose show does nothing.
    _instance = std::make_shared<QVAlertExtension>();
    if (!_instance->context()) {
      _instance->destroy();
      rt::trace("ANE Extension extension is not supported for this platform.");
    }
  }
  return _instance;
}

bool QVAlertExtension::isSupported() { return getInstance()->context() != nullptr; }

bool QVAlertExtension::isIOS() {
  rt::Runtime* runtime = rt::Runtime::current();
  return runtime && runtime->device().isIOS();
}

bool QVAlertExtension::isAndroid() {
  rt::Runtime* runtime = rt::Runtime::current();
  return runtime && runtime->device().isAndroid();
}

void QVAlertExtension::initialize() {
  if (_extensionContext) return;
  _extensionContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, "");
  if (_extensionContext) _extensionContext->setStatusHandler([this](const rt::StatusEvent& e) { onStatus(e); });
  else rt::trace("ANE Extension Failed to initialize.");
}

void QVAlertExtension::show(const std::string& title, const std::string& message, const val::Value& buttons) {
  // A null or undefined list becomes an empty array, so the native function still gets three
  // arguments.
  const val::Value titles = buttons.isNullish() ? val::Value::array() : buttons;
  if (!_extensionContext || _extensionContext->disposed()) return;
  try {
    _extensionContext->call("show", {val::Value(title), val::Value(message), titles});
  } catch (const rt::ExtensionError& e) {
    rt::tracef("Erroring calling function: show -- ", e.what());
  }
}

void QVAlertExtension::show(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons) {
  val::Value titles = val::Value::array();
  for (const auto& b : buttons) titles.push(val::Value(b));
  show(title, message, titles);
}

// The singleton itself stays, and initialize runs only in the constructor, so isSupported answers
// false from here until the singleton is replaced.
void QVAlertExtension::destroy() {
  if (!_extensionContext) return;
  _extensionContext->dispose();
  _extensionContext.reset();
}

QVAlertExtension::ListenerId QVAlertExtension::addEventListener(const std::string& type,
                                                                std::function<void(QVAlertEvent&)> fn) {
  // The wrapper passes on only events that really are QVAlertEvent; a plain event dispatched under
  // the same type is skipped.
  return disp::EventDispatcher::addEventListener(type, [fn = std::move(fn)](disp::Event& e) {
    if (auto* alert = dynamic_cast<QVAlertEvent*>(&e)) fn(*alert);
  });
}

// Status codes other than these two are ignored without a trace.
void QVAlertExtension::onStatus(const rt::StatusEvent& event) {
  if (event.code == QVAlertEvent::ALERT_ERROR) {
    rt::trace("ALERT_ERROR: " + event.level);
    QVAlertEvent e(QVAlertEvent::ALERT_ERROR);
    e.errorMessage = event.level;
    dispatchEvent(e);
  } else if (event.code == QVAlertEvent::ALERT_BUTTON_CLICKED) {
    QVAlertEvent e(QVAlertEvent::ALERT_BUTTON_CLICKED);
    e.buttonIndex = parseIntOrZero(event.level);
    dispatchEvent(e);
  }
}

void QVAlertExtension::resetForTests() {
  // Destroying first closes the context even if someone else still holds the old instance.
  if (_instance) _instance->destroy();
  _instance.reset();
}

}  // namespace vostrelka
