/*
 * Drives the button handler of RateMeAlert without a real dialog or browser. A test registers an
 * "apps" document, presses a button through a dispatched event, and then looks at the stored
 * setting, the recorded launches and the trace lines. Button 1 saves the rating and follows the
 * link of the store named in Config::store; buttons 0 and 2 just close. The alert, the assets and
 * the save data are global state, so the fixture sets them up and clears them around each test.
 */
#include "utils/RateMeAlert.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "assets/Assets.h"
#include "core/Config.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "native/UIAlertView.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"
#include "test_support.h"

namespace vostrelka {
namespace {

std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Puts the given link in the apple entry of the game itself. The second apple link, under
// moreapps, is a decoy that must not be picked. The text goes in unescaped, so a link holding a
// quote, "<" or "&" would break the XML.
std::string appsWith(const std::string& appleLink) {
  return "<apps><vostrelka><apple link=\"" + appleLink +
         "\"/><google link=\"https://example.com/g\"/></vostrelka>"
         "<moreapps><app><apple link=\"https://example.com/other\"/></app></moreapps></apps>";
}

class RateMeAlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before initSO so that the save data opened there stays in memory and no test reads what
    // another run left on disk.
    rt::SharedObject::setDirectory({});  // memory-only store
    SaveManager::close();
    SaveManager::initSO(true);
    // Drops the lines traced by the set-up itself, so that tests see just their own.
    traces.clear();
    Config::store = Config::STORE_APPLE;
    RateMeAlert::_alert = QVAlertExtension::getInstance();
  }
  void TearDown() override {
    runtime.reset();
    RateMeAlert::_alert.reset();
    // MissingDataOrRuntimeIsTraced depends on starting with no "apps" data.
    Assets::removeBinary("apps");
    SaveManager::close();
  }

  void startRuntime() {
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions());
    // Stands in for the system's opener: records the last argument, the address, and reports
    // success, so nothing is launched.
    runtime->setUrlLauncher([this](const std::vector<std::string>& argv) {
      launched.push_back(argv.back());
      return true;
    });
  }

  // Registers the handler as a prompt would and presses a button.
  void press(int button) {
    // show() registers nothing, so the open flag and the listener id are set by hand. The handler
    // needs that id to take its listener off again, which the tests check after a press.
    RateMeAlert::_alertOpen = true;
    RateMeAlert::_listenerId = RateMeAlert::_alert->addEventListener(
        QVAlertEvent::ALERT_BUTTON_CLICKED, [](QVAlertEvent& e) { RateMeAlert::onAlertButtonClicked(e); });
    QVAlertEvent e(QVAlertEvent::ALERT_BUTTON_CLICKED);
    e.buttonIndex = button;
    RateMeAlert::_alert->dispatchEvent(e);
  }

  bool traced(const std::string& part) const { return traces.contains(part); }

  // Null until startRuntime(), which lets a test press a button with no runtime present.
  std::unique_ptr<rt::Runtime> runtime;
  std::vector<std::string> launched;
  vktest::TraceCapture traces;
};

TEST_F(RateMeAlertTest, ShowOpensNothing) {
  RateMeAlert::show();
  EXPECT_EQ(native::UIAlertView::shownCount(), 0);
  EXPECT_FALSE(QVAlertExtension::getInstance()->hasEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED));
  EXPECT_FALSE(RateMeAlert::_alertOpen);
}

TEST_F(RateMeAlertTest, RatingButtonStoresTheSettingAndOpensTheStorePage) {
  startRuntime();
  Assets::registerBinary("apps", bytes(appsWith("https://example.com/apple")));
  press(1);
  EXPECT_EQ(SaveManager::getSetting(Settings::GAME_RATED), val::Value(true));
  EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/apple"}));
  EXPECT_FALSE(RateMeAlert::_alertOpen);
  EXPECT_FALSE(RateMeAlert::_alert->hasEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED));

  // The handler reads the store at press time, so the same document now yields the google link.
  Config::store = Config::STORE_GOOGLE;
  press(1);
  EXPECT_EQ(launched.back(), "https://example.com/g");
}

TEST_F(RateMeAlertTest, OtherButtonsOnlyClose) {
  startRuntime();
  Assets::registerBinary("apps", bytes(appsWith("https://example.com/apple")));
  for (int button : {0, 2}) {
    press(button);
    // A setting that was not written reads as null, not false.
    EXPECT_EQ(SaveManager::getSetting(Settings::GAME_RATED), val::Value::null()) << button;
    EXPECT_TRUE(launched.empty()) << button;
    EXPECT_FALSE(RateMeAlert::_alertOpen) << button;
    EXPECT_FALSE(RateMeAlert::_alert->hasEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED)) << button;
  }
}

TEST_F(RateMeAlertTest, OnlyWebAddressesAreOpened) {
  startRuntime();
  struct Case {
    const char* link;
    bool opened;
  };
  const Case cases[] = {
      {"http://example.com/a", true},     {"HTTPS://example.com/b", true}, {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},     {"--help", false},               {"/usr/bin/xterm", false},
      {"https://", false},                {"httpx://example.com", false},
  };
  for (const Case& c : cases) {
    // Both records are emptied for each row, or a launch or refusal from the row before would
    // satisfy the checks.
    launched.clear();
    traces.clear();
    Assets::registerBinary("apps", bytes(appsWith(c.link)));
    press(1);
    EXPECT_EQ(!launched.empty(), c.opened) << c.link;
    if (!c.opened) {
      EXPECT_TRUE(traced("[RateMeAlert] refusing")) << c.link;
    }
    EXPECT_EQ(SaveManager::getSetting(Settings::GAME_RATED), val::Value(true)) << c.link;
    EXPECT_FALSE(RateMeAlert::_alertOpen);
  }
}

TEST(RateMeAlertLinks, ControlCharactersAreRefused) {
  EXPECT_TRUE(RateMeAlert::isWebAddress("https://a.example/b"));
  EXPECT_FALSE(RateMeAlert::isWebAddress("https://a.example/\nb"));
  // The explicit length of 20 keeps the NUL and the "b" after it. Built from a plain C string, the
  // text would end after 18 characters and pass as a valid address.
  EXPECT_FALSE(RateMeAlert::isWebAddress(std::string("https://a.example/\0b", 20)));
  EXPECT_FALSE(RateMeAlert::isWebAddress("https://a.example/\x7f"));
}

TEST_F(RateMeAlertTest, MissingDataOrRuntimeIsTraced) {
  // Each press gets one stage further than the last: no data, then broken XML, then a document
  // without an apple entry, then a good link with nothing to open it.
  press(1);  // no "apps" data at all
  EXPECT_TRUE(traced("\"apps\" are not loaded"));
  Assets::registerBinary("apps", bytes("<apps><vostrelka>"));
  press(1);
  EXPECT_TRUE(traced("\"apps\" are malformed"));
  Assets::registerBinary("apps", bytes("<apps><vostrelka/></apps>"));
  press(1);
  EXPECT_TRUE(traced("no store link for \"apple\""));
  Assets::registerBinary("apps", bytes(appsWith("https://example.com/apple")));
  press(1);  // no runtime to open it with
  EXPECT_TRUE(traced("[RateMeAlert] no runtime"));
  EXPECT_EQ(SaveManager::getSetting(Settings::GAME_RATED), val::Value(true));
  // Holds if all four failing presses removed their listener; one left behind by an early exit
  // would show here.
  EXPECT_FALSE(RateMeAlert::_alert->hasEventListener(QVAlertEvent::ALERT_BUTTON_CLICKED));
}

TEST(RateMeAlertContent, TheGameStoreLinksAreWebAddresses) {
  const auto path = std::filesystem::path(VK_SOURCE_DIR) / "content/data/apps.xml";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no content data";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(path.c_str()));
  for (const std::string* store : {&Config::STORE_APPLE, &Config::STORE_GOOGLE, &Config::STORE_AMAZON}) {
    // pugixml answers missing nodes with empty values, so an absent store entry gives an empty
    // link here instead of a crash.
    const std::string link =
        doc.document_element().child("vostrelka").child(store->c_str()).attribute("link").value();
    EXPECT_TRUE(RateMeAlert::isWebAddress(link)) << *store << ": " << link;
  }
}

}  // namespace
}  // namespace vostrelka
