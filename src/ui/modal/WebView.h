#pragma once
// The web page dialog: one local page (the terms of use or the privacy
// notice) over the home screen, in the runtime's web view, below a black
// bar of 66 points with the page's title and a close button. The page
// cannot navigate away: every navigation it starts is cancelled. It runs the
// modal lifecycle: the bar drops in (0.5 s, close disabled meanwhile), then
// "LOADING..." fades in and one frame later the web view is made off-screen
// and loads; at "complete" it moves below the bar. Close (button or back
// key) hides the view at once 0.2 s later while the bar leaves; the dialog
// then removes and disposes itself.
//
// A close during the intro skips every later step that concerns the web
// view (it is never made, the page never shows), and closing twice makes one
// departure.
#include <memory>
#include <string>

#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"
#include "platform/runtime/web_view.h"
#include "ui/buttons/MenusTextureButton.h"
#include "ui/modal/ModalDialog.h"

namespace vostrelka {

class WebView : public ModalDialog {
 public:
  static constexpr int BAR_HEIGHT = 66;

  // `url`: an address the web view accepts (WebView::localPage for a page of
  // the bundle); `texture`: the title picture "bt/" + texture of "ui_home".
  WebView(const std::string& url, const std::string& texture);
  ~WebView() override;

  // "file://" + the real path of a bundle page ("html/terms.html").
  static std::string localPage(const std::string& bundlePath);

  void resetScene() override;
  void transitionIn() override;
  void onTransitonInComplete() override;
  void activateButtons() override;
  void deactivateButtons() override;
  void transitionOut() override;
  void onTransitionOutComplete() override;
  void onRemovedFromStage(disp::Event& e) override;

  void initWebView();
  void onLocationChanging(rt::WebViewEvent& e);
  void onPageLoaded(rt::WebViewEvent& e);
  void onClose();

  // ---- read access (tests)
  rt::StageWebView* webView() const { return webView_.get(); }
  const disp::TextFieldPtr& loadingText() const { return tfLoading; }
  const MenusTextureButtonPtr& closeButton() const { return _btn_close; }
  const std::string& location() const { return webViewLocation; }

 private:
  bool leaving() const { return !_exitTo.empty(); }
  void dropWebView();

  MenusTextureButtonPtr _btn_close;
  disp::SpritePtr bg_;
  std::string webViewLocation;
  std::unique_ptr<rt::StageWebView> webView_;
  disp::TextFieldPtr tfLoading;
  rt::Token changingToken_ = 0, completeToken_ = 0;
};

}  // namespace vostrelka
