#pragma once
// A web view over the stage: shows one local HTML page of the bundle in a
// rectangle of the screen, laid out by litehtml and drawn with Cairo into a
// texture. No scripts and no network: pages come from the bundle only, page
// scripts are never run, images and style sheets are not fetched. A finger
// dragged on the view scrolls the page; a tap on a link asks the owner first
// ("locationChanging", cancellable), then loads the linked page of the
// bundle. See README.md in this folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/runtime.h"

struct SDL_Renderer;

namespace rt {

// Drawn and touched above the native display list.
inline constexpr int LAYER_WEB_VIEW = 250;

struct WebViewEvent {
  WebViewEvent() = default;
  WebViewEvent(std::string t, std::string where, bool canCancel = false)
      : type(std::move(t)), location(std::move(where)), cancelable(canCancel) {}

  std::string type;      // "complete", "locationChanging", "locationChange", "error"
  std::string location;  // the page concerned
  bool cancelable = false;  // "locationChanging"

  void preventDefault() {
    if (cancelable) prevented_ = true;
  }
  bool isDefaultPrevented() const { return prevented_; }

 private:
  bool prevented_ = false;
};

class StageWebView {
 public:
  static inline const char* const COMPLETE = "complete";
  static inline const char* const LOCATION_CHANGING = "locationChanging";
  static inline const char* const LOCATION_CHANGE = "locationChange";
  static inline const char* const ERROR = "error";

  struct ViewPort {
    double x = 0, y = 0, width = 0, height = 0;  // device pixels
  };
  // A link of the page as laid out now, in device pixels of the screen.
  struct Link {
    std::string href;
    ViewPort bounds;
  };

  explicit StageWebView(Runtime& runtime);
  ~StageWebView();  // disposes
  StageWebView(const StageWebView&) = delete;
  StageWebView& operator=(const StageWebView&) = delete;

  // Shown: drawn and touchable (the platform's "stage" set); hidden: neither,
  // at once. Starts hidden.
  void setShown(bool shown);
  bool shown() const;
  void setViewPort(const ViewPort& viewPort);
  const ViewPort& viewPort() const;
  // Device pixels per CSS pixel; the default follows the screen density.
  void setZoom(double zoom);
  double zoom() const;

  // Loads "file://" + an absolute path inside the bundle, or a path relative
  // to the bundle. The page is read, laid out and "complete" sent at the next
  // frame. Any other address (http, https, other schemes) or a missing file
  // gives a trace line and "error" at the next frame.
  void loadURL(std::string_view url);
  // Drops a load that has not completed (no "complete" follows).
  void stop();
  // Releases the page, texture and listeners; nothing is sent afterwards and
  // the view stays hidden. Safe to call twice.
  void dispose();

  // The page shown ("" before the first "complete").
  const std::string& location() const;
  double scrollY() const;       // CSS pixels from the top of the page
  double maxScrollY() const;    // 0 when the page fits
  double contentHeight() const; // CSS pixels
  void setScrollY(double y);    // clamped to 0..maxScrollY
  std::vector<Link> links() const;
  // The page's text (tests): every text run of the body, in order.
  std::string text() const;

  Token addEventListener(std::string type, std::function<void(WebViewEvent&)> fn);
  void removeEventListener(Token token);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
