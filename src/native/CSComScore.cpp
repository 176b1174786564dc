/*
 * Keeps one process-wide record behind static methods: each setter logs its own name and
 * overwrites its value, and configuredWith() compares both values without handing them out.
 */
#include "native/CSComScore.h"

namespace vostrelka::native {

namespace {
struct State {
  std::vector<std::string> calls;
  std::string customerC2, publisherSecret;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void CSComScore::setCustomerC2(const std::string& customerC2) {
  state().calls.push_back("setCustomerC2");
  state().customerC2 = customerC2;
}

void CSComScore::setPublisherSecret(const std::string& publisherSecret) {
  state().calls.push_back("setPublisherSecret");
  state().publisherSecret = publisherSecret;
}

// Refers to the live list: later setter calls show up in it and reset() empties it.
const std::vector<std::string>& CSComScore::calls() { return state().calls; }

bool CSComScore::configuredWith(const std::string& customerC2, const std::string& publisherSecret) {
  return state().customerC2 == customerC2 && state().publisherSecret == publisherSecret;
}

void CSComScore::reset() { state() = State{}; }

}  // namespace vostrelka::native
