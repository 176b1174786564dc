// Fuzzes the MP3 length reader (every sound and voice-over file of the
// bundle goes through it): any bytes must measure or fail with a reason,
// a measured stream has a sane format and a finite length, and its whole
// frames and the bytes left out after them lie within the data.
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "platform/audio/mp3_length.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto length = audio::measureMp3(std::span<const std::uint8_t>(data, size), &error);
  if (!length) {
    if (error.empty()) vkfuzz::fail("no length and no reason");
    return 0;
  }
  if (length->frames < 0 || length->sampleRate <= 0 || (length->channels != 1 && length->channels != 2) ||
      length->samplesPerFrame <= 0)
    vkfuzz::fail("a measured stream of an impossible format");
  if (!std::isfinite(length->milliseconds())) vkfuzz::fail("a length that is not finite");
  if (length->wholeBytes + length->restBytes > size || (length->restBytes > 0) != (*length->rest != '\0'))
    vkfuzz::fail("whole frames and the rest do not add up");
  return 0;
}
