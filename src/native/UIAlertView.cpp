#include "native/UIAlertView.h"

namespace vostrelka::native {

namespace {
struct Screen {
  std::shared_ptr<UIAlertView> visible;
  int shown = 0;
};
Screen& screen() {
  static Screen s;
  return s;
}
}  // namespace

UIAlertView::UIAlertView(std::string title, std::string message, Delegate delegate, std::string cancelButtonTitle)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
  buttons_.push_back(std::move(cancelButtonTitle));
}

void UIAlertView::addButtonWithTitle(const std::string& title) { buttons_.push_back(title); }

void UIAlertView::show() {
  Screen& s = screen();
  s.visible = shared_from_this();
  ++s.shown;
}

std::shared_ptr<UIAlertView> UIAlertView::visible() { return screen().visible; }

bool UIAlertView::dismissWithClickedButtonIndex(int index) {
  Screen& s = screen();
  if (!s.visible || index < 0 || index >= static_cast<int>(s.visible->buttons_.size())) return false;
  std::shared_ptr<UIAlertView> view = std::move(s.visible);
  s.visible.reset();
  if (view->delegate_) view->delegate_(index);
  return true;
}

int UIAlertView::shownCount() { return screen().shown; }

void UIAlertView::reset() { screen() = Screen{}; }

}  // namespace vostrelka::native
