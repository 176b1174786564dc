/*
 * Latches a one-time ending notice: the first notify() dispatches to the registered listeners, and
 * one added after it returns is never called.
 */
#include "platform/runtime/app_ending.h"

#include <utility>

#include "platform/runtime/trace.h"

namespace rt {

namespace {
constexpr std::string_view kType = "exiting";
}

Token AppEnding::addListener(std::function<void(AppEndingEvent&)> fn) {
  return listeners_.add(std::string(kType), std::move(fn));
}

void AppEnding::removeListener(Token token) { listeners_.remove(token); }

void AppEnding::notify(std::string_view why) {
  if (sent_) return;
  sent_ = true;  // first: a listener that asks again gets nothing twice
  tracef("[Runtime] the application is ending (", why, ")");
  // Copies the text, so the event doesn't depend on the caller's buffer.
  AppEndingEvent event{std::string(why)};
  listeners_.dispatch(kType, event);
}

}  // namespace rt
