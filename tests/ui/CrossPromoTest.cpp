// The cross-promotion dialog: the store address read from the "apps" data
// (and "" for anything missing), the apple build's badge and dead splash,
// another store's splash that opens its https address and leaves at once,
// the addresses that are never handed to the system, and the close.
#include "ui/modal/CrossPromo.h"

#include <gtest/gtest.h>

#include "UiHarness.h"
#include "managers/Tracking.h"
#include "tracking/RecordingTracker.h"
#include "utils/NavigateToURL.h"

namespace vostrelka::testing {
namespace {

// Each entry serves a case: the app's own address sits outside moreapps and must not be picked,
// the second app must lose to the first, and amazon is there but has no link.
const char* const kApps = R"(<apps>
  <vostrelka><apple link="https://example.com/self"/></vostrelka>
  <moreapps>
    <app><apple link="https://example.com/rovers/apple"/><google link="https://example.com/rovers/google"/>
         <amazon/></app>
    <app><apple link="https://example.com/second"/></app>
  </moreapps>
</apps>)";

// Copies the characters with no terminator added, so an empty string becomes an empty vector and
// cut-off XML ends just where its text does.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

class CrossPromoDialog : public UiFixture {
 protected:
  // The atlases and the "apps" data have to be registered before a dialog is built, as it takes
  // its pictures and address from them. The launcher stands in for the system: it keeps the last
  // argument, which is the address, and reports success without starting anything.
  void SetUp() override {
    UiFixture::SetUp();
    addAtlas("ui", {{"menus/icon_x_red", {80, 80}}});
    addAtlas("ui_home", {{"crosspromo_splash", {640, 440}}, {"crosspromo_splash_appstore", {200, 64}}});
    Assets::registerBinary("apps", bytes(kApps));
    recorder = std::make_shared<RecordingTracker>();
    Tracking::alsoReportTo(recorder);
    Tracking::init();
    runtime->setUrlLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  // The store is set before the dialog is constructed, because the badge and the address both
  // depend on it. No frame is stepped here, so a test can act on the dialog before its intro
  // moves.
  std::shared_ptr<CrossPromo> open(const std::string& store) {
    Config::store = store;
    auto d = std::make_shared<CrossPromo>();
    top()->addChild(d);
    return d;
  }
  void back() { vktest::backKey(*runtime); }
  std::vector<std::string> opened;
  std::shared_ptr<RecordingTracker> recorder;
};

TEST(CrossPromoLink, TheFirstPromotedAppsAddressForTheStoreOrNothing) {
  struct Case {
    const char* xml;
    const char* store;
    const char* link;
  };
  // The last five rows are data that must give an empty address and not fail: only the app's own
  // link, no promoted app, an attribute cut off in the middle, plain text, and no bytes at all.
  const Case cases[] = {{kApps, "apple", "https://example.com/rovers/apple"},
                        {kApps, "google", "https://example.com/rovers/google"},
                        {kApps, "amazon", ""},  // the element without its link
                        {kApps, "nokia", ""},
                        {"<apps><vostrelka><apple link=\"https://x\"/></vostrelka></apps>", "apple", ""},
                        {"<apps><moreapps/></apps>", "apple", ""},
                        {"<apps><moreapps><app><apple link=\"https://a", "apple", ""},
                        {"not xml at all", "apple", ""},
                        {"", "apple", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " in " + c.xml);
    EXPECT_EQ(CrossPromo::readStoreLink(bytes(c.xml), c.store), c.link);
  }
}

TEST_F(CrossPromoDialog, OnlyPlainHttpsAddressesReachTheSystem) {
  vktest::TraceCapture traces;
  // The two https entries with a space and a newline show that the right scheme is not enough for
  // an address to pass.
  const std::string refused[] = {"", "http://example.com/", "itms-apps://itunes.apple.com/app/id1",
                                 "market://details?id=x", "amzn://apps/android?p=x", "javascript:alert(1)",
                                 "https://example.com/a b", "https://example.com/\n", "file:///etc/passwd"};
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    // Cleared in each round, so the "[Test]" trace must come from this address and not from an
    // earlier one.
    traces.clear();
    EXPECT_FALSE(navigateToURL(url, "Test"));
    EXPECT_TRUE(traces.contains("[Test]")) << traces.text();
  }
  EXPECT_TRUE(opened.empty());
  // The accepted address proves that the launcher is connected; without it the empty list above
  // would mean little.
  EXPECT_TRUE(navigateToURL("https://example.com/rovers", "Test"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/rovers"}));
}

TEST_F(CrossPromoDialog, TheAppleBuildShowsTheBadgeAndItsSplashOpensNothing) {
  auto d = open("apple");
  EXPECT_TRUE(d->hasBadge());
  EXPECT_EQ(d->storeLink(), "https://example.com/rovers/apple");
  step(3);
  EXPECT_EQ(sounds, (std::vector<std::string>{"black_overlay"}));
  // Forgets the opening sound, so the check below sees only what the splash causes. The 60 frames
  // outlast a 0.78 s departure, so a delayed closing would show too.
  sounds.clear();
  d->splash()->dispatchEventWith(disp::events::TRIGGERED, true);
  step(60);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(d->parent(), top().get()) << "the dialog stays";
}

TEST_F(CrossPromoDialog, AnotherStoresSplashOpensItsAddressAndTheDialogGoesAtOnce) {
  auto tracker = recorder;
  auto d = open("google");
  EXPECT_FALSE(d->hasBadge());
  ASSERT_TRUE(tracker);
  EXPECT_EQ(tracker->eventNames(), (std::vector<std::string>{"Modal tarnwickRovers"}));
  // The splash answers while the close button is still off.
  step(3);
  EXPECT_FALSE(d->closeButton()->enabled());
  d->splash()->dispatchEventWith(disp::events::TRIGGERED, true);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/rovers/google"}));
  EXPECT_EQ(soundCount("button"), 1);
  // Checked with no frame stepped since the splash fired, so the removal must happen inside the
  // event itself.
  EXPECT_EQ(d->parent(), nullptr) << "gone without the departure";
  EXPECT_FALSE(StageManager::backFunctionModal) << "the back key is the screen's again";
  // Long enough for a normal departure to have played its closing sound, had one been started.
  step(60);
  EXPECT_EQ(soundCount("black_overlay_close"), 0);
}

TEST_F(CrossPromoDialog, AnEmptyOrRefusedAddressStillClosesTheDialog) {
  // Replaces the data from SetUp and has to come before open. Google now has no element, which
  // gives an empty address; amazon has one that navigateToURL refuses. Both dialogs must still go.
  Assets::registerBinary("apps", bytes("<apps><moreapps><app><amazon link=\"itms-apps://x\"/></app></moreapps></apps>"));
  auto d = open("google");
  EXPECT_EQ(d->storeLink(), "");
  d->splash()->dispatchEventWith(disp::events::TRIGGERED, true);
  EXPECT_EQ(d->parent(), nullptr);
  auto e = open("amazon");
  e->splash()->dispatchEventWith(disp::events::TRIGGERED, true);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(e->parent(), nullptr);
}

TEST_F(CrossPromoDialog, TheBackKeyClosesFromTheStartAndTheButtonAfterTheIntro) {
  auto d = open("apple");
  step(20);
  EXPECT_FALSE(d->closeButton()->enabled());
  step(14);  // the intro starts on the second frame and lasts 0.5 s
  EXPECT_TRUE(d->closeButton()->enabled());
  back();
  // The second press falls within the departure and must not start another one or repeat its
  // sound.
  back();
  step(11);
  EXPECT_EQ(d->parent(), top().get());
  // 11 + 38 = 49 frames, about 0.82 s, just past the 0.78 s departure; after the first 11 the
  // dialog was still on the stage.
  step(38);
  EXPECT_EQ(d->parent(), nullptr) << "0.78 s after the press";
  EXPECT_EQ(soundCount("black_overlay_close"), 1);
  step(60);
  EXPECT_EQ(soundCount("black_overlay_close"), 1) << "one departure";

  // Closed right away: the back key works before the first frame.
  auto early = open("apple");
  back();
  step(60);
  EXPECT_EQ(early->parent(), nullptr);
}

}  // namespace
}  // namespace vostrelka::testing
