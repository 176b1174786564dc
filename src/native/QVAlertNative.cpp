#include "native/QVAlertNative.h"

#include <memory>

#include "native/QVTypeConversions.h"
#include "native/UIAlertView.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

namespace vostrelka::native {

namespace {

// The alert's delegate: reports the dismissing button to the context that
// showed it. A plain pointer, as the context outlives its alerts or drops
// their events (the host discards events of a disposed context).
struct QVAlertViewDelegate {
  rt::NativeContext* context = nullptr;
  void alertViewWillDismissWithButtonIndex(int index) {
    if (context) context->dispatchStatusEventAsync("com.quorve.ane.QVAlertExtensiont.button_clicked",
                                                   std::to_string(index));
  }
};

// The process-wide slots, replaced by each "show".
struct Slots {
  rt::NativeContext* context = nullptr;
  std::shared_ptr<QVAlertViewDelegate> delegate;
  std::shared_ptr<UIAlertView> alertView;
};
Slots& slots() {
  static Slots s;
  return s;
}

}  // namespace

rt::ExtensionSetup QVAlertExtentionInitializer() {
  // No context finalizer of its own; the slots forget a finalized context.
  return {QVAlertContextInitializer, [](rt::NativeContext& c) {
            Slots& s = slots();
            if (s.context == &c) {
              s.context = nullptr;
              if (s.delegate) s.delegate->context = nullptr;
            }
          }};
}

void QVAlertExtensionFinalizer() {}

rt::FunctionTable QVAlertContextInitializer(const std::string&, rt::NativeContext&) {
  return {{"show", QVAlertShow}};
}

val::Value QVAlertShow(rt::NativeContext& context, const std::vector<val::Value>& args) {
  auto arg = [&](std::size_t i) { return i < args.size() ? args[i] : val::Value(); };
  Slots& s = slots();
  s.context = &context;
  const std::string title = readStringParam(arg(0));
  const std::string message = readStringParam(arg(1));
  const std::vector<std::string> titles = readArrayOfStringsParam(arg(2));
  if (titles.empty()) {
    rt::trace("[QVAlertExtension] show: no button title: no alert");
    return rt::fre::newObjectFromBool(false);
  }
  auto delegate = std::make_shared<QVAlertViewDelegate>();
  delegate->context = &context;
  s.delegate = delegate;
  std::weak_ptr<QVAlertViewDelegate> weak = delegate;
  auto view = std::make_shared<UIAlertView>(
      title, message,
      [weak](int index) {
        if (auto d = weak.lock()) d->alertViewWillDismissWithButtonIndex(index);
      },
      titles.front());
  s.alertView = view;
  for (std::size_t i = 1; i < titles.size(); ++i) view->addButtonWithTitle(titles[i]);
  view->show();
  return rt::fre::newObjectFromBool(true);
}

void registerQVAlert(rt::Runtime& runtime) {
  runtime.extensions().registerExtension("com.quorve.ane.QVAlertExtension",
                                         {QVAlertExtentionInitializer, QVAlertExtensionFinalizer});
}

void resetQVAlert() {
  slots() = Slots{};
  UIAlertView::reset();
}

}  // namespace vostrelka::native
