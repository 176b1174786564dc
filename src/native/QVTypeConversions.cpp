#include "native/QVTypeConversions.h"

#include "platform/runtime/native_extensions.h"

namespace vostrelka::native {

std::string readStringParam(const val::Value& object) { return rt::fre::getObjectAsUTF8(object).value_or(""); }

std::vector<std::string> readArrayOfStringsParam(const val::Value& object) {
  std::vector<std::string> out;
  const auto length = rt::fre::getArrayLength(object);
  if (!length) return out;
  for (std::uint32_t i = 0; i < *length; ++i) {
    auto element = rt::fre::getArrayElementAt(object, i);
    auto text = element ? rt::fre::getObjectAsUTF8(*element) : std::nullopt;
    if (text) out.push_back(*text);
  }
  return out;
}

}  // namespace vostrelka::native
