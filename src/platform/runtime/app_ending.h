#pragma once
// The notice that the application is ending: sent once, when the frame loop
// ends for any reason (the window closed, a quit, the back key's leaving,
// SIGTERM or SIGINT, --frames reached) or when a host that steps the frames
// itself ends the game, and always before anything is torn down. Observers
// that must finish something while the program is still whole (closing an
// analytics session) listen here; at teardown it is too late.
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/listener_list.h"

namespace rt {

struct AppEndingEvent {
  std::string why;  // for the trace line: "quit", "--frames reached", ...
};

class AppEnding {
 public:
  // Called once with the notice, in the order added.
  Token addListener(std::function<void(AppEndingEvent&)> fn);
  void removeListener(Token token);
  // Sends the notice with one trace line; a second call does nothing.
  void notify(std::string_view why);
  bool sent() const { return sent_; }

 private:
  ListenerList<AppEndingEvent> listeners_;
  bool sent_ = false;
};

}  // namespace rt
