#pragma once
// STAND-IN for the system alert view: it keeps the alert that is up (title,
// message, button titles with the cancel button at index 0) and tells its
// delegate which button dismissed it. Nothing is drawn; a test (or a tool)
// presses a button with dismissWithClickedButtonIndex.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vostrelka::native {

class UIAlertView : public std::enable_shared_from_this<UIAlertView> {
 public:
  using Delegate = std::function<void(int buttonIndex)>;  // alertView:willDismissWithButtonIndex:

  UIAlertView(std::string title, std::string message, Delegate delegate, std::string cancelButtonTitle);
  void addButtonWithTitle(const std::string& title);
  // Puts the alert up, replacing any other (make it with make_shared).
  void show();

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  const std::vector<std::string>& buttons() const { return buttons_; }

  // The alert that is up, or null.
  static std::shared_ptr<UIAlertView> visible();
  // Takes the visible alert down as if its button `index` was pressed;
  // false when no alert is up or there is no such button.
  static bool dismissWithClickedButtonIndex(int index);
  // How many alerts were put up (tests).
  static int shownCount();
  static void reset();

 private:
  std::string title_, message_;
  Delegate delegate_;
  std::vector<std::string> buttons_;
};

}  // namespace vostrelka::native
