#pragma once
// The audience-measurement extension's script half: opens the extension and
// forwards one call, configureAndStart, with the account's client id and
// publisher secret. The secret goes to the native half and nowhere else.
#include <memory>
#include <string>

#include "platform/display/event_dispatcher.h"

namespace rt {
class ExtensionContext;
struct StatusEvent;
}  // namespace rt

namespace vostrelka {

class ComScoreController : public disp::EventDispatcher {
 public:
  static inline const std::string TEST_EVENT = "com.quorve.ane.comScore.events.test_event";
  static inline const std::string NOT_SUPPORTED = "comScore native extension is not supported on this platform.";

  // Throws std::runtime_error(NOT_SUPPORTED) when the platform has no such
  // extension.
  explicit ComScoreController(bool verbose = false);
  ~ComScoreController() override;

  void configureAndStart(const std::string& clientId, const std::string& publisherSecret);

  bool verbose = false;

 private:
  static inline const std::string EXTENSION_ID = "com.quorve.ane.comScore";
  void onStatus(const rt::StatusEvent& event);
  std::shared_ptr<rt::ExtensionContext> _extContext;
};

}  // namespace vostrelka
