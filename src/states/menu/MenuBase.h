#pragma once
// The base of the overlay menus (states of type "menu") and of the modal
// dialogs. A plain menu slides in from the left over 0.5 s ("easeInOut")
// when it is first added to a parent, clipped to the stage rectangle, and
// close(callback) slides it out to the right over 0.3 s ("easeIn"), takes
// it off its parent without disposing of it and calls back. Both slides run
// on the main juggler.
//
// open() is a virtual that the constructor does not call: it runs once the
// object is fully built (when the menu is first added to a parent), so a
// subclass's own open() is the one that runs. Dialogs override it with an
// empty body and run the modal lifecycle instead (ModalDialog).
#include <functional>
#include <memory>

#include "core/SceneHooks.h"
#include "platform/display/sprite.h"

namespace vostrelka {

class MenuBase : public disp::Sprite, public SceneHooks {
 public:
  static constexpr double OPEN_TIME = 0.5;
  static constexpr double CLOSE_TIME = 0.3;

  MenuBase();

  virtual void open();
  // Each call calls its callback exactly once, when its slide ends, also
  // when the menu has lost its parent (or been disposed) meanwhile.
  virtual void close(std::function<void()> callback);
  bool closing() const { return closing_; }
  bool opened() const { return opened_; }

 private:
  disp::ListenerId addedListener_ = 0;
  bool closing_ = false;
  bool opened_ = false;
};

}  // namespace vostrelka
