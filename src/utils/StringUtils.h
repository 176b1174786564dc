#pragma once
#include <string>
#include <string_view>

namespace vostrelka {

class StringUtils {
 public:
  // `fill` repeated (length - length of str) times, then str; str unchanged
  // when it already has `length` characters or more. Lengths count
  // characters (UTF-8 code points), not bytes.
  static std::string padding(std::string_view fill, int length, std::string_view str);
};

}  // namespace vostrelka
