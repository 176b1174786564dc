#pragma once
// Debug trace lines. They go to standard error unless silenced; tests can
// install a sink to capture them.
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Writes one trace line (a newline is added).
void trace(std::string_view line);

// Builds a line from any streamable pieces: rt::tracef("[Assets] load ", name).
template <typename... Args>
void tracef(const Args&... args);

// Silences the default output (the --quiet option).
void setTraceQuiet(bool quiet);
bool traceQuiet();

// Replaces the output with a sink; an empty function restores standard error.
using TraceSink = std::function<void(std::string_view)>;
void setTraceSink(TraceSink sink);

}  // namespace rt

#include <sstream>
template <typename... Args>
void rt::tracef(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  trace(out.str());
}
