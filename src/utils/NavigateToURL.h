#pragma once
// Hands an address to the system (the browser), through the runtime's
// opener (no shell). Only https addresses are handed on: an empty address,
// plain http, the app-store schemes of the phone stores (which have no
// meaning on this machine) and anything else are refused with a trace line
// naming `who`. Returns whether the address was handed on.
#include <string>
#include <string_view>

namespace vostrelka {

bool navigateToURL(const std::string& url, std::string_view who);

}  // namespace vostrelka
