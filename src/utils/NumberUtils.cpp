/*
 * Scales draws from the shared RandomNumber to a range and converts numbers to percentages, 32-bit
 * values and text.
 */
#include "utils/NumberUtils.h"

#include <cmath>
#include <cstdint>

#include "platform/value/value.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

double NumberUtils::randomWithinRange(double min, double max) {
  return std::floor(RandomNumber::generate() * (max - min + 1)) + min;
}

// The result can pass max by just under 0.01: a range of 0 to 1 may give 1.005.
double NumberUtils::randomDecimal(double min, double max) {
  return RandomNumber::generate() * (max - min + 0.01) + min;
}

std::string NumberUtils::randomToString(double min, double max) {
  return numberToString(randomWithinRange(min, max));
}

uint32_t NumberUtils::toUint32(double value) {
  if (!std::isfinite(value)) return 0;
  // fmod keeps the sign, so -1 stays -1 here and becomes 4294967295 below; casting a negative
  // double straight to unsigned would be undefined.
  double t = std::fmod(std::trunc(value), 4294967296.0);
  if (t < 0) t += 4294967296.0;
  return static_cast<uint32_t>(t);
}

double NumberUtils::percentageToWholeNumber(double number1, double number2) {
  if (number2 == 0) return 0;
  return static_cast<double>(toUint32(std::floor(number1 / number2 * 100 + 0.5)));
}

std::string NumberUtils::numberToString(double value) { return val::numberToString(value); }

}  // namespace vostrelka
