#include "native/LocalyticsSession.h"

#include "platform/runtime/trace.h"

namespace vostrelka::native {

LocalyticsSession& LocalyticsSession::sharedLocalyticsSession() {
  static LocalyticsSession session;
  return session;
}

void LocalyticsSession::startSession(const std::string& appKey) {
  calls_.push_back("startSession");
  // What a maintainer may see: that the session runs, not its key.
  rt::tracef("[LocalyticsSession] startSession (application key ", appKey.empty() ? "not set" : "set", ")");
  appKey_ = appKey;
  started_ = true;
  open_ = true;
}

void LocalyticsSession::tagEvent(const std::string& name) {
  calls_.push_back("tagEvent");
  rt::tracef("[LocalyticsSession] tagEvent \"", name, "\"");
  events_.push_back({name, false, {}});
}

void LocalyticsSession::tagEvent(const std::string& name, const Attributes& attributes) {
  calls_.push_back("tagEvent");
  std::string text;
  for (const auto& [k, v] : attributes) text += (text.empty() ? "" : ", ") + k + "=" + v;
  rt::tracef("[LocalyticsSession] tagEvent \"", name, "\" {", text, "}");
  events_.push_back({name, true, attributes});
}

void LocalyticsSession::tagScreen(const std::string& name) {
  calls_.push_back("tagScreen");
  screens_.push_back(name);
}

void LocalyticsSession::resume() {
  calls_.push_back("resume");
  rt::trace("[LocalyticsSession] resume");
  open_ = true;
}

void LocalyticsSession::close() {
  calls_.push_back("close");
  rt::trace("[LocalyticsSession] close");
  open_ = false;
}

void LocalyticsSession::upload() {
  calls_.push_back("upload");
  rt::trace("[LocalyticsSession] upload");
}

void LocalyticsSession::reset() { *this = LocalyticsSession(); }

}  // namespace vostrelka::native
