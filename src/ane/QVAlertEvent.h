#pragma once
// STAND-IN: the alert extension's event, until the native-extension work
// lands with the real one (it keeps these members).
#include <string>

namespace vostrelka {

class QVAlertEvent {
 public:
  static inline const std::string ALERT_BUTTON_CLICKED = "com.quorve.ane.QVAlertExtensiont.button_clicked";
  static inline const std::string ALERT_ERROR = "com.quorve.ane.QVAlertExtensiont.alert_error";
  static constexpr int ALERT_BUTTON_CANCEL = 0;

  explicit QVAlertEvent(std::string type) : type(std::move(type)) {}

  std::string type;
  // ALERT_BUTTON_CLICKED: the pressed button (0 the cancel button, then 1, 2,
  // ... for the further titles in order).
  int buttonIndex = 0;
  // ALERT_ERROR: the error text.
  std::string errorMessage;
};

}  // namespace vostrelka
