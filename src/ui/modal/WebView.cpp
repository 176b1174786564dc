#include "ui/modal/WebView.h"

#include <cmath>

#include "core/Config.h"
#include "core/Delay.h"
#include "core/SoundSeam.h"
#include "managers/Tracking.h"
#include "platform/display/image.h"
#include "platform/runtime/trace.h"
#include "ui/AtlasTexture.h"
#include "utils/PositionHelper.h"

namespace vostrelka {

namespace {
double nearest(double v) { return std::floor(v + 0.5); }
}  // namespace

WebView::WebView(const std::string& url, const std::string& texture) : webViewLocation(url) {
  setName("webView");
  // The backdrop: the white page, the black bar and the title.
  bg_ = disp::Sprite::create();
  const double w = std::ceil(Config::stageWidth), h = std::ceil(Config::stageHeight);
  bg_->addChild(disp::Quad::create(w, h + 5, 0xffffff));
  bg_->addChild(disp::Quad::create(w, BAR_HEIGHT, 0x000000));
  auto title = disp::Image::create(atlasTexture("ui_home", "bt/" + texture, "WebView"));
  bg_->addChild(title);
  PositionHelper::align(title, 1, -1, 6, -6);
  _bg = bg_;
  addChild(bg_);

  _btn_close = std::make_shared<MenusTextureButton>("ui", "menus/btn_red_sm", "menus/icon_x_white", 10);
  _btn_close->setScaleX(0.5);
  _btn_close->setScaleY(0.5);
  _btn_close->addEventListener(disp::events::TRIGGERED, [this](disp::Event&) { onClose(); });
  // The back key closes the dialog from here on, before the web view exists.
  answerBackKey([this] { onClose(); });
  addChild(_btn_close);
  PositionHelper::align(_btn_close, -1, -1, 10, 10);
  _btn_close->destX = static_cast<int>(_btn_close->x());
  _btn_close->destY = static_cast<int>(_btn_close->y());

  // A larger touch area for the small button.
  const double bw = _btn_close->width(), bh = _btn_close->height();
  auto area = disp::Quad::create(bw * 3, bh * 3, 0xffffff);
  area->setAlpha(0);
  disp::Rectangle box(0, 0, bw, bh);
  PositionHelper::align(area, 0, 0, 0, 0, &box);
  _btn_close->addChild(area);

  sceneResuming(true);
  if (Tracking::tracker) Tracking::tracker->logEvent("Modal webView");
}

WebView::~WebView() { dropWebView(); }

std::string WebView::localPage(const std::string& bundlePath) {
  rt::Runtime* runtime = rt::Runtime::current();
  if (!runtime) return {};
  auto file = runtime->resolveBundlePath(bundlePath);
  return file ? "file://" + file->string() : std::string();
}

void WebView::resetScene() {
  ModalDialog::resetScene();
  _btn_close->setY(nearest(Config::stageHeight) + std::ceil(_btn_close->height()));
  bg_->setY(-nearest(bg_->height()));
}

void WebView::transitionIn() {
  SoundSeam::playSFX("black_overlay", 1, 0);
  deactivateButtons();
  _juggler->tween(*bg_, 0.7, {.to = {{"y", 0}}, .transitionFunc = ANIMATION_IN_TYPE});
  _juggler->tween(*_btn_close, 0.5,
                  {.to = {{"y", static_cast<double>(_btn_close->destY)}},
                   .transitionFunc = ANIMATION_IN_TYPE,
                   .onComplete = [this] { onTransitonInComplete(); }});
}

void WebView::onTransitonInComplete() {
  // Closed during the intro: the departure is under way, nothing of the
  // page may start any more.
  if (leaving()) return;
  activateButtons();
  std::weak_ptr<disp::DisplayObject> weak = sharedSelf();
  Delay::callNextFrame([weak] {
    if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->initWebView();
  });
  tfLoading = disp::TextField::create(400, 100, "LOADING...", "Populaire55", 55, 0x999999, false);
  PositionHelper::align(tfLoading, 0, 0, 0, 0);
  tfLoading->setAlpha(0);
  _juggler->tween(*tfLoading, 0.5, {.to = {{"alpha", 1}}, .transition = "linear"});
  addChild(tfLoading);
}

void WebView::initWebView() {
  rt::Runtime* runtime = rt::Runtime::current();
  if (leaving() || webView_ || !parent() || !runtime) return;
  webView_ = std::make_unique<rt::StageWebView>(*runtime);
  webView_->setShown(true);
  // Laid out, but below the screen until the page has loaded.
  webView_->setViewPort({0, static_cast<double>(Config::pixelHeight), static_cast<double>(Config::pixelWidth),
                         static_cast<double>(Config::pixelHeight)});
  changingToken_ = webView_->addEventListener(rt::StageWebView::LOCATION_CHANGING,
                                              [this](rt::WebViewEvent& e) { onLocationChanging(e); });
  completeToken_ =
      webView_->addEventListener(rt::StageWebView::COMPLETE, [this](rt::WebViewEvent& e) { onPageLoaded(e); });
  webView_->loadURL(webViewLocation);
}

void WebView::onLocationChanging(rt::WebViewEvent& e) {
  // The page stays: nothing it links to is followed.
  e.preventDefault();
}

void WebView::onPageLoaded(rt::WebViewEvent&) {
  if (tfLoading && tfLoading->parent() == this) removeChild(tfLoading);
  if (leaving() || !webView_) return;
  // The page lies on the screen's pixels, under the bar's points: so many
  // pixels a point whatever the graphics (a dense screen on the standard
  // profile draws them at scale 1, and the page covered half the bar).
  const double perPoint =
      Config::stageHeight > 0 ? static_cast<double>(Config::pixelHeight) / Config::stageHeight : 1;
  const double bar = BAR_HEIGHT * perPoint;
  webView_->setViewPort({0, bar, static_cast<double>(Config::pixelWidth), Config::pixelHeight - bar});
}

void WebView::activateButtons() { _btn_close->setEnabled(true); }
void WebView::deactivateButtons() { _btn_close->setEnabled(false); }

void WebView::onClose() {
  // One departure, however often the button or the key is pressed.
  if (leaving()) return;
  leaveTo("close");
  stopAnsweringBackKey();
}

void WebView::transitionOut() {
  if (webView_) {
    webView_->setShown(false);
    webView_->stop();
  }
  if (tfLoading && tfLoading->parent() == this) removeChild(tfLoading);
  SoundSeam::playSFX("black_overlay_close", 1, 0);
  deactivateButtons();
  _juggler->tween(*_btn_close, 0.5,
                  {.to = {{"y", nearest(Config::stageHeight) + 20}}, .transitionFunc = ANIMATION_OUT_TYPE, .delay = 0.08});
  _juggler->tween(*bg_, 0.5,
                  {.to = {{"y", -std::floor(bg_->height() - 5)}},
                   .transitionFunc = ANIMATION_OUT_TYPE,
                   .delay = 0.08,
                   .onComplete = [this] { onTransitionOutComplete(); }});
}

void WebView::onTransitionOutComplete() {
  if (_exitTo == "close") ModalDialog::onTransitionOutComplete();
}

void WebView::onRemovedFromStage(disp::Event& e) {
  ModalDialog::onRemovedFromStage(e);
  dropWebView();
}

void WebView::dropWebView() {
  if (!webView_) return;
  webView_->removeEventListener(changingToken_);
  webView_->removeEventListener(completeToken_);
  changingToken_ = completeToken_ = 0;
  webView_->dispose();
  webView_.reset();
}

}  // namespace vostrelka
