#pragma once
// Argument readers of the alert extension's native functions.
#include <string>
#include <vector>

#include "platform/value/value.h"

namespace vostrelka::native {

// The text of a String argument; empty for any other value.
std::string readStringParam(const val::Value& object);
// The String elements of an array argument, in order; other elements are
// skipped, and a value that is not an array gives none.
std::vector<std::string> readArrayOfStringsParam(const val::Value& object);

}  // namespace vostrelka::native
