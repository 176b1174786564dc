/*
 * Runs an address through a series of checks and passes it to the running runtime if none refuses
 * it; a refusal traces its reason and returns false. The scheme tests use a lowercased copy, while
 * isWebUrl() and openURL() receive the address as written.
 */
#include "utils/NavigateToURL.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/path_guard.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter is needed because std::tolower is undefined for most negative
  // values, which a plain char can hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Store app schemes of the phone builds.
constexpr std::string_view kStoreSchemes[] = {"itms-apps:", "itms:", "itms-appss:", "market:", "amzn:"};

}  // namespace

bool navigateToURL(const std::string& url, std::string_view who) {
  if (url.empty()) {
    rt::tracef("[", who, "] no address to open");
    return false;
  }
  const std::string l = lower(url);
  // These schemes would fail the https test below as well; the loop gives them a more exact trace
  // line.
  for (auto scheme : kStoreSchemes) {
    if (l.rfind(scheme, 0) == 0) {
      rt::tracef("[", who, "] refused a store app address (", scheme, " has no meaning here)");
      return false;
    }
  }
  if (l.rfind("https://", 0) != 0 || !rt::isWebUrl(url)) {
    rt::tracef("[", who, "] refused an address that is not a plain https address");
    return false;
  }
  rt::Runtime* runtime = rt::Runtime::current();
  if (!runtime) {
    rt::tracef("[", who, "] no runtime to open the address");
    return false;
  }
  return runtime->openURL(url);
}

}  // namespace vostrelka
