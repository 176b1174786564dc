// The application's end with the whole game on an iOS device, started as
// the game starts (GameProcess): however it ends, the analytics session the
// game opened is closed and uploaded while the game still stands, before
// the trackers are disposed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreHarness.h"
#include "assets/AssetsLoader.h"
#include "core/GameProcess.h"
#include "native/LocalyticsSession.h"
#include "platform/display/text_field.h"
#include "platform/runtime/app_ending.h"

namespace vostrelka::testing {
namespace {

struct Ending {
  const char* what;
  std::function<void(rt::Runtime&, std::unique_ptr<GameProcess>&)> end;
};

class AppEnding : public ::testing::TestWithParam<Ending> {
 protected:
  void TearDown() override {
    process_.reset();
    AssetsLoader::release();
    Assets::destroyForTests();
    disp::TextField::unregisterAllBitmapFonts();
    runtime_.reset();
    rt::setTraceSink({});
    SoundSeam::reset();
    SoundManager::resetForTests();
    SaveManager::close();
    Config::reset();
    native::resetStandInServices();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  std::filesystem::path dataDir_;
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<GameProcess> process_;
};

// The position of the first trace line holding `part`, or -1.
long lineOf(const std::vector<std::string>& lines, const std::string& part) {
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
  return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
}

TEST_P(AppEnding, TheAnalyticsSessionIsClosedAndUploadedWhileTheGameStands) {
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  dataDir_ = freshDir("vk-ending-");
  native::resetStandInServices();
  runtime_ = std::make_unique<rt::Runtime>(headlessOptions("ipad", dataDir_));
  process_ = std::make_unique<GameProcess>(*runtime_);
  process_->stepPastSplash(60 * 60);
  ASSERT_EQ(StateManager::stateName(), "story");
  auto& session = native::LocalyticsSession::sharedLocalyticsSession();
  ASSERT_TRUE(session.open()) << "the game's start-up opened the session";

  // What the game looks like when the notice is heard (the analytics
  // observer was there first, so it has had it).
  bool heard = false, closedThen = false, gameStood = false;
  runtime_->appEnding().addListener([&](rt::AppEndingEvent&) {
    heard = true;
    closedThen = !session.open();
    gameStood = static_cast<bool>(Tracking::tracker) && StateManager::stateName() == "story";
  });
  GetParam().end(*runtime_, process_);
  EXPECT_TRUE(heard);
  EXPECT_TRUE(closedThen);
  EXPECT_TRUE(gameStood) << "nothing torn down yet";
  process_.reset();

  const auto& calls = session.calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"close", "upload"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "close"), 1) << "closed once";
  // The stand-in's trace shows it, before the game's own exit line.
  const long close = lineOf(lines, "[LocalyticsSession] close"), exit = lineOf(lines, "[Vostrelka] exit in state");
  EXPECT_GE(close, 0);
  EXPECT_LT(close, lineOf(lines, "[LocalyticsSession] upload"));
  EXPECT_LT(close, exit);
}

INSTANTIATE_TEST_SUITE_P(
    HoweverItEnds, AppEnding,
    ::testing::Values(
        Ending{"the window closed",
               [](rt::Runtime& runtime, std::unique_ptr<GameProcess>&) {
                 SDL_Event quit{};
                 quit.type = SDL_QUIT;
                 SDL_PushEvent(&quit);
                 runtime.run();
               }},
        Ending{"the back key on the story",
               [](rt::Runtime& runtime, std::unique_ptr<GameProcess>&) {
                 rt::NativeEvent back;
                 back.type = "keyDown";
                 back.keyCode = rt::KEY_BACK;
                 runtime.dispatchEvent(back);
                 runtime.run();
               }},
        Ending{"a tool stepping the game ends it",
               [](rt::Runtime&, std::unique_ptr<GameProcess>& process) { process.reset(); }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace vostrelka::testing
