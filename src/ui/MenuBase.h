#pragma once
// STAND-IN: the base of menus and dialogs: open() slides in from the left
// over 0.5 s; close(callback) slides out to the right over 0.3 s, removes
// the menu from its parent and calls back.
#include <functional>
#include <memory>

#include "core/SceneHooks.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class MenuBase : public disp::Sprite, public SceneHooks {
 public:
  static constexpr double ANIMATION_IN_TIME = 0.5;
  static constexpr double ANIMATION_OUT_TIME = 0.3;

  virtual void open();
  virtual void close(std::function<void()> callback = {});
  bool closing() const { return closing_; }

  void dispose() override;

 private:
  bool closing_ = false;
};

}  // namespace vostrelka
