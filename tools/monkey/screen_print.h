#pragma once
// A fingerprint of the screen as drawn: when asked, the next frame's
// pixels are read back after every layer has drawn and hashed, so that two
// frames that show the same thing give the same print.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/runtime/runtime.h"

namespace monkey {

class ScreenPrint {
 public:
  explicit ScreenPrint(rt::Runtime& runtime);
  ~ScreenPrint();
  ScreenPrint(const ScreenPrint&) = delete;
  ScreenPrint& operator=(const ScreenPrint&) = delete;

  // The next frame drawn is printed.
  void request() { wanted_ = true; }
  // The print made since the last call, if any.
  std::optional<std::uint64_t> take();

 private:
  void draw(SDL_Renderer* renderer);

  rt::Runtime& runtime_;
  rt::Token layer_ = 0;
  bool wanted_ = false;
  std::optional<std::uint64_t> print_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace monkey
