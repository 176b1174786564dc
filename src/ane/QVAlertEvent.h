#pragma once
// The alert extension's event: which button dismissed the alert, or an error.
#include <string>

#include "platform/display/event.h"

namespace vostrelka {

class QVAlertEvent : public disp::Event {
 public:
  // Spelled "QVAlertExtensiont" in both halves: these are also the native
  // status codes.
  static inline const std::string ALERT_BUTTON_CLICKED = "com.quorve.ane.QVAlertExtensiont.button_clicked";
  static inline const std::string ALERT_ERROR = "com.quorve.ane.QVAlertExtensiont.alert_error";
  static constexpr int ALERT_BUTTON_CANCEL = 0;

  explicit QVAlertEvent(std::string type, bool bubbles = false) : disp::Event(std::move(type), bubbles) {}

  // ALERT_BUTTON_CLICKED: the pressed button (0 the cancel button, then 1, 2,
  // ... for the further titles in order); 0 otherwise.
  int buttonIndex = 0;
  // ALERT_ERROR: the error text; empty otherwise.
  std::string errorMessage;
};

}  // namespace vostrelka
