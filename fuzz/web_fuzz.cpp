// Fuzzes the web view with any page (its HTML and the CSS of its <style>):
// the page is loaded from the bundle, laid out, drawn, scrolled and tapped
// as the web page dialog does, and must always complete (empty when it
// cannot be laid out) without undefined behaviour.
#include <string>

#include "fuzz_runtime.h"
#include "fuzz_support.h"
#include "platform/runtime/web_view.h"

namespace {

void touch(rt::Runtime& r, const char* type, double x, double y) {
  rt::NativeEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  r.dispatchEvent(e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  vkfuzz::ScratchRuntime::get("web-fuzz", 320, 240);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = vkfuzz::ScratchRuntime::get("web-fuzz");
  rt::Runtime& r = world.runtime();
  world.write("html/page.html", data, size);
  rt::StageWebView view(r);
  int completes = 0, others = 0;
  view.addEventListener(rt::StageWebView::COMPLETE, [&](rt::WebViewEvent&) { ++completes; });
  view.addEventListener(rt::StageWebView::ERROR, [&](rt::WebViewEvent&) { ++others; });
  // Links are asked about and refused, as the dialog does.
  view.addEventListener(rt::StageWebView::LOCATION_CHANGING, [](rt::WebViewEvent& e) { e.preventDefault(); });
  view.setViewPort({0, 20, 320, 220});
  view.setShown(true);
  view.loadURL("html/page.html");
  r.step(1.0 / 60);
  if (completes != 1 || others != 0) vkfuzz::fail("a page of the bundle did not complete once");
  if (view.contentHeight() < 0 || view.scrollY() < 0 || view.scrollY() > view.maxScrollY())
    vkfuzz::fail("a scroll position outside the page");
  // Drawn, dragged, tapped on its links and laid out at another width.
  touch(r, "touchBegin", 100, 200);
  touch(r, "touchMove", 100, 40);
  touch(r, "touchEnd", 100, 40);
  r.step(1.0 / 60);
  int tapped = 0;
  for (const auto& link : view.links()) {
    if (++tapped > 4) break;
    touch(r, "touchBegin", link.bounds.x + 1, link.bounds.y + 1);
    touch(r, "touchEnd", link.bounds.x + 1, link.bounds.y + 1);
  }
  view.setViewPort({0, 0, 97, 300});
  r.step(1.0 / 60);
  (void)view.text();
  view.dispose();
  return 0;
}
