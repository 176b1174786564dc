// The web page dialog: its intro with the close button off, the bundle page
// loaded off-screen one frame after the intro and moved below the bar when
// complete, links that never navigate, the 0.2 s before the page vanishes
// at a close, and the race of a close during the intro (the page never
// shows).
#include "ui/modal/WebView.h"

#include <gtest/gtest.h>

#include "UiHarness.h"
#include "managers/Tracking.h"
#include "tracking/RecordingTracker.h"

namespace vostrelka::testing {
namespace {

class WebViewDialog : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    addAtlas("ui", {{"menus/btn_red_sm", {130, 130}}, {"menus/btn_red_sm_shadow", {130, 130}},
                    {"menus/icon_x_white", {60, 60}}});
    addAtlas("ui_home", {{"bt/tos", {320, 66}}});
    recorder = std::make_shared<RecordingTracker>();
    Tracking::alsoReportTo(recorder);
    Tracking::init();
  }
  std::shared_ptr<WebView> open() {
    auto d = std::make_shared<WebView>(WebView::localPage("html/terms.html"), "tos");
    top()->addChild(d);
    return d;
  }
  void back() { vktest::backKey(*runtime); }
  std::shared_ptr<RecordingTracker> recorder;
  // Frames until `done` holds (at most `max`); the frames it took.
  template <typename F>
  int until(F done, int max = 120) {
    for (int i = 0; i < max; ++i) {
      if (done()) return i;
      step();
    }
    ADD_FAILURE() << "never happened";
    return max;
  }
};

TEST_F(WebViewDialog, OpensThenLoadsThePageOffScreenAndShowsItBelowTheBar) {
  auto tracker = recorder;
  auto d = open();
  ASSERT_TRUE(tracker);
  EXPECT_EQ(tracker->eventNames(), (std::vector<std::string>{"Modal webView"}));
  EXPECT_FALSE(d->webView());
  step(2);
  EXPECT_EQ(sounds, (std::vector<std::string>{"black_overlay"}));
  EXPECT_FALSE(d->closeButton()->enabled()) << "off during the intro";
  step(31);  // the intro starts on the second frame and lasts 0.5 s
  EXPECT_TRUE(d->closeButton()->enabled());
  ASSERT_TRUE(d->loadingText());
  EXPECT_EQ(d->loadingText()->parent(), d.get());
  until([&] { return d->webView() != nullptr; });
  auto* view = d->webView();
  EXPECT_TRUE(view->shown());
  EXPECT_DOUBLE_EQ(view->viewPort().y, Config::pixelHeight) << "below the screen";
  until([&] { return !view->location().empty(); });
  const double bar = WebView::BAR_HEIGHT * static_cast<double>(Config::pixelHeight) / Config::stageHeight;
  EXPECT_DOUBLE_EQ(view->viewPort().y, bar);
  EXPECT_DOUBLE_EQ(view->viewPort().height, Config::pixelHeight - bar);
  EXPECT_DOUBLE_EQ(view->viewPort().width, Config::pixelWidth);
  EXPECT_EQ(d->loadingText()->parent(), nullptr) << "LOADING... goes with the page";
  EXPECT_NE(view->text().find("Terms of use"), std::string::npos);

  // The dialog follows no link, so our pages offer none.
  EXPECT_TRUE(view->links().empty());
  EXPECT_EQ(tracker->eventNames().size(), 1u) << "logged once";
}

TEST_F(WebViewDialog, ClosingHidesThePageAfterAFifthOfASecondAndRemovesTheDialog) {
  auto d = open();
  until([&] { return d->webView() && !d->webView()->location().empty(); });
  auto* view = d->webView();
  sounds.clear();
  d->closeButton()->dispatchEventWith(disp::events::TRIGGERED, true);
  d->closeButton()->dispatchEventWith(disp::events::TRIGGERED, true);  // a double tap
  back();
  step(11);  // 0.18 s
  EXPECT_TRUE(view->shown());
  step(2);
  EXPECT_FALSE(view->shown()) << "gone at once at the departure";
  EXPECT_EQ(sounds, (std::vector<std::string>{"black_overlay_close"}));
  EXPECT_FALSE(d->closeButton()->enabled());
  step(36);  // 0.78 s after the press
  EXPECT_EQ(d->parent(), nullptr);
  EXPECT_EQ(d->webView(), nullptr) << "the web view is disposed with the dialog";
  step(60);
  EXPECT_EQ(soundCount("black_overlay_close"), 1) << "one departure";
  EXPECT_FALSE(StageManager::backFunctionModal);
}

TEST_F(WebViewDialog, ACloseDuringTheIntroNeverShowsThePage) {
  struct Case {
    const char* how;
    int frame;  // frames after opening
  };
  const Case cases[] = {{"back key at once", 0}, {"back key mid-intro", 10}, {"back key just before the end", 29}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto d = open();
    step(c.frame);
    back();
    bool everShown = false, everEnabled = false;
    for (int i = 0; i < 120; ++i) {
      step();
      everShown = everShown || d->webView();
      // (Built enabled and off-screen, it is switched off when the intro starts.)
      if (c.frame + i > 3) everEnabled = everEnabled || d->closeButton()->enabled();
      if (d->loadingText() && d->loadingText()->parent()) everShown = true;
    }
    EXPECT_FALSE(everShown) << "no web view, no LOADING...";
    EXPECT_FALSE(everEnabled) << "the close button stays off while leaving";
    EXPECT_EQ(d->parent(), nullptr);
  }
}

// The page starts under the bar on the screen's pixels, whatever scale the
// graphics are drawn at.
TEST_F(WebViewDialog, ThePageStartsUnderTheBarOnEveryScreen) {
  struct Case {
    const char* what;
    double graphicsScale;
    int pixelWidth, pixelHeight;
    double top;
  };
  const Case cases[] = {
      {"a standard screen", 1, 1024, 768, 66},
      {"a dense screen, @2x graphics", 2, 2048, 1536, 132},
      {"a dense screen on the standard profile (graphics at scale 1)", 1, 2048, 1536, 132},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Config::graphicsScale = c.graphicsScale;
    Config::pixelWidth = c.pixelWidth;
    Config::pixelHeight = c.pixelHeight;
    Config::stageWidth = 1024;
    Config::stageHeight = 768;
    auto d = open();
    until([&] { return d->webView() && !d->webView()->location().empty(); });
    EXPECT_DOUBLE_EQ(d->webView()->viewPort().y, c.top);
    EXPECT_DOUBLE_EQ(d->webView()->viewPort().height, c.pixelHeight - c.top);
    d->removeFromParent(true);
    step(2);
  }
}

}  // namespace
}  // namespace vostrelka::testing
