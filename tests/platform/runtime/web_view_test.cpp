// The web view: a local page loads on the next frame, scrolls under a
// dragged finger, asks before following a link (and stays when told no),
// refuses anything but pages of the bundle, and is silent once stopped or
// disposed.
#include "platform/runtime/web_view.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The stage is 400 x 300 and the view takes the lower 200 rows, leaving the top 100 for checks of
// what happens outside it.
class WebView : public ::testing::Test {
 protected:
  void SetUp() override {
    base = vktest::freshScratchDir("web-");
    ASSERT_FALSE(base.empty());
    fs::create_directories(base / "bundle" / "html");
    std::string body;
    // Sixty paragraphs make the page much taller than the viewport, so there is something to
    // scroll and a last line to look for.
    for (int i = 0; i < 60; ++i) body += "<p>Line " + std::to_string(i) + " of a long page.</p>\n";
    // The links come first, as blocks 40 high, so both are on screen without scrolling and can be
    // tapped. The script's words would show up in the page text if it ran.
    write("html/long.html", "<html><head><style>body{margin:0} a{display:block;height:40px}</style>"
                            "<script>document.write('script ran')</script></head><body>"
                            "<a href=\"other.html\">Other page</a><a href=\"https://example.com/\">Web</a>" +
                                body + "</body></html>");
    write("html/other.html", "<html><body><p>The other page</p></body></html>");
    // A real page one level above the bundle: refusing it has to come from its place, not from the
    // file being absent.
    std::ofstream(base / "secret.html") << "<html><body>outside</body></html>";
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(400, 300, (base / "bundle").string()));
    view = std::make_unique<rt::StageWebView>(*runtime);
    // Each event becomes one string of type and location, such as "complete html/long.html", so a
    // single comparison checks kind, address and order.
    for (const char* type : {rt::StageWebView::COMPLETE, rt::StageWebView::LOCATION_CHANGING,
                             rt::StageWebView::LOCATION_CHANGE, rt::StageWebView::ERROR})
      view->addEventListener(type, [this](rt::WebViewEvent& e) { events.push_back(e.type + " " + e.location); });
    view->setViewPort({0, 100, 400, 200});
  }
  // The view goes before its runtime here; the opposite order is tried in the last test.
  void TearDown() override {
    view.reset();
    runtime.reset();
    fs::remove_all(base);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a page
  // load can read it. Existing content is replaced.
  void write(const std::string& rel, const std::string& text) { std::ofstream(base / "bundle" / rel) << text; }
  // Hands the touch straight to the runtime without a frame; its effect on scrolling is checked
  // right after it.
  void touch(const char* type, double x, double y) {
    rt::NativeEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    runtime->dispatchEvent(e);
  }
  // No move between the two touches, so this is a tap on a link and not a drag.
  void tap(double x, double y) {
    touch("touchBegin", x, y);
    touch("touchEnd", x, y);
  }
  // Keeps the links in a member so that the returned pointer outlives the call. The next call
  // replaces them and leaves earlier pointers dangling; null means that no link has this address.
  const rt::StageWebView::Link* link(const std::string& href) {
    links = view->links();
    for (const auto& l : links)
      if (l.href == href) return &l;
    return nullptr;
  }
  std::string url(const std::string& rel) const { return "file://" + (base / "bundle" / rel).string(); }

  fs::path base;
  vktest::TraceCapture traces;
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<rt::StageWebView> view;
  std::vector<std::string> events;
  std::vector<rt::StageWebView::Link> links;
};

TEST_F(WebView, LoadsALocalPageOnTheNextFrameWithoutItsScript) {
  view->loadURL(url("html/long.html"));
  EXPECT_TRUE(events.empty()) << "never inside loadURL";
  runtime->step(0.016);
  EXPECT_EQ(events, (std::vector<std::string>{"complete " + url("html/long.html")}));
  EXPECT_EQ(view->location(), url("html/long.html"));
  EXPECT_NE(view->text().find("Line 59 of a long page."), std::string::npos);
  EXPECT_EQ(view->text().find("script ran"), std::string::npos);
  EXPECT_GT(view->contentHeight(), 200);
}

TEST_F(WebView, ShownItDrawsThePageInItsViewPortHiddenNothing) {
  view->loadURL("html/long.html");
  runtime->step(0.016);
  auto pixel = [&](int x, int y) {
    std::uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(runtime->renderer(), &rect, SDL_PIXELFORMAT_RGBA32, px, 4);
    return std::vector<int>{px[0], px[1], px[2]};
  };
  // Inside the viewport near its lower right corner, beyond the end of the short lines of text, so
  // a shown page gives its plain background here.
  EXPECT_EQ(pixel(390, 290), (std::vector<int>{0, 0, 0})) << "hidden";
  view->setShown(true);
  runtime->step(0.016);
  EXPECT_EQ(pixel(390, 290), (std::vector<int>{255, 255, 255})) << "the white page";
  EXPECT_EQ(pixel(390, 50), (std::vector<int>{0, 0, 0})) << "above the viewport";
  view->setShown(false);
  runtime->step(0.016);
  EXPECT_EQ(pixel(390, 290), (std::vector<int>{0, 0, 0})) << "hidden at once";
}

TEST_F(WebView, ADraggedFingerScrollsWithinThePage) {
  view->loadURL("html/long.html");
  runtime->step(0.016);
  // Counts the touchBegin events that get past the view to a listener on the runtime.
  int below = 0;
  runtime->addEventListener("touchBegin", [&](rt::NativeEvent&) { ++below; });
  // Hidden: the touches go to whatever lies beneath.
  touch("touchBegin", 200, 250);
  touch("touchMove", 200, 150);
  touch("touchEnd", 200, 150);
  EXPECT_EQ(view->scrollY(), 0);
  EXPECT_EQ(below, 1);
  view->setShown(true);
  touch("touchBegin", 200, 250);
  touch("touchMove", 200, 150);
  touch("touchEnd", 200, 150);
  // The finger moved 100 points up. Scrolling is counted in the page's own units, hence the
  // division: at a zoom of 2 it would be 50.
  EXPECT_DOUBLE_EQ(view->scrollY(), 100 / view->zoom());
  EXPECT_EQ(below, 1) << "the view keeps its touches";
  // Starts inside the viewport, whose top is at 100, and moves 80 points down, taking the 100 of
  // the first drag back to 20.
  touch("touchBegin", 200, 120);
  touch("touchMove", 200, 200);
  touch("touchEnd", 200, 200);
  EXPECT_DOUBLE_EQ(view->scrollY(), 20 / view->zoom());
  // Far beyond either end: clamped.
  touch("touchBegin", 200, 290);
  touch("touchMove", 200, -100000);
  touch("touchEnd", 200, -100000);
  EXPECT_DOUBLE_EQ(view->scrollY(), view->maxScrollY());
  touch("touchBegin", 200, 110);
  touch("touchMove", 200, 100000);
  touch("touchEnd", 200, 100000);
  EXPECT_EQ(view->scrollY(), 0);
  // Outside the viewport the page takes nothing.
  touch("touchBegin", 200, 50);
  EXPECT_EQ(below, 2);
}

TEST_F(WebView, ALinkAsksFirstAndACancelledNavigationStays) {
  view->loadURL("html/long.html");
  runtime->step(0.016);
  view->setShown(true);
  events.clear();
  bool cancel = true;
  // Added after the fixture's recorder, so a cancelled navigation is still recorded. The flag is
  // captured by reference, and clearing it later allows the same tap.
  view->addEventListener(rt::StageWebView::LOCATION_CHANGING, [&](rt::WebViewEvent& e) {
    if (cancel) e.preventDefault();
  });
  const auto* other = link("other.html");
  ASSERT_NE(other, nullptr);
  // Copied out now, because the next link() call replaces the list that this pointer looks into.
  double x = other->bounds.x + 10, y = other->bounds.y + other->bounds.height / 2;
  tap(x, y);
  runtime->step(0.016);
  // The link says "other.html"; the event carries it resolved against the folder of
  // html/long.html. Being cancelled, it is followed by neither a change nor a load.
  EXPECT_EQ(events, (std::vector<std::string>{"locationChanging html/other.html"}));
  EXPECT_EQ(view->location(), "html/long.html");
  // A web address is offered to the owner too, and cancelled the same way.
  const auto* web = link("https://example.com/");
  ASSERT_NE(web, nullptr);
  events.clear();
  tap(web->bounds.x + 10, web->bounds.y + web->bounds.height / 2);
  runtime->step(0.016);
  EXPECT_EQ(events, (std::vector<std::string>{"locationChanging https://example.com/"}));
  // Allowed: the linked page of the bundle loads.
  cancel = false;
  events.clear();
  // The earlier point still hits the link, as the cancelled taps left the same page in place,
  // unscrolled.
  tap(x, y);
  runtime->step(0.016);
  // The full order of an allowed link: the question, the change of location, then the loaded page.
  EXPECT_EQ(events, (std::vector<std::string>{"locationChanging html/other.html", "locationChange html/other.html",
                                              "complete html/other.html"}));
  EXPECT_NE(view->text().find("The other page"), std::string::npos);
}

TEST_F(WebView, RefusesEverythingButPagesOfTheBundle) {
  const std::string cases[] = {"https://example.com/", "http://example.com/", "ftp://example.com/x.html",
                               "javascript:alert(1)", "file://" + (base / "secret.html").string(), "../secret.html",
                               "html/missing.html", "file://html/long.html"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c);
    events.clear();
    traces.clear();
    view->loadURL(c);
    runtime->step(0.016);
    // The error carries the address exactly as it was given to loadURL.
    EXPECT_EQ(events, (std::vector<std::string>{"error " + c}));
    // One line, naming the page: the web view's own, or the runtime's about
    // a file it could not read.
    const std::string page = c.starts_with("file://html/") ? c : c.substr(c.starts_with("file://") ? 7 : 0);
    EXPECT_EQ(traces.lines().size(), 1u) << traces.text();
    EXPECT_TRUE(traces.contains(page)) << traces.text();
    // No page has loaded in this view, and a refused address must not become its location.
    EXPECT_EQ(view->location(), "");
  }
}

// A page that cannot be laid out still completes (the owner shows its own
// frame) but leaves the view empty, with one trace line; a page cut short
// shows what it has.
TEST_F(WebView, APageThatCannotBeLaidOutLeavesTheViewEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* traced;  // nullptr: shown as it is
  };
  std::string garbage;
  // Fixed bytes that look random, the same in every run: 13, 252, 235 and so on. As 7919 is odd,
  // each byte value occurs 16 times in the 4096, among them 252, which cannot occur in UTF-8.
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  const Case cases[] = {
      {"an empty file", "", "nothing to show"},
      {"white space", "  \n\t\n ", "nothing to show"},
      {"markup without text", "<html><head><style>p{color:red}</style></head><body><div></div></body></html>",
       "nothing to show"},
      {"random bytes", garbage, "not UTF-8 text"},
      {"half a page", "<html><body><p>The first half of the pa", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good page goes in first, so the emptiness checked below shows that the bad page took its
    // place. It also gives every case the same start.
    view->loadURL("html/long.html");
    runtime->step(0.016);
    // Every case reuses this name with new content, so the page has to be read again at each load.
    write("html/bad.html", c.bytes);
    events.clear();
    traces.clear();
    view->loadURL("html/bad.html");
    runtime->step(0.016);
    // Expected for all cases: whether the layout worked shows in the trace and the content, not in
    // the event.
    EXPECT_EQ(events, (std::vector<std::string>{"complete html/bad.html"}));
    if (c.traced) {
      EXPECT_EQ(traces.lines().size(), 1u) << traces.text();
      EXPECT_TRUE(traces.contains(std::string("[StageWebView] page 'html/bad.html' cannot be laid out (") + c.traced))
          << traces.text();
      EXPECT_EQ(view->text(), "");
      EXPECT_EQ(view->contentHeight(), 0);
      EXPECT_TRUE(view->links().empty());
      // An empty view is shown and tapped inside its viewport, with no link to find, then hidden
      // again for the next case.
      view->setShown(true);
      tap(10, 110);  // nothing there to answer
      runtime->step(0.016);
      view->setShown(false);
    } else {
      // HTML does not need its closing tags, so the cut text is shown without a trace line.
      EXPECT_TRUE(traces.lines().empty()) << traces.text();
      EXPECT_NE(view->text().find("The first half"), std::string::npos);
    }
  }
}

TEST_F(WebView, StopAndDisposeSilenceIt) {
  view->loadURL("html/long.html");
  // Stopped before the frame on which the load would have completed.
  view->stop();
  runtime->step(0.016);
  EXPECT_TRUE(events.empty()) << "a stopped load never completes";
  view->loadURL("html/long.html");
  // Disposed with a load still waiting; the frame below must not report it, and the setShown()
  // call before that frame has no effect.
  view->dispose();
  view->setShown(true);
  runtime->step(0.016);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(view->shown());
  view->dispose();  // twice is fine
  // A listener may destroy the view.
  view = std::make_unique<rt::StageWebView>(*runtime);
  // The view is destroyed while it is delivering its own event, so nothing of it may be touched
  // after the listener returns. This new view has no recorder, hence the check on the pointer.
  view->addEventListener(rt::StageWebView::COMPLETE, [&](rt::WebViewEvent&) { view.reset(); });
  view->loadURL("html/long.html");
  runtime->step(0.016);
  EXPECT_EQ(view, nullptr);
  // Another frame, now that the runtime has no such view left to draw or load.
  runtime->step(0.016);
  // The runtime may go before the view.
  auto survivor = std::make_unique<rt::StageWebView>(*runtime);
  // Leaves a load waiting when the runtime is destroyed.
  survivor->loadURL("html/long.html");
  view.reset();
  runtime.reset();
  // Without a runtime these calls, and the destruction after them, only have to return; there is
  // no frame left to deliver anything.
  survivor->setShown(true);
  survivor->loadURL("html/long.html");
  survivor.reset();
}

}  // namespace
