#pragma once
// STAND-IN: a recording alert extension with no native side, until the
// native-extension work lands with the real one (it keeps getInstance, show,
// addEventListener / removeEventListener by id and dispatchEvent). show()
// records the alert; tests press a button with pressButton().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ane/QVAlertEvent.h"

namespace vostrelka {

class QVAlertExtension {
 public:
  using Listener = std::function<void(QVAlertEvent&)>;
  using ListenerId = std::uint64_t;

  static std::shared_ptr<QVAlertExtension> getInstance();

  // Records the alert (title, message, button titles; the first is cancel).
  void show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons);

  ListenerId addEventListener(const std::string& type, Listener fn);
  void removeEventListener(const std::string& type, ListenerId id);
  bool hasEventListener(const std::string& type) const;
  void dispatchEvent(QVAlertEvent& event);

  struct Shown {
    std::string title, message;
    std::vector<std::string> buttons;
  };
  const std::vector<Shown>& shown() const { return shown_; }
  // Tests: dispatches ALERT_BUTTON_CLICKED with that button index.
  void pressButton(int buttonIndex);

 private:
  struct Entry {
    ListenerId id;
    std::string type;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
  std::vector<Shown> shown_;
};

}  // namespace vostrelka
