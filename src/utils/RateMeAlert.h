#pragma once
// The hook for a rate-the-game prompt. show() opens nothing; the button
// handler is ready for an alert whose rating button is at index 1.
#include <memory>

#include "ane/QVAlertExtension.h"

namespace vostrelka {

class RateMeAlert {
 public:
  // Shows no prompt and registers nothing.
  static void show();
  // Button 1 stores the setting "gameRated" and opens this game's page of the
  // store in Config::store (an http or https address from the "apps" data
  // only); every button then removes the handler from _alert and closes.
  static void onAlertButtonClicked(QVAlertEvent& e);

  static std::shared_ptr<QVAlertExtension> _alert;
  static bool _alertOpen;
  // The registration of onAlertButtonClicked on _alert (0 for none).
  static QVAlertExtension::ListenerId _listenerId;

  // Whether an address may be handed to the browser: http or https only,
  // without control characters.
  static bool isWebAddress(const std::string& url);
};

}  // namespace vostrelka
