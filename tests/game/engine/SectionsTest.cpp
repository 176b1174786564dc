// The level sections: filing the data per challenge, the order in which a
// run's sections come (start, random, factoid, end, filler), the faults of
// broken data, and the pools over a long run.
#include <algorithm>
#include <iomanip>
#include <set>
#include <sstream>

#include "SectionsFixture.h"
#include "game/engine/SectionRecord.h"

using namespace vostrelka;
using namespace vostrelka::testing;

namespace {

// Sections whose ground hook lays stub floor bodies (one per ground run)
// and logs which record it was given, so a run's order can be read back.
class ScriptedSections : public BaseSections {
 public:
  struct Built {
    std::string name;  // "filler" for a flat tile
    double at;         // level x where it begins
    std::int32_t width;
  };
  ScriptedSections(BaseWorld& w, const std::string& asset) : BaseSections(w) {
    sectionsDataAsset = asset;
    groundTileWidth = 361;
    pitfallTileWidth = 210;
    objectsBodiesTypes = {{"vase1", BodyTypes::BREAKABLE}, {"box", BodyTypes::UNBREAKABLE}};
    init();
  }
  std::vector<Built> log;

 protected:
  std::int32_t generateSectionGround(const std::vector<std::int32_t>& d, disp::Sprite&, int index,
                                     std::int32_t offset) override {
    std::string name = "filler";
    for (const auto& r : records())
      if (&r.ground == &d) name = r.name;
    std::int32_t x = 0;
    for (std::size_t k = 0; k < d.size(); ++k) {
      const std::int32_t w = d[k] * (k % 2 ? 210 : 361);
      if (k % 2 == 0 && d[k] > 0)
        addBodyGround(index, static_cast<std::int32_t>(globalOffset) + offset + x, w, k + 1 < d.size() && d[k + 1] > 0);
      x += w;
    }
    log.push_back({name, offset + globalOffset, x});
    return x;
  }
};

class Sections : public SectionsFixture {
 protected:
  ScriptedSections& build(const std::string& challenge, double length, int sectionsType = 3, bool tutorial = false) {
    makeWorld(challenge, length, sectionsType, tutorial);
    auto s = std::make_shared<ScriptedSections>(*world, "test-sections");
    sections = s;
    return *s;
  }
  // Scrolls until `frames` frames of 10 px have passed or the end has been
  // laid and one more screen generated after it.
  void scroll(ScriptedSections& s, int frames, double px = 10) {
    for (int i = 0; i < frames; ++i) s.scrollContent(px);
  }
  static std::vector<std::string> pooled(const BaseSections& s) {
    std::vector<std::string> out;
    for (auto* r : s.sectionsData) out.push_back(r->name);
    return out;
  }
};

// ---------------------------------------------------------------- filing

TEST_F(Sections, SizesComeFromTheTileCounts) {
  setData("test-sections", {record("start", 1, "3"), record("a", 1, "4,1,3"), record("b", 1, "2"),
                            record("c", 1, "0,2,3"), record("d", 1, " 2 , x ,1")});
  auto& s = build("survive", 9000);
  std::map<std::string, std::int32_t> size;
  for (const auto& r : s.records()) size[r.name] = r.size;
  EXPECT_EQ(size["a"], 2737);
  EXPECT_EQ(size["b"], 722);
  EXPECT_EQ(size["c"], 1503);
  // White space is allowed and a part that is no number counts as 0.
  EXPECT_EQ(size["d"], 722 + 361);
}

TEST_F(Sections, EachChallengeKeepsItsSections) {
  struct Case {
    const char* challenge;
    std::vector<const char*> ground;
    std::vector<bool> pooled;
  };
  // The profiles are separate data sets, so the single-pit count starts at
  // 0 for each (a ground-only start section opens every set).
  const std::vector<Case> cases = {
      {"kill", {"4,1,3", "4,0,3", "5"}, {false, true, true}},
      {"champion", {"4,3,2"}, {false}},
      {"champion", {"4,2,2"}, {true}},
      {"champion", {"4,1,0,2,3"}, {false}},
      {"champion", {"4,1,0,1,0,2,3"}, {true}},
      {"champion", {"4,1,1,2,3"}, {true}},
      {"survive", {"4,1,0,2,3", "4,5,4"}, {true, true}},
      {"kill", {"4,1,0,2,3"}, {false}},
  };
  for (const auto& c : cases) {
    std::vector<val::Value> recs{record("start", 1, "3")};
    for (std::size_t i = 0; i < c.ground.size(); ++i) recs.push_back(record("s" + std::to_string(i), 1, c.ground[i]));
    Assets::registerBinary("test-sections", val::amf3::write(val::Value::array(recs)));
    auto& s = build(c.challenge, 9000);
    auto names = pooled(s);
    for (std::size_t i = 0; i < c.ground.size(); ++i) {
      const bool in = std::find(names.begin(), names.end(), "s" + std::to_string(i)) != names.end();
      EXPECT_EQ(in, c.pooled[i]) << c.challenge << " " << c.ground[i];
    }
    sections->dispose();
    sections.reset();
  }
}

TEST_F(Sections, TheSinglePitCountRunsOnAcrossRecords) {
  // "3,1" ends on a single-tile pitfall; "0,2,3" opens with a two-tile one:
  // together one long jump, so only "survive" keeps the second.
  for (const char* challenge : {"champion", "survive"}) {
    setData("test-sections", {record("start", 1, "3"), record("a", 1, "3,1"), record("b", 1, "0,2,3")});
    auto& s = build(challenge, 9000);
    auto names = pooled(s);
    EXPECT_EQ(std::count(names.begin(), names.end(), "b"), std::string(challenge) == "survive" ? 1 : 0) << challenge;
    sections->dispose();
    sections.reset();
  }
}

TEST_F(Sections, TypesFileStartEndFactoidsAndDifficulty) {
  setData("test-sections", {record("start", 3, "3,1,3"), record("end", 2, "4"), record("easy", 1, "2"),
                            record("mid", 2, "2"), record("hard", 3, "2"), record("fact", 4, "3"),
                            record("factPit", 4, "2,1,2"), val::Value::object({{"name", "untyped"}, {"ground", "2"}})});
  auto& s = build("kill", 9000, 2);
  ASSERT_NE(s.sectionStart, nullptr);
  ASSERT_NE(s.sectionEnd, nullptr);
  // The start is filed whatever its pitfalls; the type-2 challenge takes
  // types 1 and 2; factoid sections are never pooled; no type, no pool.
  EXPECT_EQ(s.sectionStart->name, "start");
  EXPECT_EQ(s.sectionEnd->name, "end");
  EXPECT_EQ(pooled(s), (std::vector<std::string>{"easy", "mid"}));
  // "kill" leaves out the factoid section with a pitfall.
  ASSERT_NE(s.dykSection(), nullptr);
  EXPECT_EQ(s.dykSection()->name, "fact");
}

// ---------------------------------------------------------------- a run

TEST_F(Sections, ARunGoesStartRandomFactoidEndThenFiller) {
  setData("test-sections", {record("start", 1, "3"), record("end", 1, "4"), record("a", 1, "2"),
                            record("b", 2, "3,1,2"), record("fact", 4, "2")});
  const double L = 9000;
  auto& s = build("survive", L);
  ASSERT_NE(s.dykSection(), nullptr);
  const double dykStart = s.sectionDykStart;
  EXPECT_GE(dykStart, 0.2 * L);
  EXPECT_LT(dykStart, 0.8 * L);
  scroll(s, 2000);

  const auto& log = s.log;
  ASSERT_FALSE(log.empty());
  // The whole first screen (1083 px) is the start section.
  EXPECT_EQ(log[0].name, "start");
  EXPECT_EQ(log[1].at, 1083);
  // The end: at the first section boundary at or past L, once; then filler.
  auto end = std::find_if(log.begin(), log.end(), [](const auto& b) { return b.name == "end"; });
  ASSERT_NE(end, log.end());
  EXPECT_GE(end->at, L);
  EXPECT_LT((end - 1)->at, L);
  EXPECT_EQ(world->worldChallengeEndPosition, static_cast<std::int32_t>(end->at));
  for (auto it = end + 1; it != log.end(); ++it) EXPECT_EQ(it->name, "filler");
  // No drawn section runs past L; the factoid section comes once, at the
  // first boundary at or past its start.
  int facts = 0;
  for (auto it = log.begin() + 1; it != end; ++it) {
    if (it->name == "a" || it->name == "b") EXPECT_LE(it->at + it->width, L);
    if (it->name == "fact") {
      ++facts;
      EXPECT_GE(it->at, dykStart);
      EXPECT_LT((it - 1)->at, dykStart);
    }
  }
  EXPECT_EQ(facts, 1);
  EXPECT_EQ(s.dykSection(), nullptr);
}

TEST_F(Sections, AnOversizePickGivesOneFillerTileAndTheNextCallDrawsAgain) {
  setData("test-sections", {record("start", 1, "3"), record("end", 1, "4"), record("huge", 1, "30"),
                            record("small", 1, "1,1,1")});
  auto& s = build("survive", 10000);
  scroll(s, 3000);
  int fillers = 0, small = 0;
  for (const auto& b : s.log) {
    if (b.name == "end") break;
    if (b.name == "filler") ++fillers;
    if (b.name == "small") ++small;
    EXPECT_NE(b.name, "huge");  // 10830 px never fits after the start
    if (b.name == "filler") EXPECT_EQ(b.width, 361);
  }
  EXPECT_GT(fillers, 0);
  EXPECT_GT(small, 0);
}

TEST_F(Sections, NoFactoidSectionWithoutFactoidsLeftCandidatesOrInTutorial) {
  // Every factoid already found.
  setData("test-sections", {record("start", 1, "3"), record("end", 1, "4"), record("a", 1, "2"),
                            record("fact", 4, "2")});
  DyksManager::unlockNextDyk("egypt");
  DyksManager::unlockNextDyk("egypt");
  {
    auto& s = build("survive", 9000);
    EXPECT_EQ(s.dykSection(), nullptr);
    scroll(s, 1500);
    EXPECT_TRUE(std::none_of(s.log.begin(), s.log.end(), [](const auto& b) { return b.name == "fact"; }));
    sections->dispose();
    sections.reset();
  }
  SaveManager::eraseAll();
  // No candidate left by "kill".
  setData("test-sections", {record("start", 1, "3"), record("end", 1, "4"), record("a", 1, "2"),
                            record("fact", 4, "2,1,2")});
  {
    auto& s = build("kill", 9000);
    EXPECT_EQ(s.dykSection(), nullptr);
    sections->dispose();
    sections.reset();
  }
  // Tutorial: flat tiles only, no end either.
  setData("test-sections", {record("start", 1, "3"), record("end", 1, "4"), record("fact", 4, "2")});
  {
    auto& s = build("survive", INFINITY, 3, true);
    scroll(s, 1500);
    EXPECT_TRUE(std::all_of(s.log.begin(), s.log.end(), [](const auto& b) { return b.name == "filler"; }));
    EXPECT_EQ(world->worldChallengeEndPosition, 0);
  }
}

// ---------------------------------------------------------------- faults

TEST_F(Sections, MissingStartEndOrPoolGiveFlatGroundAndTheRunStillEnds) {
  vktest::TraceCapture trace;
  setData("test-sections", {record("a", 1, "2,1,2")});  // "kill" excludes it
  auto& s = build("kill", 5000);
  scroll(s, 1500);
  EXPECT_TRUE(trace.contains("no \"start\" section"));
  EXPECT_TRUE(trace.contains("no \"end\" section"));
  EXPECT_TRUE(trace.contains("no section for \"kill\""));
  ASSERT_FALSE(s.log.empty());
  EXPECT_TRUE(std::all_of(s.log.begin(), s.log.end(), [](const auto& b) { return b.name == "filler"; }));
  // The finish stands at the first boundary at or past the length.
  EXPECT_GE(world->worldChallengeEndPosition, 5000);
  EXPECT_LT(world->worldChallengeEndPosition, 5000 + 361);
}

TEST_F(Sections, ASectionWithoutWidthIsSkipped) {
  vktest::TraceCapture trace;
  setData("test-sections", {record("start", 1, "0"), record("end", 1, "4"), record("flat", 1, ""),
                            record("a", 1, "2")});
  auto& s = build("survive", 6000);
  scroll(s, 800);
  EXPECT_EQ(trace.count("has no width: skipped"), 2) << trace.text();
  EXPECT_EQ(pooled(s), std::vector<std::string>{"a"});
  EXPECT_EQ(s.sectionStart, nullptr);
  EXPECT_GT(world->worldChallengeEndPosition, 0);
}

TEST_F(Sections, DataThatIsNoSectionListGivesFlatGround) {
  vktest::TraceCapture trace;
  Assets::registerBinary("test-sections", val::amf3::write(val::Value("not a list")));
  auto& s = build("survive", 4000);
  scroll(s, 600);
  EXPECT_TRUE(trace.contains("is not a list of sections"));
  EXPECT_GT(world->worldChallengeEndPosition, 0);
  // A missing data file, likewise.
  sections->dispose();
  sections.reset();
  Assets::removeBinary("test-sections");
  auto& t = build("survive", 4000);
  scroll(t, 600);
  EXPECT_TRUE(trace.contains("no section data \"test-sections\""));
}

TEST_F(Sections, AnUnknownObjectOrPictureIsSkippedWithOneTraceLine) {
  vktest::TraceCapture trace;
  auto a = record("a", 1, "3");
  a["objects"] = val::Value::array({item(100, -70, "vase1"), item(400, -70, "teapot"), item(700, -80, "box")});
  a["background"] = val::Value::array({item(50, -300, "palm"), item(600, -300, "cactus")});
  setData("test-sections", {record("start", 1, "3"), a});
  auto& s = build("survive", 40000);
  scroll(s, 3000);
  EXPECT_EQ(trace.count("\"teapot\" is no obstacle"), 1);
  EXPECT_EQ(trace.count("no picture \"cactus\""), 1);
  // "box" has a body type but the atlas draws it: placed. "vase1" too.
  int boxes = 0;
  for (const auto& list : s.bodiesUsed)
    for (const auto& b : list) boxes += b->hasCbType(BodyTypes::UNBREAKABLE);
  EXPECT_GT(boxes, 0);
}

TEST_F(Sections, ChallengesThatHideBreakablesPlaceNoneOfThem) {
  auto a = record("a", 1, "3");
  a["objects"] = val::Value::array({item(100, -70, "vase1"), item(700, -80, "box")});
  setData("test-sections", {record("start", 1, "3"), a});
  makeWorld("survive", 40000);
  game->challengeHideBreakables = true;
  auto s = std::make_shared<ScriptedSections>(*world, "test-sections");
  sections = s;
  for (int i = 0; i < 500; ++i) s->scrollContent(10);
  int breakable = 0, unbreakable = 0;
  for (const auto& list : s->bodiesUsed)
    for (const auto& b : list) {
      breakable += b->hasCbType(BodyTypes::BREAKABLE) && !b->hasCbType(BodyTypes::COIN);
      unbreakable += b->hasCbType(BodyTypes::UNBREAKABLE);
    }
  EXPECT_EQ(breakable, 0);
  EXPECT_GT(unbreakable, 0);
}

// ---------------------------------------------------------------- pools

TEST_F(Sections, PoolsStayBoundedByTwoScreensOverALongRun) {
  auto a = record("a", 1, "2,1,2");
  a["objects"] = val::Value::array({item(100, -70, "vase1"), item(1000, -80, "box")});
  a["coins"] = val::Value::array({item(300, -100), item(350, -100), item(400, -100)});
  a["background"] = val::Value::array({item(50, -300, "palm", true), item(500, -160, "lantern")});
  auto b = record("b", 1, "4");
  b["coins"] = val::Value::array({item(100, -100)});
  setData("test-sections", {record("start", 1, "3"), a, b});
  auto& s = build("survive", 1e9);
  std::size_t peakBodies = 0, peakImages = 0;
  double screenStart = 0;
  for (int frame = 0; frame < 20000; ++frame) {
    const std::int32_t before = s.currentScreen;
    screenStart = s.globalOffset;
    s.scrollContent(10);
    if (s.currentScreen == before) continue;
    // A floor body is filed only under the newest screen it reaches into:
    // none filed under the older screen reaches the newer one.
    for (const auto& body : s.bodiesUsed[s.prevScreen])
      if (body->hasCbType(BodyTypes::FLOOR)) EXPECT_LE(body->x() + body->shape(0).width(), screenStart + 1);
    std::set<const phys::Body*> seen;
    for (const auto& list : s.bodiesUsed)
      for (const auto& body : list) EXPECT_TRUE(seen.insert(body.get()).second) << "a body filed twice";
    EXPECT_EQ(seen.size(), BodyPool::inUseCount());
    peakBodies = std::max(peakBodies, seen.size());
    peakImages = std::max(peakImages, s.imagesUsed[0].size() + s.imagesUsed[1].size());
    EXPECT_EQ(static_cast<std::size_t>(s.screens[0]->numChildren() + s.screens[1]->numChildren()),
              s.imagesUsed[0].size() + s.imagesUsed[1].size() + s.movieclipCoinUsed[0].size() +
                  s.movieclipCoinUsed[1].size());
  }
  // Two screens of at most two sections of "a" each, and their floors.
  EXPECT_LE(peakBodies, 4u * (2 + 3 + 2));
  EXPECT_LE(peakImages, 4u * 4);
  EXPECT_GT(s.globalOffset, 150000);
}

TEST_F(Sections, OnlyRollingBodiesLeaveTheSpaceWithTheirScreen) {
  auto a = record("a", 1, "3");
  a["objects"] = val::Value::array({item(100, -80, "box"), item(600, -90, "rolling_big")});
  setData("test-sections", {record("start", 1, "3"), a});
  makeWorld("survive", 1e9);
  auto s = std::make_shared<ScriptedSections>(*world, "test-sections");
  s->objectsBodiesTypes["rolling_big"] = BodyTypes::ROLLING;
  sections = s;
  // Past the start screen: both screens hold section "a".
  for (int i = 0; i < 150; ++i) s->scrollContent(10);
  const int prev = s->prevScreen;
  std::vector<phys::BodyPtr> older = s->bodiesUsed[prev];
  s->disposeScreen(*s->screens[prev], prev);
  int rolling = 0, others = 0;
  for (const auto& b : older) {
    if (b->hasCbType(BodyTypes::ROLLING)) {
      ++rolling;
      EXPECT_FALSE(b->inSpace());
    } else {
      ++others;
      EXPECT_TRUE(b->inSpace());
    }
  }
  EXPECT_GT(rolling, 0);
  EXPECT_GT(others, 0);
  EXPECT_TRUE(s->bodiesUsed[prev].empty());
  EXPECT_TRUE(s->imagesUsed[prev].empty());
}


// ---------------------------------------------------------------- ahead

// Everything of the two screens the run can tell apart: where each screen
// is, its bodies in order (position, turn), its pictures and its coins
// (position, frame).
std::string screensState(const BaseSections& s) {
  std::ostringstream o;
  o << std::setprecision(17);
  for (int i = 0; i < 2; ++i) {
    o << "screen " << i << " at " << s.screens[i]->x() << ":";
    for (const auto& b : s.bodiesUsed[i]) o << " body " << b->x() << "," << b->y() << "," << b->rotation();
    for (const auto& img : s.imagesUsed[i]) o << " " << pieceOf(*img) << " " << img->x() << "," << img->y();
    for (const auto& mc : s.movieclipCoinUsed[i]) o << " coin " << mc->x() << "," << mc->y() << "#" << mc->currentFrame();
    o << "\n";
  }
  return o.str();
}

TEST_F(Sections, ASecondScreenBuiltAheadPlaysAsOneBuiltInTheFirstStep) {
  auto a = record("a", 1, "2,1,2");
  a["objects"] = val::Value::array({item(100, -80, "box"), item(600, -90, "rolling_big"), item(900, -70, "vase1")});
  a["coins"] = val::Value::array({item(300, -100), item(350, -100)});
  a["background"] = val::Value::array({item(50, -300, "palm", true)});
  setData("test-sections", {record("start", 1, "3"), a});
  // The same run twice from the same seed, its second screen built in the
  // first scroll or ahead of it; one frame (a physics step and the game's
  // juggler) passes between the building ahead and the first scroll, as the
  // game's countdown-end frame does.
  auto play = [&](bool ahead) {
    RandomNumber::r.setSeed(1);  // the seed it already has would change nothing
    RandomNumber::r.setSeed(7);
    makeWorld("survive", 1e9);
    auto s = std::make_shared<ScriptedSections>(*world, "test-sections");
    s->objectsBodiesTypes["rolling_big"] = BodyTypes::ROLLING;
    sections = s;
    const std::size_t inUse = BodyPool::inUseCount(), animated = Game::juggler->size();
    if (ahead) {
      s->buildSecondScreenAhead();
      EXPECT_GT(s->imagesUsed[1].size(), 0u) << "the second screen's pictures are placed";
      EXPECT_GT(s->movieclipCoinUsed[1].size(), 0u) << "and its coins";
      EXPECT_TRUE(s->bodiesUsed[1].empty()) << "no body in play before the first scroll";
      EXPECT_EQ(BodyPool::inUseCount(), inUse);
      EXPECT_EQ(Game::juggler->size(), animated) << "no coin turns before the first scroll";
    }
    std::vector<std::string> states;
    for (int frame = 0; frame < 400; ++frame) {
      world->space->step(1.0 / 60, 10, 10);
      Game::juggler->advanceTime(1.0 / 60);
      if (frame == 0) continue;
      s->scrollContent(frame == 1 ? 0 : 10);  // a first step that does not move yet
      // From the scroll that builds the second screen (or brings it into play).
      if (frame > 1) states.push_back(screensState(*s));
    }
    EXPECT_GT(BodyPool::inUseCount(), inUse) << "the second screen came into play";
    s->dispose();
    sections.reset();
    world.reset();
    BodyPool::reset();
    Game::resetJuggler();
    return states;
  };
  const auto inFirstStep = play(false);
  const auto builtAhead = play(true);
  ASSERT_EQ(builtAhead.size(), inFirstStep.size());
  for (std::size_t i = 0; i < inFirstStep.size(); ++i) ASSERT_EQ(builtAhead[i], inFirstStep[i]) << "frame " << i;
}

TEST_F(Sections, ASecondScreenIsBuiltAheadOnlyBeforeTheFirstScroll) {
  setData("test-sections", {record("start", 1, "3"), record("a", 1, "4")});
  auto& s = build("survive", 1e9);
  s.scrollContent(10);
  const auto built = s.log.size();
  const double end = s.globalOffset;
  s.buildSecondScreenAhead();
  EXPECT_EQ(s.log.size(), built) << "the run has scrolled: nothing is built ahead";
  EXPECT_EQ(s.globalOffset, end);
}
}  // namespace
