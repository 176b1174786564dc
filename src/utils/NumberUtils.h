#pragma once
// Random whole numbers and decimals within a range, from the shared
// RandomNumber, and a percentage conversion.
#include <cstdint>
#include <string>

namespace vostrelka {

class NumberUtils {
 public:
  // floor(g * (max - min + 1)) + min: a whole number from min to max
  // inclusive when both are whole.
  static double randomWithinRange(double min, double max);
  // g * (max - min + 0.01) + min.
  static double randomDecimal(double min, double max);
  // The decimal text of randomWithinRange(min, max).
  static std::string randomToString(double min, double max);
  // floor(number1 / number2 * 100 + 0.5) as an unsigned 32-bit value; a
  // total of 0 (or any result that is not a finite number) gives 0.
  static double percentageToWholeNumber(double number1, double number2);

  // Number-to-text as the game shows numbers (the ECMAScript form: "3",
  // "-12", "0.5", "1e+21").
  static std::string numberToString(double value);
  // The unsigned 32-bit wrap of a number (not finite -> 0).
  static uint32_t toUint32(double value);
};

}  // namespace vostrelka
