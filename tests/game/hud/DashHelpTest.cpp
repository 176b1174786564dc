// The dash help: its layout and finger passes, show and hide at every
// point of their fades, and the game's rule that a full bar shows it until
// the player's first dash.
#include "HudFixture.h"
#include "platform/display/quad.h"

namespace vostrelka::testing {
namespace {

class DashHelpTest : public HudFixture {
 protected:
  DashHelp& help() {
    if (!help_) help_ = DashHelp::create(Game::juggler);
    return *help_;
  }
  void TearDown() override {
    if (help_) help_->dispose();
    help_.reset();
    HudFixture::TearDown();
  }
  // The game scene's dash help, as the scene builds it for a player who has
  // never dashed.
  void withGameHelp() {
    game->offerDashHelp();
    ASSERT_TRUE(game->dashHelp);
  }
  std::shared_ptr<DashHelp> help_;
};

TEST_F(DashHelpTest, StandsOverTheMiddleAndLetsTouchesThrough) {
  DashHelp& h = help();
  EXPECT_EQ(h.x(), 512);
  EXPECT_EQ(h.y(), 384 - 100);
  ASSERT_GT(h.arrow().width(), 0) << "instructions/dash_arrow missing";
  ASSERT_GT(h.finger().width(), 0) << "instructions/dash_finger missing";
  EXPECT_EQ(h.arrow().x(), -static_cast<int>(h.arrow().width() / 2));
  EXPECT_EQ(h.arrow().y(), 0);
  EXPECT_EQ(h.finger().y(), 30);
  EXPECT_FALSE(h.touchable());
  EXPECT_FALSE(h.visible());
  EXPECT_EQ(h.alpha(), 0);
  EXPECT_FALSE(h.displayed());
}

TEST_F(DashHelpTest, TheFingerSlidesAlongTheArrowEveryOnePointTwoSeconds) {
  DashHelp& h = help();
  h.show();
  EXPECT_TRUE(h.visible());
  EXPECT_EQ(h.finger().x(), -110);
  run(0.2);
  EXPECT_NEAR(h.finger().alpha(), 1, 1e-9);
  EXPECT_EQ(h.finger().x(), -110);
  run(0.1);
  EXPECT_NEAR(h.alpha(), 1, 1e-9) << "faded in over 0.3 s";
  run(0.3);
  EXPECT_NEAR(h.finger().x(), 10, 1e-9);
  run(0.45);
  EXPECT_LT(h.finger().alpha(), 1) << "fading out at the end of the pass";
  run(0.2);
  EXPECT_LT(h.finger().x(), 10) << "the next pass started again at the left";
  const std::size_t running = Game::juggler->size();
  const double x = h.finger().x();
  h.show();  // a second show changes nothing
  EXPECT_EQ(Game::juggler->size(), running) << "no second repeating call, no new pass";
  EXPECT_EQ(h.finger().x(), x);
}

TEST_F(DashHelpTest, HideFadesOutFromWhereverTheFadeInWas) {
  DashHelp& h = help();
  h.hide();  // hidden: nothing
  EXPECT_FALSE(h.visible());
  h.show();
  run(0.15);
  const double reached = h.alpha();
  ASSERT_GT(reached, 0);
  ASSERT_LT(reached, 1);
  h.hide();
  EXPECT_FALSE(h.displayed());
  run(0.15);
  EXPECT_GT(h.alpha(), 0) << "the fade-out takes the full 0.3 s";
  EXPECT_LT(h.alpha(), reached);
  EXPECT_TRUE(h.visible());
  h.hide();  // already fading out: nothing
  run(0.2);
  EXPECT_EQ(h.alpha(), 0);
  EXPECT_FALSE(h.visible());
  run(2.0);
  EXPECT_EQ(Game::juggler->size(), 0u) << "no pass is left running";
}

TEST_F(DashHelpTest, ShowDuringTheFadeOutCancelsIt) {
  DashHelp& h = help();
  h.show();
  run(0.5);
  h.hide();
  run(0.1);
  h.show();
  EXPECT_EQ(h.finger().x(), -110) << "the pass starts from the beginning";
  run(0.4);
  EXPECT_TRUE(h.visible()) << "the stopped fade-out never hides it";
  EXPECT_NEAR(h.alpha(), 1, 1e-9);
}

TEST_F(DashHelpTest, AFullBarShowsItUntilTheFirstDash) {
  build("survive");
  withGameHelp();
  const DashHelp& h = *game->dashHelp;
  hud->addDYK();
  EXPECT_TRUE(h.displayed());
  // A shield hides it only until the bar is full again.
  ASSERT_TRUE(hud->isDashable(false));
  EXPECT_FALSE(h.displayed());
  EXPECT_TRUE(game->showDashHelp());
  EXPECT_FALSE(SaveManager::getSetting(Settings::USER_DASHED).toBoolean());
  run(1.0);
  for (int i = 0; i < 10; ++i) hud->addCoin();
  EXPECT_TRUE(h.displayed()) << "the tenth coin asks for it again";
  // A dash hides it for good and stores that the player has dashed.
  ASSERT_TRUE(hud->isDashable(true));
  EXPECT_FALSE(h.displayed());
  EXPECT_FALSE(game->showDashHelp());
  EXPECT_TRUE(SaveManager::getSetting(Settings::USER_DASHED).toBoolean());
  run(1.0);
  hud->addDYK();
  EXPECT_FALSE(h.displayed()) << "never again in this run";
}

// Not part of the run: writes pictures of the HUD over a game background to
// the temporary folder, to look at (--gtest_also_run_disabled_tests).
TEST_F(DashHelpTest, DISABLED_WritesPicturesOfTheHud) {
  for (const char* challenge : {"champion", "kill", "survive"}) {
    build(challenge, 12000, 6);
    withGameHelp();
    auto stage = framework_->stage();
    auto background = disp::Quad::create(1024, 768, 0x6fa8dc);
    stage->addChild(background);
    stage->addChild(game->dashHelp);
    stage->addChild(hud);
    for (int i = 0; i < 9; ++i) hud->addCoin();
    hud->addEnemiesKilled();
    hud->addEnemiesKilled();
    hud->setDistance(4500, 3800);
    run(0.7);
    hud->addDYK();
    run(0.9);
    runtime_->step(FRAME);
    auto file = std::filesystem::temp_directory_path() / (std::string("vk-hud-") + challenge + ".png");
    EXPECT_TRUE(runtime_->screenshot(file));
    std::printf("wrote %s\n", file.c_str());
    background->removeFromParent(true);
    game->dashHelp->removeFromParent(true);
    TearDown();
  }
}

}  // namespace
}  // namespace vostrelka::testing
