// The HUD's layout per challenge, its counters and texts, the progress
// markers, and that every text fits its box in the HUD fonts.
#include <cmath>

#include "HudFixture.h"

namespace vostrelka::testing {
namespace {

// Builds a HUD for each challenge and compares its positions, texts and markers with fixed numbers
// or with sizes taken from the atlas pictures. Most values are read straight after a call such as
// setDistance or addCoin, because texts and markers change at once and only the icon's pop needs
// the clock. Tests that build several HUDs call TearDown between them to dispose of the previous
// game and reset the juggler; the fixture's own TearDown afterwards finds null pointers and skips
// them.
class HudLayout : public HudFixture {};

TEST_F(HudLayout, EachChallengeHasItsBarTrophyAndCounters) {
  struct Case {
    const char* challenge;
    const char* bar;
    const char* trophy;
    bool rival, kills;
  } cases[] = {
      {"champion", "hud/head_up_bar_sm", "hud/trophy_run", true, false},
      {"kill", "hud/head_up_bar_lg", "hud/trophy_skull", false, true},
      {"survive", "hud/head_up_bar_sm", "hud/trophy_time", false, false},
  };
  auto atlas = Assets::getAtlas(Assets::ATLAS_UI);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.challenge);
    HUD& h = build(c.challenge);
    auto barTexture = atlas->getTexture(c.bar);
    ASSERT_TRUE(barTexture);
    EXPECT_EQ(h.barImage().width(), barTexture->width());
    auto trophy = atlas->getTexture(c.trophy);
    ASSERT_TRUE(trophy);
    EXPECT_EQ(h.trophy().width(), trophy->width());
    EXPECT_EQ(h.progressBarWidth(), static_cast<int>(barTexture->width() - 66));
    EXPECT_EQ(h.x(), 1024 - 10 - barTexture->width()) << "right edge 10 inside the stage";
    EXPECT_EQ(h.y(), 15);
    EXPECT_EQ(h.trophy().x(), 37);
    // Half the height is rounded half up before the offset: a picture 75 high gives 37.5, then 38,
    // so the trophy stands at 29.
    EXPECT_EQ(h.trophy().y(), std::floor(barTexture->height() / 2 + 0.5) - 9);
    EXPECT_EQ(h.coinIcon().x(), 220);
    EXPECT_EQ(h.coinIcon().y(), 14);
    EXPECT_EQ(h.powerBar().x(), 305);
    EXPECT_EQ(h.powerBar().y(), 13);
    EXPECT_EQ(h.distanceText().text(), "0000");
    EXPECT_EQ(h.coinsText().text(), "000");
    EXPECT_EQ(h.opponentMarker() != nullptr, c.rival);
    EXPECT_EQ(h.enemiesText() != nullptr, c.kills);
    EXPECT_EQ(h.killTargetText() != nullptr, c.kills);
    // The markers keep these places until the first setDistance, which moves them onto the
    // progress scale that starts at x 14.
    EXPECT_EQ(h.heroMarker().x(), 586);
    EXPECT_EQ(h.heroMarker().y(), 48);
    if (c.rival) {
      EXPECT_EQ(h.opponentMarker()->x(), 416);
    }
    if (c.kills) {
      EXPECT_EQ(h.enemiesText()->text(), "00");
      // The target comes from the fixture's default of 5 enemies, padded to two digits.
      EXPECT_EQ(h.killTargetText()->text(), "/05");
      EXPECT_EQ(h.enemiesText()->x(), 544);
      EXPECT_GT(h.killTargetText()->x(), 544) << "after the count";
    }
    TearDown();
  }
}

TEST_F(HudLayout, TheCoinCountIsSilverForSilverCoinsAndGoldOtherwise) {
  // The empire must be set before build, which installs the callback that reports it and then
  // creates the HUD.
  empire = "rome";  // coin_silver
  EXPECT_EQ(build("survive").coinsText().fontName(), Assets::FONT_HUD_SILVER_50);
  EXPECT_GT(hud->coinIcon().width(), 0) << "hud/coin_silver";
  TearDown();
  empire = "egypt";  // coin_gold
  EXPECT_EQ(build("survive").coinsText().fontName(), Assets::FONT_HUD_GOLD_50);
  EXPECT_EQ(hud->distanceText().fontName(), Assets::FONT_HUD_WHITE_50);
}

TEST_F(HudLayout, EveryTextFitsItsBoxOnOneLine) {
  // A length of 1000000 is 10000 hundreds, a five-digit distance, and the 1000 coins below give a
  // count wider than its three-digit padding.
  HUD& h = build("kill", 1000000, 10);
  for (int i = 0; i < 1000; ++i) h.addCoin();
  // The distance text stays at "0000" until setDistance is called, even for a run that has not
  // moved.
  h.setDistance(0, 0);
  ASSERT_EQ(h.coinsText().text(), "1000");
  ASSERT_EQ(h.distanceText().text(), "10000");
  // The distance is not in this list; it is measured below with a length of 10000, which reads
  // "0100".
  for (const disp::TextField* tf : {&h.coinsText(), h.enemiesText(), h.killTargetText()}) {
    SCOPED_TRACE(tf->text());
    // The HUD hands its text fields out as const, and the cast gives the access that layout() and
    // textBounds() are called with here.
    auto* field = const_cast<disp::TextField*>(tf);
    EXPECT_EQ(field->layout().numLines, 1);
    EXPECT_LE(field->textBounds().right(), field->width() + 1e-9);
  }
  game->challengeLength = 10000;
  h.setDistance(0, 0);
  auto* distance = const_cast<disp::TextField*>(&h.distanceText());
  EXPECT_EQ(distance->layout().numLines, 1);
  EXPECT_LE(distance->textBounds().right(), distance->width() + 1e-9);
  // The count and its target read as one "00/10".
  auto* count = const_cast<disp::TextField*>(h.enemiesText());
  auto* target = const_cast<disp::TextField*>(h.killTargetText());
  // The figures' pictures overlap by no more than their clear margins, and
  // leave no gap either ("10 /11" reads as two numbers).
  const double gap = target->x() + target->textBounds().left() - (count->x() + count->textBounds().right());
  EXPECT_GE(gap, -5);
  EXPECT_LE(gap, 0);
}

TEST_F(HudLayout, TheKillCountRestsOnItsTargetOnceMet) {
  HUD& h = build("kill", 10000, 2);
  h.addEnemiesKilled();
  EXPECT_EQ(h.enemiesText()->text(), "01");
  EXPECT_EQ(h.enemiesText()->color(), 0xFFFFFFu);
  // Three kills against a target of 2: the shown number stops at the target while killCount goes
  // on.
  for (int i = 0; i < 2; ++i) h.addEnemiesKilled();
  EXPECT_EQ(h.killCount(), 3) << "every kill still counts";
  EXPECT_EQ(h.enemiesText()->text(), "02") << "not 03/02";
  EXPECT_NE(h.enemiesText()->color(), 0xFFFFFFu) << "the colour says the target is met";
  EXPECT_EQ(h.killTargetText()->color(), h.enemiesText()->color());
}

TEST_F(HudLayout, CountersArePaddedAndLongerNumbersShowWhole) {
  HUD& h = build("kill", 10000, 12);
  EXPECT_EQ(h.killTargetText()->text(), "/12");
  for (int i = 0; i < 7; ++i) h.addCoin();
  EXPECT_EQ(h.coins(), 7);
  EXPECT_EQ(h.coinsText().text(), "007");
  // Starts at 7 to carry on from the coins already added, ending on exactly 1000.
  for (int i = 7; i < 1000; ++i) h.addCoin();
  EXPECT_EQ(h.coinsText().text(), "1000");
  h.addEnemiesKilled();
  EXPECT_EQ(h.killCount(), 1);
  EXPECT_EQ(h.enemiesText()->text(), "01");
  EXPECT_EQ(h.enemyIcon()->scaleX(), 2) << "the icon pops";
  run(0.6);
  EXPECT_EQ(h.enemyIcon()->scaleX(), 1);
  EXPECT_EQ(h.coinIcon().scaleX(), 1);
}

// A survive HUD has no kill texts, so a reported kill must leave the count alone and not touch
// them.
TEST_F(HudLayout, KillsCountOnlyInKill) {
  HUD& h = build("survive");
  h.addEnemiesKilled();
  EXPECT_EQ(h.killCount(), 0);
}

// What is left is divided by 100 and rounded down: 30000 - 6300 = 23700 gives 237, and the last 1
// of 10000 - 9999 gives 0. A distance past the finish or an unusable length also reads "0000".
TEST_F(HudLayout, TheDistanceLeftIsInHundredsOfPixels) {
  struct Case {
    double length;
    int distance;
    const char* text;
  } cases[] = {
      {30000, 6300, "0237"},  {100000, 0, "1000"},  {10000, 9999, "0000"}, {10000, 12000, "0000"},
      {10000, 9900, "0001"},  {0, 500, "0000"},     {NAN, 500, "0000"},    {-50, 500, "0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.distance));
    HUD& h = build("champion", c.length);
    h.setDistance(c.distance, c.distance / 2);
    EXPECT_EQ(h.distanceText().text(), c.text);
    // A zero or NaN length used as a divisor would give a position that is not finite.
    EXPECT_TRUE(std::isfinite(h.heroMarker().x()));
    EXPECT_TRUE(std::isfinite(h.opponentMarker()->x()));
    // Written as a negation so that NaN is included: every comparison with NaN is false, so length
    // <= 0 would miss it.
    if (!(c.length > 0)) {
      EXPECT_EQ(h.heroMarker().x(), 14) << "a length that is no positive number leaves the markers at the start";
      EXPECT_EQ(h.opponentMarker()->x(), 14);
    }
    TearDown();
  }
}

TEST_F(HudLayout, MarkersFollowTheRunAndStopPastTheFinish) {
  HUD& h = build("champion", 10000);
  const double w = h.progressBarWidth();
  h.setDistance(0, 0);
  EXPECT_EQ(h.heroMarker().x(), 14);
  EXPECT_EQ(h.opponentMarker()->x(), 14);
  h.setDistance(5000, 2500);
  // The marker stands at distance / length of the bar's width, plus 14: with a width of 300,
  // halfway is 164 and a quarter is 89.
  EXPECT_DOUBLE_EQ(h.heroMarker().x(), w / 2 + 14);
  EXPECT_DOUBLE_EQ(h.opponentMarker()->x(), w / 4 + 14);
  EXPECT_EQ(h.heroMarker().y(), 48);
  // Past the finish whoever arrived first stands 10 further right.
  h.setDistance(20000, 20000);
  // The arrival flag is still false here, so the champion takes the further place.
  EXPECT_DOUBLE_EQ(h.heroMarker().x(), w + 20 + 14);
  EXPECT_DOUBLE_EQ(h.opponentMarker()->x(), w + 30 + 14);
  game->world->heroArrivedBeforeChampion = true;
  // The flag alone moves nothing; the markers are placed again only when setDistance is called.
  h.setDistance(20000, 20000);
  EXPECT_DOUBLE_EQ(h.heroMarker().x(), w + 30 + 14);
  EXPECT_DOUBLE_EQ(h.opponentMarker()->x(), w + 20 + 14);
}

TEST_F(HudLayout, TutorialHidesTheMarkersAndKeepsTheDistance) {
  // The endless length and the target of 8 are both overridden in the tutorial: the distance reads
  // "0000" and the target "/00".
  HUD& h = build("kill", INFINITY, 8, true);
  EXPECT_FALSE(h.heroMarker().visible());
  EXPECT_EQ(h.killTargetText()->text(), "/00");
  h.setDistance(4000, 0);
  EXPECT_EQ(h.distanceText().text(), "0000");
  EXPECT_EQ(h.heroMarker().x(), 586) << "the markers never move";
  TearDown();
  // Repeated for "champion", the challenge that also has an opponent marker to hide.
  HUD& c = build("champion", INFINITY, 0, true);
  EXPECT_FALSE(c.heroMarker().visible());
  EXPECT_FALSE(c.opponentMarker()->visible());
}

}  // namespace
}  // namespace vostrelka::testing
