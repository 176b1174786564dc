// The countdown of a run: "3" at once and silent, "2", "1" with a beep and a
// pop, "go" with the end sound (and the enemy's death in a kill challenge),
// the exit one second later and the run started when the panel has slid
// up; all on the game juggler, so a pause freezes it where it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "ModalHarness.h"
#include "game/engine/BaseWorld.h"
#include "platform/skeleton/world_clock.h"
#include "ui/modal/CountdownModal.h"
#include "ui/modal/PauseModal.h"

namespace vostrelka::testing {
namespace {

// A world of egypt's characters, left unbuilt: the countdown reads only its
// challenge and skeleton names, and starts it.
class CountdownWorld : public BaseWorld {
 public:
  CountdownWorld(Game* game, std::string challenge) : BaseWorld(game, std::move(challenge)) {
    heroArmatureAsset = "boy-egypt";
    championArmatureAsset = "egypt-champion";
    enemyArmatureAsset = "egypt-mummy";
  }
};

class CountdownTest : public ModalFixture {
 protected:
  // A game of egypt's `challenge` on the stage, with its world and countdown,
  // opened (the game juggler runs with the frame loop).
  void build(const std::string& challenge, bool withSkeletons = true) {
    if (withSkeletons)
      for (const char* s : {"boy-egypt", "egypt-champion", "egypt-mummy"}) addSkeleton(s);
    game = std::make_shared<Game>();
    game->empire = "egypt";
    game->challenge = challenge;
    game->star = 1;
    game->world = std::make_shared<CountdownWorld>(game.get(), challenge);
    countdown = std::make_shared<CountdownModal>(*game);
    game->addChild(countdown);
    Layers::uiBottom()->addChild(game);
    game->sceneOpening();
  }
  void TearDown() override {
    if (game) game->removeFromParent(true);
    game.reset();
    countdown.reset();
    skel::WorldClock::clock.clear();
    ModalFixture::TearDown();
  }

  std::shared_ptr<Game> game;
  std::shared_ptr<CountdownModal> countdown;
};

TEST_F(CountdownTest, CountsThreeTwoOneGoThenStartsTheRunAfterTheSlide) {
  build("survive");
  EXPECT_EQ(countdown->stepName(), "3") << "on screen from construction";
  EXPECT_TRUE(sounds.empty()) << "the first step is silent";
  EXPECT_DOUBLE_EQ(countdown->stepPicture()->scaleX(), 1) << "and does not pop";

  struct Step {
    double at;
    const char* name;
    const char* sound;
  };
  for (Step s : {Step{1.0, "2", "countdown_beep"}, Step{2.0, "1", "countdown_beep"}, Step{3.0, "go", "countdown_end"}}) {
    sounds.clear();
    volumes.clear();
    pass(s.at - Game::juggler->elapsedTime() - 0.05);
    EXPECT_NE(countdown->stepName(), s.name) << "not before " << s.at << " s";
    pass(0.1);
    EXPECT_EQ(countdown->stepName(), s.name);
    ASSERT_EQ(sounds, std::vector<std::string>{s.sound});
    EXPECT_DOUBLE_EQ(volumes[0], 0.5);
    EXPECT_TRUE(Game::juggler->containsTweens(countdown->stepPicture())) << "it pops";
    EXPECT_EQ(countdown->panel()->numChildren(),
              // title, tips, circle, hero arrow, the hero, one step picture
              6)
        << "the previous step picture has gone";
  }
  pass(0.35);
  EXPECT_NEAR(countdown->stepPicture()->scaleX(), 1, 1e-9) << "the pop lasts 0.3 s";

  // The exit at 4 s: the closing sound, the hero off the clock, the slide.
  sounds.clear();
  pass(4.0 - Game::juggler->elapsedTime() + 0.05);
  EXPECT_EQ(sounds, std::vector<std::string>{"black_overlay_close"});
  EXPECT_FALSE(skel::WorldClock::clock.contains(countdown->hero()));
  EXPECT_FALSE(game->started()) << "not before the slide has ended";
  EXPECT_FALSE(game->world->worldScrolling);
  std::weak_ptr<CountdownModal> gone = countdown;
  countdown.reset();
  pass(0.2);
  EXPECT_TRUE(game->started());
  EXPECT_TRUE(game->world->worldScrolling);
  EXPECT_TRUE(gone.expired()) << "removed and disposed";
}

TEST_F(CountdownTest, TheChallengePlacesItsCharacters) {
  struct Case {
    const char* challenge;
    bool opponent, redArrow;
  };
  for (Case c : {Case{"survive", false, false}, Case{"champion", true, true}, Case{"kill", true, false}}) {
    SCOPED_TRACE(c.challenge);
    build(c.challenge);
    const double circleY = countdown->circlePicture()->y();
    EXPECT_DOUBLE_EQ(countdown->circlePicture()->y(), 90 + 70);
    EXPECT_DOUBLE_EQ(countdown->circlePicture()->x(), 280);
    ASSERT_TRUE(countdown->hero());
    EXPECT_DOUBLE_EQ(countdown->hero()->display()->x(), 80);
    EXPECT_DOUBLE_EQ(countdown->hero()->display()->y(), circleY + 70);
    EXPECT_EQ(countdown->hero()->animation().lastAnimationName(), "run");
    EXPECT_TRUE(skel::WorldClock::clock.contains(countdown->hero()));
    EXPECT_DOUBLE_EQ(countdown->heroArrow()->x(), 80);
    EXPECT_EQ(static_cast<bool>(countdown->opponent()), c.opponent);
    if (c.opponent) {
      EXPECT_DOUBLE_EQ(countdown->opponent()->display()->x(), 560 - 80);
      EXPECT_DOUBLE_EQ(countdown->opponent()->display()->y(), circleY + 70);
    }
    EXPECT_EQ(static_cast<bool>(countdown->opponentArrow()), c.redArrow);
    // Centred on the title, tips and circle: 560 wide, from the title's top
    // to the tips' bottom (90 + 170 + 90).
    EXPECT_DOUBLE_EQ(countdown->panel()->x(), std::floor((1024 - 560) / 2.0 + 0.5));
    EXPECT_DOUBLE_EQ(countdown->panel()->y(), std::floor((768 - 350) / 2.0 + 0.5));
    game->removeFromParent(true);
  }
}

TEST_F(CountdownTest, AKillChallengesEnemyDiesOnGoWithOneDeathSound) {
  build("kill");
  pass(3.05);
  EXPECT_EQ(countdown->stepName(), "go");
  EXPECT_EQ(countdown->opponent()->animation().lastAnimationName(), "die2");
  int deaths = soundCount("enemy_death_01") + soundCount("enemy_death_02") + soundCount("enemy_death_03");
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(soundCount("countdown_end"), 1);
  EXPECT_EQ(sounds.size(), 4u) << "two beeps before, no other sound";
}

TEST(CountdownDeathSound, DrawsMapToTheThreeSoundsAndADrawOfOneCountsAsThree) {
  const struct {
    double draw;
    int sound;
  } cases[] = {{0.0, 1}, {0.33, 1}, {0.34, 2}, {0.66, 2}, {0.67, 3}, {0.9999, 3}, {1.0, 3}, {-0.5, 1}, {7.0, 3}};
  for (const auto& c : cases) EXPECT_EQ(CountdownModal::deathSoundNumber(c.draw), c.sound) << "draw " << c.draw;
}

TEST_F(CountdownTest, APauseFreezesTheCountAndItsCharactersWhereTheyStand) {
  build("champion");
  pass(1.5);
  ASSERT_EQ(countdown->stepName(), "2");
  game->onPause();
  ASSERT_TRUE(game->pauseModal());
  EXPECT_FALSE(framework->juggler()->contains(Game::juggler.get()));
  const double clockBefore = Game::juggler->elapsedTime();
  pass(5);
  EXPECT_EQ(countdown->stepName(), "2") << "the count stands still";
  EXPECT_DOUBLE_EQ(Game::juggler->elapsedTime(), clockBefore);
  // A second pause while the dialog is up makes no second dialog.
  auto dialog = game->pauseModal();
  game->onPause();
  EXPECT_EQ(game->pauseModal(), dialog);
  EXPECT_EQ(game->pauseCount(), 1);

  game->onResume();
  EXPECT_TRUE(framework->juggler()->contains(Game::juggler.get()));
  pass(0.45);
  EXPECT_EQ(countdown->stepName(), "2") << "the step's delay goes on from where it stopped";
  pass(0.1);
  EXPECT_EQ(countdown->stepName(), "1");
}

TEST_F(CountdownTest, MissingSkeletonsShowNoCharacters) {
  build("kill", false);
  EXPECT_FALSE(countdown->hero());
  EXPECT_FALSE(countdown->opponent());
  EXPECT_TRUE(traced("no armature \"boy-egypt\""));
  pass(4.3);
  EXPECT_TRUE(game->started()) << "the run starts all the same";
}

TEST_F(CountdownTest, DisposingTheCountdownDisposesItsArmaturesAndStopsItsCalls) {
  build("kill");
  auto hero = countdown->hero();
  auto enemy = countdown->opponent();
  std::weak_ptr<disp::DisplayObject> heroDisplay = hero->display();
  game->removeFromParent(true);  // the scene goes mid-count
  EXPECT_FALSE(skel::WorldClock::clock.contains(hero));
  EXPECT_FALSE(skel::WorldClock::clock.contains(enemy));
  EXPECT_FALSE(hero->display()->parent()) << "the armature was disposed";
  // Nothing of the countdown runs on the shared juggler any more.
  sounds.clear();
  for (int i = 0; i < 300; ++i) Game::juggler->advanceTime(FRAME);
  EXPECT_TRUE(sounds.empty());
  EXPECT_FALSE(game->started());
}

}  // namespace
}  // namespace vostrelka::testing
