#include "ane/ComScoreController.h"

#include <stdexcept>

#include "platform/runtime/native_extensions.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

ComScoreController::ComScoreController(bool verbose) : verbose(verbose) {
  _extContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID, "");
  if (!_extContext) throw std::runtime_error(NOT_SUPPORTED);
  rt::trace("ComScoreController:: Successfully initialized for this platform.");
  _extContext->setStatusHandler([this](const rt::StatusEvent& e) { onStatus(e); });
}

ComScoreController::~ComScoreController() {
  // The context stays open for the process, but it must not call back into
  // a controller that is gone.
  if (_extContext) _extContext->setStatusHandler({});
}

void ComScoreController::configureAndStart(const std::string& clientId, const std::string& publisherSecret) {
  if (!_extContext) return;
  if (verbose) rt::trace("ComScoreController :: configureAndStart :: Client Id = " + clientId);
  try {
    _extContext->call("configureAndStart", {val::Value(clientId), val::Value(publisherSecret)});
  } catch (const rt::ExtensionError& e) {
    // The message names the function, never an argument.
    rt::tracef("[ComScoreController] ", e.what());
  }
}

void ComScoreController::onStatus(const rt::StatusEvent& event) {
  if (!_extContext) return;
  if (verbose)
    rt::trace("ComScoreController :: Received status event :: code = " + event.code + ", level = " + event.level);
  dispatchEventWith(TEST_EVENT);
}

}  // namespace vostrelka
