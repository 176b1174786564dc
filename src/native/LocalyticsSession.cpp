/*
 * Models an analytics session in memory: calls are logged by name, tags are stored, and flags
 * follow start, resume and close. The lists grow through record(), which bounds them for long
 * runs; nothing here sends data.
 */
#include "native/LocalyticsSession.h"

#include <cstddef>
#include <utility>

#include "platform/runtime/trace.h"

namespace vostrelka::native {

namespace {

// Appends, then forgets the oldest records once there are twice kKept
// (amortised: one erase per kKept records).
template <typename T, typename V>
void record(std::vector<T>& list, V&& value) {
  // Between cuts the list holds more than kKept records, so a reader can rely on the newest kKept
  // but not on an exact length.
  list.push_back(std::forward<V>(value));
  if (list.size() >= 2 * LocalyticsSession::kKept)
    list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(LocalyticsSession::kKept));
}

}  // namespace

LocalyticsSession& LocalyticsSession::sharedLocalyticsSession() {
  static LocalyticsSession session;
  return session;
}

void LocalyticsSession::startSession(const std::string& appKey) {
  record(calls_, "startSession");
  // What a maintainer may see: that the session runs, not its key.
  rt::tracef("[LocalyticsSession] startSession (application key ", appKey.empty() ? "not set" : "set", ")");
  appKey_ = appKey;
  started_ = true;
  open_ = true;
}

void LocalyticsSession::tagEvent(const std::string& name) {
  record(calls_, "tagEvent");
  rt::tracef("[LocalyticsSession] tagEvent \"", name, "\"");
  record(events_, Tag{name, false, {}});
}

void LocalyticsSession::tagEvent(const std::string& name, const Attributes& attributes) {
  record(calls_, "tagEvent");
  std::string text;
  for (const auto& [k, v] : attributes) text += (text.empty() ? "" : ", ") + k + "=" + v;
  rt::tracef("[LocalyticsSession] tagEvent \"", name, "\" {", text, "}");
  // The true flag keeps an event with an empty attribute list apart from a plain one.
  record(events_, Tag{name, true, attributes});
}

void LocalyticsSession::tagScreen(const std::string& name) {
  record(calls_, "tagScreen");
  record(screens_, name);
}

void LocalyticsSession::resume() {
  record(calls_, "resume");
  rt::trace("[LocalyticsSession] resume");
  open_ = true;
}

void LocalyticsSession::close() {
  record(calls_, "close");
  rt::trace("[LocalyticsSession] close");
  open_ = false;
}

// Only logged and traced: stored events and screens stay, and the open state does not change.
void LocalyticsSession::upload() {
  record(calls_, "upload");
  rt::trace("[LocalyticsSession] upload");
}

// Assigns in place, so references to the shared session stay valid.
void LocalyticsSession::reset() { *this = LocalyticsSession(); }

}  // namespace vostrelka::native
