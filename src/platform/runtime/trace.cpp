/*
 * Sends each trace line to the sink or, without one, to standard error unless quiet; one mutex
 * guards settings and output.
 */
#include "platform/runtime/trace.h"

#include <cstdio>
#include <mutex>

namespace rt {
namespace {
std::mutex g_mutex;
TraceSink g_sink;
bool g_quiet = false;
}  // namespace

void trace(std::string_view line) {
  std::lock_guard lock(g_mutex);
  if (g_sink) {
    // Runs under the lock, so a sink must not call trace itself.
    g_sink(line);
    return;
  }
  if (g_quiet) return;
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void setTraceQuiet(bool quiet) {
  std::lock_guard lock(g_mutex);
  g_quiet = quiet;
}

bool traceQuiet() {
  std::lock_guard lock(g_mutex);
  return g_quiet;
}

void setTraceSink(TraceSink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

}  // namespace rt
