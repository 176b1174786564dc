// STAND-IN: see the header.
#include "ane/QVAlertExtension.h"

#include <algorithm>

namespace vostrelka {

std::shared_ptr<QVAlertExtension> QVAlertExtension::getInstance() {
  static std::shared_ptr<QVAlertExtension> instance = std::make_shared<QVAlertExtension>();
  return instance;
}

void QVAlertExtension::show(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons) {
  shown_.push_back({title, message, buttons});
}

QVAlertExtension::ListenerId QVAlertExtension::addEventListener(const std::string& type, Listener fn) {
  const ListenerId id = nextId_++;
  listeners_.push_back({id, type, std::move(fn)});
  return id;
}

void QVAlertExtension::removeEventListener(const std::string& type, ListenerId id) {
  std::erase_if(listeners_, [&](const Entry& e) { return e.id == id && e.type == type; });
}

bool QVAlertExtension::hasEventListener(const std::string& type) const {
  return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.type == type; });
}

void QVAlertExtension::dispatchEvent(QVAlertEvent& event) {
  // A copy: a listener may remove itself while it runs.
  const std::vector<Entry> snapshot = listeners_;
  for (const Entry& e : snapshot) {
    if (e.type != event.type) continue;
    const bool stillThere =
        std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& l) { return l.id == e.id; });
    if (stillThere) e.fn(event);
  }
}

void QVAlertExtension::pressButton(int buttonIndex) {
  QVAlertEvent e(QVAlertEvent::ALERT_BUTTON_CLICKED);
  e.buttonIndex = buttonIndex;
  dispatchEvent(e);
}

}  // namespace vostrelka
