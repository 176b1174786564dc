/*
 * Left-pads text, measuring it in UTF-8 characters so that a two-byte letter takes one place.
 */
#include "utils/StringUtils.h"

#include <cstddef>

namespace vostrelka {

namespace {
std::size_t characterCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char ch : s) {
    if ((ch & 0xC0u) != 0x80u) ++n;  // every byte but a continuation byte starts a character
  }
  return n;
}
}  // namespace

std::string StringUtils::padding(std::string_view fill, int length, std::string_view str) {
  // Signed, so that a longer text gives a negative count, not a huge one: length 3 with "12345"
  // gives -2 and no padding.
  const long long missing = static_cast<long long>(length) - static_cast<long long>(characterCount(str));
  std::string out;
  if (missing > 0 && !fill.empty()) {
    out.reserve(fill.size() * static_cast<std::size_t>(missing) + str.size());
    for (long long k = 0; k < missing; ++k) out.append(fill);
  }
  out.append(str);
  return out;
}

}  // namespace vostrelka
