// The parallax backdrops: the strip's two leap-frogging pictures, their
// textures (random, forced, missing), the empires' layer speeds and the sky,
// Maya's fitted trees, and China's city stretch and creature.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "RunArtFixture.h"
#include "game/china/ChinaBackgroundCity.h"
#include "game/china/ChinaSections.h"
#include "game/china/ChinaWorld.h"
#include "game/egypt/EgyptWorld.h"
#include "game/engine/BaseScroller.h"
#include "game/engine/BaseSky.h"
#include "game/engine/EmpireWorld.h"
#include "game/india/IndiaWorld.h"
#include "game/maya/MayaBackground2.h"
#include "game/maya/MayaWorld.h"
#include "game/rome/RomeWorld.h"

namespace vostrelka::testing {
namespace {

// A strip of the given names; it forces the scripted indexes on the
// pictures after the first two and records the positions it was asked at.
class Strip : public BaseScroller {
 public:
  // The names and the atlas must be set before init(), which creates the first two pictures and
  // asks nextTexture() for each. As init() is called from this constructor's body, the call
  // already reaches the override below. made_ is still false then, so those two pictures draw from
  // the generator and use up none of the script.
  Strip(BaseWorld& w, std::vector<std::string> names, std::vector<int> forced = {}, int maxLength = 0)
      : BaseScroller(w), forced_(std::move(forced)) {
    screensNames = std::move(names);
    atlasScrolling = Assets::getAtlas("china_scrolling");
    init(maxLength);
    made_ = true;
  }
  using BaseScroller::bg1;
  using BaseScroller::bg2;
  std::vector<int> positions;

 protected:
  void nextTexture(int position) override {
    positions.push_back(position);
    // Set afresh on each request, so once the script is used up the flag falls back to false and
    // the strip chooses at random again.
    forcedTextureEnabled = made_ && next_ < forced_.size();
    if (forcedTextureEnabled) forcedTextureIndex = forced_[next_++];
  }

 private:
  std::vector<int> forced_;
  std::size_t next_ = 0;
  bool made_ = false;
};

class TestCity : public ChinaBackgroundCity {
 public:
  using ChinaBackgroundCity::ChinaBackgroundCity;
  using BaseScroller::bg1;
  using BaseScroller::bg2;
};

class Backdrops : public RunArtFixture {
 public:
  // Scrolls `strip` by `step` until `recycles` pictures have been recycled,
  // calling `seen` with each recycled picture.
  void recycle(BaseScroller& strip, disp::Image& a, disp::Image& b, int recycles, double step,
               const std::function<void(disp::Image&)>& seen) {
    // `a` and `b` have to be the strip's own two pictures and `step` must be above zero, or
    // nothing is ever recycled. The limit on the loop turns such a case into a failed count
    // instead of an endless run.
    int done = 0;
    for (int i = 0; i < 100000 && done < recycles; ++i) {
      double ax = a.x(), bx = b.x();
      strip.scrollContent(step);
      // A recycled picture jumped right instead of moving left by `step`.
      if (a.x() > ax) ++done, seen(a);
      if (b.x() > bx && done < recycles) ++done, seen(b);
    }
    ASSERT_EQ(done, recycles);
  }
  template <typename W>
  W& buildEmpire(double length = 20000) {
    // The challenge, its length and the HUD are set on the game before the world is made, because
    // the world receives the game in its constructor. The game then owns the world, so the
    // returned reference lasts as long as `game` does.
    game = std::make_shared<Game>();
    game->challenge = "survive";
    game->challengeLength = length;
    hud = std::make_shared<FakeHud>(game.get(), "survive");
    game->gameHUD = hud;
    auto w = std::make_shared<W>(game.get(), "survive");
    game->world = w;
    game->addChild(w);
    return *w;
  }
  // The x of each child of a layer.
  static std::vector<double> xs(const disp::DisplayObjectContainer& layer) {
    std::vector<double> out;
    for (int i = 0; i < layer.numChildren(); ++i) out.push_back(layer.getChildAt(i)->x());
    return out;
  }
};

TEST_F(Backdrops, TwoPicturesStandOnTheBottomLineAndOverlapByTwoPixels) {
  build("survive");
  Strip strip(*world, {"china_bg_empty"});
  ASSERT_TRUE(strip.bg1 && strip.bg2);
  EXPECT_EQ(strip.numChildren(), 2);
  EXPECT_EQ(strip.bg1->x(), 0);
  // The picture is 2048 wide and the overlap is 2, which gives the 2046 found throughout these
  // tests.
  EXPECT_EQ(strip.bg2->x(), 2046);
  EXPECT_EQ(strip.bg1->y(), world->worldFloorY - 512);
  EXPECT_EQ(strip.bg2->y(), world->worldFloorY - 512);
  EXPECT_EQ(strip.positions, (std::vector<int>{0, 2046})) << "the second picture is asked for after the first";
  // The position starts at that of the second picture, not at 0, so it runs ahead of the distance
  // scrolled by 2046.
  EXPECT_EQ(strip.scrollPosition, 2046);

  strip.scrollContent(0);
  EXPECT_EQ(strip.bg1->x(), 0);
  EXPECT_EQ(strip.bg2->x(), 2046);
  EXPECT_EQ(strip.positions.size(), 2u) << "no scroll, no new texture";

  // Any mixture of steps keeps the two pictures side by side.
  const double steps[] = {13.4, 27.0, 0.5, 33.3, 400, 2045, 1.25};
  for (int i = 0; i < 300; ++i) {
    strip.scrollContent(steps[i % 7]);
    // The pictures swap sides each time one is recycled, so left and right are worked out anew
    // after each step.
    auto& left = strip.bg1->x() < strip.bg2->x() ? *strip.bg1 : *strip.bg2;
    auto& right = &left == strip.bg1.get() ? *strip.bg2 : *strip.bg1;
    ASSERT_DOUBLE_EQ(right.x() - left.x(), 2046) << "step " << i;
    ASSERT_GT(left.x() + left.width(), 0) << "the view's left edge is always covered";
  }
}

TEST_F(Backdrops, RecycledPicturesTakeTheirNextTextureRandomOrForcedInOrder) {
  build("survive");
  // Forced: the scripted order, then random from the seeded generator again.
  RandomNumber::r.setSeed(77);
  Strip strip(*world, {"china_bg_empty", "china_bg_wall", "china_bg_city"}, {2, 1, 2, 0});
  RandomNumber mirror(77);
  const std::vector<std::string> names = {"china_bg_empty", "china_bg_wall", "china_bg_city"};
  // A draw from 0 up to 1 is scaled by the number of names and rounded down: 0.5 gives 1.5, hence
  // index 1, "china_bg_wall".
  auto draw = [&] { return names[static_cast<std::size_t>(std::floor(mirror.extractNumber() * 3))]; };
  EXPECT_EQ(nameOf(*strip.bg1), draw());
  EXPECT_EQ(nameOf(*strip.bg2), draw());
  std::vector<std::string> seen;
  // Seven recycles: four use up the script 2, 1, 2, 0 and three are random. The random ones match
  // the mirror only if a forced picture takes no draw from the generator.
  recycle(strip, *strip.bg1, *strip.bg2, 7, 25, [&](disp::Image& img) { seen.push_back(nameOf(img)); });
  std::vector<std::string> expected = {"china_bg_city", "china_bg_wall", "china_bg_city", "china_bg_empty"};
  for (int i = 0; i < 3; ++i) expected.push_back(draw());
  EXPECT_EQ(seen, expected);
}

TEST_F(Backdrops, ASingleTextureOrAShortRandomChoiceGivesTheSamePictureAgain) {
  build("survive");
  Strip one(*world, {"china_bg_wall"});
  // A maxLength of 1 limits the random choice to the first of the three names, so index 0 comes up
  // each time.
  Strip firstOnly(*world, {"china_bg_empty", "china_bg_wall", "china_bg_city"}, {}, 1);
  for (Strip* s : {&one, &firstOnly}) {
    // The set starts with the two first pictures, so a single entry at the end covers them as well
    // as the six recycled ones.
    std::set<std::string> seen = {nameOf(*s->bg1), nameOf(*s->bg2)};
    recycle(*s, *s->bg1, *s->bg2, 6, 40, [&](disp::Image& img) { seen.insert(nameOf(img)); });
    EXPECT_EQ(seen.size(), 1u);
  }
  EXPECT_EQ(nameOf(*one.bg1), "china_bg_wall");
  EXPECT_EQ(nameOf(*firstOnly.bg1), "china_bg_empty");
}

TEST_F(Backdrops, MissingTexturesAreTracedAndShowNothingOrKeepTheLastPicture) {
  build("survive");
  vktest::TraceCapture trace;
  Strip none(*world, {"no_such_picture"});
  EXPECT_EQ(none.numChildren(), 0);
  none.scrollContent(5000);
  // With no picture made the position starts at 0, and it still follows the scroll: other code may
  // read it even if nothing is drawn.
  EXPECT_EQ(none.scrollPosition, 5000);
  EXPECT_TRUE(trace.contains("no texture \"no_such_picture\"")) << trace.text();

  // Half missing: a recycled picture that draws the missing one keeps its own.
  Strip half(*world, {"china_bg_wall", "no_such_picture"}, {1, 1});
  recycle(half, *half.bg1, *half.bg2, 2, 50, [&](disp::Image& img) { EXPECT_EQ(nameOf(img), "china_bg_wall"); });
}

// `far` and `near` are the shares of the world's scroll that the two layers follow: for a scroll
// of 100, China's move by 20 and 80.
struct Parallax {
  const char* empire;
  std::function<EmpireWorld&(Backdrops&)> make;
  double far, near;
};

TEST_F(Backdrops, AScrollMovesTheFarAndNearLayersByTheirSharesAndNotTheSky) {
  const double d = 100;
  const Parallax cases[] = {
      {"china", [](Backdrops& f) -> EmpireWorld& { return f.buildEmpire<ChinaWorld>(); }, 0.2, 0.8},
      {"egypt", [](Backdrops& f) -> EmpireWorld& { return f.buildEmpire<EgyptWorld>(); }, 0.1, 0.2},
      {"india", [](Backdrops& f) -> EmpireWorld& { return f.buildEmpire<IndiaWorld>(); }, 0.1, 0.2},
      {"maya", [](Backdrops& f) -> EmpireWorld& { return f.buildEmpire<MayaWorld>(); }, 0.2, 0.5},
      {"rome", [](Backdrops& f) -> EmpireWorld& { return f.buildEmpire<RomeWorld>(); }, 0.1, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.empire);
    // Each empire needs a fresh stage and game, so the fixture is taken down and set up again
    // within the one test, the first time included.
    TearDown();
    SetUp();
    EmpireWorld& w = c.make(*this);
    // The sky, the far and the near backdrop are the three bottom children.
    auto sky = std::dynamic_pointer_cast<BaseSky>(w.getChildAt(0));
    ASSERT_TRUE(sky);
    ASSERT_EQ(w.getChildAt(1), w.layerBackground);
    ASSERT_EQ(w.getChildAt(2), w.layerBackground2);
    EXPECT_EQ(sky->numChildren(), 5) << "the sky picture and four clouds";
    auto skyBefore = xs(*sky), farBefore = xs(*w.layerBackground), nearBefore = xs(*w.layerBackground2);
    ASSERT_GE(farBefore.size(), 2u);
    ASSERT_GE(nearBefore.size(), 2u);

    w.scrollWorld(d, FRAME);

    EXPECT_EQ(xs(*sky), skyBefore);
    auto farAfter = xs(*w.layerBackground), nearAfter = xs(*w.layerBackground2);
    for (std::size_t i = 0; i < farAfter.size(); ++i) EXPECT_NEAR(farBefore[i] - farAfter[i], d * c.far, 1e-9);
    // China's creature is the near layer's first child and moves faster.
    std::size_t first = std::string(c.empire) == "china" ? 1 : 0;
    for (std::size_t i = first; i < nearAfter.size(); ++i)
      EXPECT_NEAR(nearBefore[i] - nearAfter[i], d * c.near, 1e-9) << "child " << i;
    // Far pictures are 1400 wide and overlap by 2, so the position starts at 1398; in China it
    // then reads 1398 + 20 = 1418.
    EXPECT_EQ(w.layerBackground->scrollPosition, 1400 - 2 + d * c.far);
  }
}

TEST_F(Backdrops, MayaTreesReachFromTheFloorLineToTheTopOfTheStage) {
  struct Case {
    int stageHeight;
    bool mobile;
    double scale;
    int height;
  };
  // 668 / 613 scales 613 to 668; a short stage (floor 500) keeps scale 1.
  const Case cases[] = {{768, false, 668.0 / 613, 668}, {540, true, 1, 613}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stageHeight);
    TearDown();
    SetUp();
    // Set after SetUp() and before build(), because the floor line of the world depends on the
    // stage height.
    Config::stageHeight = c.stageHeight;
    Config::mobileHeight = c.mobile;
    build("survive");
    MayaBackground2 trees(*world);
    auto img = std::dynamic_pointer_cast<disp::Image>(trees.getChildAt(0));
    ASSERT_TRUE(img);
    EXPECT_DOUBLE_EQ(img->scaleX(), c.scale);
    EXPECT_DOUBLE_EQ(img->scaleY(), c.scale);
    // The trees stand on the floor line and are never shrunk. With the floor at 500 they keep
    // their 613, so their top lies at -113, above the visible stage.
    EXPECT_EQ(img->y(), world->worldFloorY - c.height);
    EXPECT_NEAR(img->y() + img->height(), world->worldFloorY, 0.5);
    auto second = trees.getChildAt(1);
    EXPECT_DOUBLE_EQ(second->x(), img->width() - 2);
  }
}

// China's city: the forced stretch on either side of a start at once.
struct CityCase {
  const char* what;
  double length;
  std::int32_t seed;
};

TEST_F(Backdrops, ChinaForcesWallWallCityWallWallOnceFramedByTheEndPieces) {
  const CityCase cases[] = {
      {"a short run starts the stretch with the first recycled screen", 5000, 0},
      {"a long run starts it further on", 60000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    build("survive", {4}, c.length);
    std::int32_t seed = c.seed;
    // A long run: the first seed whose draw puts the start a few screens on.
    if (seed == 0) seed = 1;
    while (c.length > 7000 && RandomNumber(seed).extractNumber() < 0.3) ++seed;
    RandomNumber::r.setSeed(seed);
    RandomNumber mirror(seed);
    // For a length of 5000 the factor is 4000 - 7000 = -3000, so the start is never above 0 and
    // has been passed before the first recycle. For 60000 it is 41000, and a draw of 0.3 gives
    // floor(6.01) = 6 screens, or 12276.
    const int expectedStart =
        static_cast<int>(std::floor(mirror.extractNumber() * (0.8 * c.length - 7000) / 2046) * 2046);
    TestCity city(*world);
    EXPECT_EQ(city.cityStart(), expectedStart);
    EXPECT_EQ(city.cityStart() % 2046, 0);
    // The near layer moves at 0.8 of the world, so a layer position is divided by 0.8 to get a
    // world distance, and the fraction is cut off. A start of 12276 gives 11764 / 0.8 = 14705 and
    // an end of 27167.
    EXPECT_EQ(city.cityStartWorld, static_cast<int>((expectedStart - 512) / 0.8));
    EXPECT_EQ(city.cityEndWorld, static_cast<int>((expectedStart + 9970 - 512) / 0.8));
    if (c.length == 5000) EXPECT_LE(city.cityStart(), 0);
    else EXPECT_GE(city.cityStart(), 2 * 2046) << "the seed puts the stretch beyond the first recycled screen";
    // The creature at the bottom, the end piece on top, hidden.
    ASSERT_TRUE(city.dragonArmature());
    EXPECT_EQ(city.getChildAt(0), city.dragonArmature()->display());
    ASSERT_TRUE(city.cityLimit());
    EXPECT_EQ(city.getChildAt(city.numChildren() - 1), city.cityLimit());
    EXPECT_FALSE(city.cityLimit()->visible());
    EXPECT_EQ(city.cityLimit()->y(), world->worldFloorY - 512);
    // The two first pictures are never forced.
    EXPECT_EQ(nameOf(*city.bg1), "china_bg_empty");
    EXPECT_EQ(nameOf(*city.bg2), "china_bg_empty");

    const double step = 20;
    std::vector<std::string> seen;
    std::vector<double> at;  // scroll position of each recycle
    const double w = city.cityLimit()->width();
    int prevStep = 0;
    // Forty recycles are enough for the farthest start, about twenty screens on, plus the five of
    // the stretch and some plain ones after it.
    recycle(city, *city.bg1, *city.bg2, 40, step, [&](disp::Image& img) {
      seen.push_back(nameOf(img));
      at.push_back(city.scrollPosition);
      // The end piece: placed at the stretch's first and fifth screens, then
      // carried with the layer.
      if (prevStep == 0 && city.cityStep() == 1) EXPECT_DOUBLE_EQ(city.cityLimit()->x(), 2046 - w / 2 - step);
      if (prevStep == 4 && city.cityStep() == 5) EXPECT_DOUBLE_EQ(city.cityLimit()->x(), 4092 - w / 2 - step);
      if (city.cityStep() == 0) EXPECT_FALSE(city.cityLimit()->visible()) << "hidden until the stretch";
      prevStep = city.cityStep();
    });
    auto begin = std::find(seen.begin(), seen.end(), "china_bg_wall");
    ASSERT_NE(begin, seen.end());
    const auto k = static_cast<std::size_t>(begin - seen.begin());
    if (c.length == 5000) EXPECT_EQ(k, 0u);
    EXPECT_GE(at[k], city.cityStart());
    if (k > 0) EXPECT_LT(at[k - 1], city.cityStart()) << "the first recycle at or past the start";
    std::vector<std::string> stretch(seen.begin() + static_cast<std::ptrdiff_t>(k), seen.end());
    // Five screens of the stretch and at least three after it, so the loop below has something to
    // look at.
    ASSERT_GE(stretch.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(stretch.begin(), stretch.begin() + 5),
              (std::vector<std::string>{"china_bg_wall", "china_bg_wall", "china_bg_city", "china_bg_wall",
                                        "china_bg_wall"}));
    for (std::size_t i = 5; i < stretch.size(); ++i) EXPECT_EQ(stretch[i], "china_bg_empty") << "after the stretch";
    for (std::size_t i = 0; i < k; ++i) EXPECT_EQ(seen[i], "china_bg_empty") << "before the stretch";
    // The count stays at 5 once the stretch is over, which keeps it from starting again.
    EXPECT_EQ(city.cityStep(), 5);
    EXPECT_TRUE(city.cityLimit()->visible());
  }
}

TEST_F(Backdrops, ChinasCreatureSwimsBehindAt1Point7TimesTheLayerAndComesBackOnlyPastMinus300) {
  build("survive");
  TestCity city(*world);
  auto dragon = city.dragonArmature();
  ASSERT_TRUE(dragon);
  auto display = dragon->display();
  EXPECT_TRUE(skel::WorldClock::clock.contains(dragon));
  ASSERT_TRUE(dragon->animation().lastAnimationState());
  EXPECT_EQ(dragon->animation().lastAnimationName(), "swim");
  EXPECT_EQ(display->scaleX(), -1) << "it faces left";
  EXPECT_GE(display->x(), 1024 + 100);
  EXPECT_LE(display->x(), 1024 + 100 + 10240);
  EXPECT_GE(display->y(), 100);
  EXPECT_LE(display->y(), world->worldFloorY - 200);

  double x = display->x();
  city.scrollContent(0);
  EXPECT_EQ(display->x(), x) << "no scroll, no swim";
  city.scrollContent(10);
  // A scroll of 10 moves the creature by 10 * 1.7 = 17.
  EXPECT_DOUBLE_EQ(display->x(), x - 17);

  display->setX(-300);
  city.scrollContent(10);
  // The limit is tested against the position before the move: -300 is not past it, so the creature
  // swims on to -317, and it is the next scroll that brings it back.
  EXPECT_DOUBLE_EQ(display->x(), -317) << "at -300 it has not left yet";
  city.scrollContent(10);
  // The new place is at least 1124, and the 17 allows for the same scroll having moved it as well.
  EXPECT_GE(display->x(), 1024 + 100 - 17) << "past -300 it comes back from the right";
  EXPECT_EQ(city.getChildAt(0), display);
}

TEST_F(Backdrops, ChinasWallOpensOverTheCityItsWorldsBackdropChose) {
  auto& w = buildEmpire<ChinaWorld>(20000);
  auto city = w.layerBackgroundCity();
  auto sections = std::dynamic_pointer_cast<ChinaSections>(w.layerSections);
  ASSERT_TRUE(city);
  ASSERT_TRUE(sections);
  EXPECT_EQ(sections->city().start, city->cityStartWorld);
  EXPECT_EQ(sections->city().end, city->cityEndWorld);
  // Holds for any draw: 0.8 * 20000 - 7000 = 9000 allows a start of at most four screens, 8184,
  // and so an end of (8184 + 9970 - 512) / 0.8, about 22052.
  ASSERT_LT(city->cityEndWorld, 30000) << "the city lies within the run";
  // The level is flat here (no section data), so only the city opens the
  // wall: closed before it, open along it, closed again after it.
  auto scrollTo = [&](double x) {
    for (int i = 0; i < 10000 && sections->globalOffset < x; ++i) sections->scrollContent(200);
  };
  // An early city leaves no closed wall to look at: a start of 0 gives -640 in the world, and one
  // screen gives 1917. From two screens on, at 4475, there is room to check 1500 before it.
  if (city->cityStartWorld > 2 * 1024) {
    scrollTo(city->cityStartWorld - 1500);
    EXPECT_FALSE(sections->noWall) << "before the city";
  }
  scrollTo(city->cityStartWorld + 2000);
  EXPECT_TRUE(sections->noWall) << "over the city";
  scrollTo(city->cityEndWorld + 2000);
  EXPECT_FALSE(sections->noWall) << "past the city";
}

TEST_F(Backdrops, ChinaWithoutItsCreatureOrEndPieceStillScrolls) {
  build("survive");
  Assets::instance->_assetsCollection.erase("china-mystical-creature");
  auto bare = disp::TextureAtlas::create(disp::Texture::empty(4096, 1024));
  bare->addRegion("china_bg_empty", {0, 0, 2048, 512});
  bare->addRegion("china_bg_wall", {0, 600, 2048, 512});
  // Both changes to the collection have to come before the city is built. The new atlas keeps just
  // two of the pictures, so the city picture is absent along with the end piece.
  Assets::instance->_assetsCollection["china_scrolling"] = bare;
  vktest::TraceCapture trace;
  TestCity city(*world);
  EXPECT_FALSE(city.dragonArmature());
  EXPECT_FALSE(city.cityLimit());
  EXPECT_TRUE(trace.contains("city_end_wall")) << trace.text();
  for (int i = 0; i < 2000; ++i) city.scrollContent(30);
  // After 60000 of scrolling the stretch has been counted through to its end, although two of its
  // pieces could not be shown.
  EXPECT_EQ(city.cityStep(), 5);
}

}  // namespace
}  // namespace vostrelka::testing
