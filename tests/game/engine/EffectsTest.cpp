// The effects layer: explosions queued during the step and made after it,
// debris of each empire's lists with its object's tint, its flight, smoke
// and return to the pools, booms, the kill counter and the coin fly-off.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "RunArtFixture.h"
#include "game/china/ChinaEffects.h"
#include "game/egypt/EgyptEffects.h"
#include "game/india/IndiaEffects.h"
#include "game/maya/MayaEffects.h"
#include "game/rome/RomeEffects.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/MovieClipPool.h"
#include "platform/display/movie_clip.h"
#include "platform/display/quad.h"

namespace vostrelka::testing {
namespace {

using Names = std::vector<std::string>;

// Counts from 1 to n inclusive, so numbered("particles_wood_", 4) ends at particles_wood_4; an n
// of 0 gives an empty list.
Names numbered(const std::string& prefix, int n) {
  Names out;
  for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Holds the layer under test and a stand-alone screen sprite for the objects. flight(), pieces()
// and boomsShown() read `effects`, so a test that does not go through make() has to set it itself
// before using them.
class Effects : public RunArtFixture {
 public:
  template <typename E = ChinaEffects>
  E& make() {
    build("kill");
    // The atlas goes in before the layer is built: the missing-pictures test finds the trace about
    // absent boom frames as soon as a layer is made and added, before any explosion.
    world->atlasElements = atlas;
    auto fx = std::make_shared<E>(*world);
    world->addChild(fx);
    effects = fx;
    return *fx;
  }
  // An object of the level: a pooled box showing a picture of w x h at
  // level (x, y), on a screen of the sections.
  phys::BodyPtr object(double x, double y, double w = 40, double h = 100) {
    // (x, y) is the top left corner, so the default 40 x 100 object at (500, 400) has its centre
    // at (520, 450).
    auto img = disp::Quad::create(w, h);
    img->setPosition(x, y);
    screen->addChild(img);
    return BodyPool::getBody(*world->space, x, y, static_cast<int>(w), static_cast<int>(h), BodyTypes::UNBREAKABLE,
                             img);
  }
  // Physics, the layer's frame and the run's timers, as the world runs them.
  void flight(int frames) {
    // The order matters: the step runs first, so explosions queued during it are made once the
    // space is free to take new bodies, and updateParticles then sees them in the same frame. The
    // juggler comes last and moves booms and tweens.
    for (int i = 0; i < frames; ++i) {
      world->space->step(FRAME, 10, 10);
      effects->addExlposions();
      effects->updateParticles();
      Game::juggler->advanceTime(FRAME);
    }
  }
  // Keeps the order of particlesBody(), so index i here and there is the same piece. The cast is
  // unchecked and relies on each particle's display being an Image.
  std::vector<disp::ImagePtr> pieces() const {
    std::vector<disp::ImagePtr> out;
    for (const auto& b : effects->particlesBody())
      out.push_back(std::static_pointer_cast<disp::Image>(userData(*b).display));
    return out;
  }
  // Only movie clips count; the cast gives null for other children, such as debris and smoke
  // puffs.
  int boomsShown() const {
    int n = 0;
    for (int i = 0; i < effects->numChildren(); ++i)
      n += std::dynamic_pointer_cast<disp::MovieClip>(effects->getChildAt(i)) != nullptr;
    return n;
  }

  std::shared_ptr<BaseEffects> effects;
  disp::SpritePtr screen = disp::Sprite::create();
};

// What one empire's layer should hold. `make` is a function because each empire needs a different
// template argument, while the test works through BaseEffects.
struct Lists {
  const char* empire;
  std::function<BaseEffects&(Effects&)> make;
  Names vase, hard, rolling;
};

TEST_F(Effects, EachKindThrowsDebrisOnlyFromItsListVasePiecesTintedLikeTheirObject) {
  const Names vases = numbered("common/particle_vase_", 4), rock = numbered("particles_rock_", 4),
              wood = numbered("particles_wood_", 4);
  Names egyptHard = rock;
  egyptHard.insert(egyptHard.end(), {"particles_cord_1", "particles_cord_2"});
  const Lists cases[] = {
      {"china", [](Effects& f) -> BaseEffects& { return f.make<ChinaEffects>(); }, vases, wood, wood},
      {"egypt", [](Effects& f) -> BaseEffects& { return f.make<EgyptEffects>(); }, vases, egyptHard, rock},
      {"india", [](Effects& f) -> BaseEffects& { return f.make<IndiaEffects>(); }, vases, rock,
       numbered("particles_rolling_", 4)},
      {"maya", [](Effects& f) -> BaseEffects& { return f.make<MayaEffects>(); }, vases, rock, rock},
      {"rome", [](Effects& f) -> BaseEffects& { return f.make<RomeEffects>(); }, vases, wood,
       numbered("particles_wheel_", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.empire);
    // The framework calls SetUp once per test, so the loop closes the fixture and opens it again
    // to give each empire a fresh one.
    TearDown();
    SetUp();
    BaseEffects& fx = c.make(*this);
    EXPECT_EQ(fx.vaseParticles, c.vase);
    EXPECT_EQ(fx.hardParticles, c.hard);
    EXPECT_EQ(fx.rollingParticles, c.rolling);
    // The length field holds the last index, not the size: Egypt's four rocks and two cords make 6
    // names and a value of 5.
    EXPECT_EQ(fx.hardParticlesLength, static_cast<int>(c.hard.size()) - 1);
    // Several rounds of each kind, so reused images show the colour rule too
    // (a hard piece may be an image that was a tinted vase piece before).
    const std::pair<int, const Names*> kinds[] = {
        {BaseEffects::VASE, &c.vase}, {BaseEffects::HARD, &c.hard}, {BaseEffects::ROLLING, &c.rolling}};
    std::set<std::string> drawn;
    // With 4 pieces per explosion, twelve rounds draw 48 times from the hard and rolling lists,
    // and 24 to 48 times from the vase list. The final check needs that many draws to expect each
    // name to turn up.
    for (int round = 0; round < 12; ++round) {
      for (const auto& [kind, list] : kinds) {
        SCOPED_TRACE(kind);
        auto body = object(500, 400);
        fx.addExplosion(body, kind, false, 0x336699);
        auto made = pieces();
        // A vase gives a varying number of pieces from 2 to 4, while the other kinds follow the
        // object's height.
        if (kind == BaseEffects::VASE) {
          EXPECT_GE(made.size(), 2u);
          EXPECT_LE(made.size(), 4u);
        } else {
          EXPECT_EQ(made.size(), 4u) << "an object 100 high breaks into 4";
        }
        for (const auto& p : made) {
          EXPECT_NE(std::find(list->begin(), list->end(), nameOf(*p)), list->end()) << nameOf(*p);
          // The same tint is passed for all three kinds, so a hard or rolling piece must come out
          // white even when its image was tinted earlier.
          EXPECT_EQ(p->color(), kind == BaseEffects::VASE ? 0x336699u : 0xFFFFFFu);
          drawn.insert(nameOf(*p));
        }
        // The layer has to be empty before the next kind, because pieces() returns everything in
        // flight and would mix two lists.
        flight(90);
        ASSERT_TRUE(effects->particlesBody().empty()) << "every piece fell out of the screen";
      }
    }
    // A set, since lists may share names: China's hard and rolling pieces are both wood.
    std::set<std::string> all(c.vase.begin(), c.vase.end());
    all.insert(c.hard.begin(), c.hard.end());
    all.insert(c.rolling.begin(), c.rolling.end());
    EXPECT_EQ(drawn, all) << "every name of the lists comes up";
  }
}

TEST_F(Effects, PieceCountFollowsTheObjectsHeightAndItsPictureLeaves) {
  auto& fx = make();
  struct Case {
    double height;
    std::size_t pieces;
  };
  // The counts fit one piece per 25 px of height, rounded to nearest: 62.5 / 25 = 2.5 gives 3,
  // 62.4 / 25 = 2.496 gives 2, and 12.4 / 25 = 0.496 gives none, though the picture still leaves.
  const Case cases[] = {{100, 4}, {62.5, 3}, {62.4, 2}, {12.4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    auto body = object(300, 300, 40, c.height);
    // Taken before the explosion, so the check on its parent does not depend on what the body
    // points to afterwards.
    auto picture = userData(*body).display;
    fx.addExplosion(body, BaseEffects::HARD, false, 0xFFFFFF);
    EXPECT_EQ(fx.particlesBody().size(), c.pieces);
    EXPECT_EQ(picture->parent(), nullptr) << "the object's picture leaves its screen";
    // The pieces start at the centre of the object's picture.
    for (const auto& p : pieces()) {
      EXPECT_EQ(p->x(), 320);
      // The centre is cut to a whole pixel: height 62.5 gives 300 + 31.25 = 331.25, so 331.
      EXPECT_EQ(p->y(), static_cast<int>(300 + c.height / 2));
    }
    flight(150);
  }
}

TEST_F(Effects, ExplosionsQueuedDuringTheStepAreMadeAfterItFirstQueuedFirst) {
  auto& fx = make();
  auto a = object(200, 300), b = object(800, 300);
  fx.stackAddExplosion(a, BaseEffects::HARD, false);
  fx.stackAddExplosion(b, BaseEffects::ROLLING, true);
  EXPECT_EQ(fx.explosionsQueued(), 2u);
  EXPECT_TRUE(fx.particlesBody().empty()) << "nothing joins the space while it steps";
  EXPECT_EQ(boomsShown(), 0);
  // Called directly rather than through flight(), so no step has moved the pieces and their start
  // positions can be compared exactly.
  fx.addExlposions();
  EXPECT_EQ(fx.explosionsQueued(), 0u);
  EXPECT_EQ(boomsShown(), 2);
  auto made = pieces();
  ASSERT_EQ(made.size(), 8u);
  // Four pieces per object in queue order: the first four start at 200 + 20, the other four at 800
  // + 20.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(made[i]->x(), i < 4 ? 220 : 820) << i;
  // The booms are centred on the objects.
  auto boom = std::dynamic_pointer_cast<disp::MovieClip>(fx.getChildAt(0));
  ASSERT_TRUE(boom);
  EXPECT_EQ(boom->x(), 220 - 80);
  EXPECT_EQ(boom->y(), 350 - 80);
  EXPECT_TRUE(boom->isPlaying());
}

TEST_F(Effects, DashingThrowsThePiecesFarForwardAndReusedBodiesStartAfresh) {
  auto& fx = make();
  // Running and dashing alternate over three rounds, so a body that kept its speed or rotation
  // from an earlier flight would fall outside the ranges.
  for (int round = 0; round < 3; ++round) {
    for (bool dashing : {false, true}) {
      SCOPED_TRACE(dashing ? "dashing" : "running");
      fx.addExplosion(object(500, 400), BaseEffects::HARD, dashing, 0xFFFFFF);
      for (const auto& b : fx.particlesBody()) {
        auto v = b->velocity();
        EXPECT_GE(v.x, dashing ? 1500 : -200);
        EXPECT_LE(v.x, dashing ? 2000 : 1000);
        // y grows downwards, so the upward speed is -v.y.
        EXPECT_GE(-v.y, 1000);
        EXPECT_LE(-v.y, dashing ? 2200 : 2000);
        EXPECT_EQ(b->rotation(), 0);
        EXPECT_LE(std::abs(userData(*b).rotationIncrement), 0.21);
      }
      flight(150);
    }
  }
}

TEST_F(Effects, DebrisBodiesGoBackToThePoolAfterTheirFlightSoTheirNumberStaysBounded) {
  auto& fx = make();
  // A baseline taken before the objects exist. The objects are never given back here, so the final
  // count must be exactly 40 higher.
  const std::size_t inUse = BodyPool::inUseCount();
  std::size_t peak = 0;
  for (int i = 0; i < 40; ++i) {
    // Explosions overlapping in time: one every 10 frames.
    fx.stackAddExplosion(object(300 + 10 * i, 400), BaseEffects::HARD, i % 2 == 0);
    flight(10);
    // Sampled once every 10 frames, so a slightly higher moment in between can be missed; the + 4
    // below allows for one more explosion's pieces.
    peak = std::max(peak, fx.particlesBody().size());
  }
  flight(150);
  EXPECT_TRUE(fx.particlesBody().empty());
  // Only the 40 objects are still handed out.
  EXPECT_EQ(BodyPool::inUseCount(), inUse + 40);
  EXPECT_LE(BodyPool::freeCount(BodyTypes::PARTICLE, 10, 10), peak + 4)
      << "bodies are reused: the pool holds no more than were out at the busiest moment";
  EXPECT_GE(BodyPool::freeCount(BodyTypes::PARTICLE, 10, 10), 4u);
  // Puffs outlive their pieces: they start at alpha 0.7 and lose 0.02 a pass, about 35 passes, so
  // 60 frames are enough.
  for (int i = 0; i < 60; ++i) flight(1);
  EXPECT_TRUE(fx.smokeTrails().empty());
  EXPECT_EQ(fx.numChildren(), 0) << "pieces and puffs left the layer, and the booms went back to their pool";
}

TEST_F(Effects, PiecesLeaveSmokeBehindEverythingAndARetiredPieceLeavesNone) {
  auto& fx = make();
  fx.addExplosion(object(500, 300), BaseEffects::HARD, false, 0xFFFFFF);
  ASSERT_EQ(fx.particlesBody().size(), 4u);
  // No physics step runs in this test, so pieces stay put and each puff can be compared with the
  // piece that left it.
  fx.updateParticles();
  ASSERT_EQ(fx.smokeTrails().size(), 4u);
  const auto made = pieces();
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& puff = fx.smokeTrails()[i];
    EXPECT_LT(fx.getChildIndex(puff.get()), 4) << "puffs go to the bottom of the layer";
    EXPECT_DOUBLE_EQ(puff->alpha(), 0.7);
    // One and a half times the longer side, cut to a whole pixel: 21 px would give 31.5, so 31.
    EXPECT_NEAR(puff->width(), static_cast<int>(std::max(made[i]->width(), made[i]->height()) * 1.5), 1e-9);
    EXPECT_DOUBLE_EQ(puff->x(), made[i]->x());
  }
  // The next pass fades the puffs and adds four more; then one piece drops
  // out of the screen: it is retired at once and leaves no puff.
  fx.updateParticles();
  EXPECT_NEAR(fx.smokeTrails()[0]->alpha(), 0.68, 1e-12);
  EXPECT_EQ(fx.smokeTrails().size(), 8u);
  auto gone = fx.particlesBody()[1];
  gone->setPosition({gone->x(), 768 + 101});
  const auto keep = fx.particlesBody()[2];
  // Three pieces remain and leave one puff each, 8 + 3 = 11; a puff from the retired piece would
  // make 12.
  fx.updateParticles();
  EXPECT_EQ(fx.particlesBody().size(), 3u);
  EXPECT_EQ(fx.particlesBody()[1], keep) << "the others keep their order";
  EXPECT_EQ(fx.smokeTrails().size(), 11u);
  EXPECT_FALSE(gone->inSpace());
  // Its image went back to the pool (and may come out again as a puff).
  EXPECT_TRUE(made[1]->parent() == nullptr || nameOf(*made[1]) == "common/particle_smoke");
}

TEST_F(Effects, MissingPicturesAreTracedOnceAndShowNothing) {
  // make() would install the full atlas, so the world and layer are set up by hand with only the
  // wood pictures.
  build("kill");
  auto bare = disp::TextureAtlas::create(disp::Texture::empty(512, 512));
  for (int i = 1; i <= 4; ++i) bare->addRegion("particles_wood_" + std::to_string(i), {i * 20.0, 0, 20, 20});
  world->atlasElements = bare;
  vktest::TraceCapture trace;
  auto fx = std::make_shared<ChinaEffects>(*world);
  effects = fx;
  world->addChild(fx);
  EXPECT_TRUE(trace.contains("no frames \"common/explosion_boom_\"")) << trace.text();
  for (int i = 0; i < 5; ++i) {
    fx->addExplosion(object(500, 400), BaseEffects::VASE, false, 0x123456);
    fx->addBoomAnimation(object(600, 400));
    fx->addEnemyCount(object(700, 400));
    flight(100);
  }
  EXPECT_EQ(trace.count("no texture \"common/kill1\""), 1);
  // An upper bound, one trace per vase name, because the names are drawn at random and some may
  // not come up.
  EXPECT_LE(trace.count("no texture \"common/particle_vase_"), 4);
  EXPECT_EQ(fx->numChildren(), 0);
  // Wood pieces still fly (without smoke).
  fx->addExplosion(object(500, 400), BaseEffects::HARD, false, 0xFFFFFF);
  EXPECT_EQ(fx->particlesBody().size(), 4u);
  flight(150);
  EXPECT_EQ(trace.count("no texture \"common/particle_smoke\""), 1);
  EXPECT_TRUE(fx->particlesBody().empty());

  // No atlas at all: nothing is shown, nothing breaks.
  world->atlasElements = nullptr;
  // Neither added to the world nor stored in `effects`, so flight() would not drive it and
  // updateParticles is called by hand.
  auto none = std::make_shared<RomeEffects>(*world);
  none->addExplosion(object(500, 400), BaseEffects::HARD, true, 0xFFFFFF);
  none->updateParticles();
  none->addEnemyCount(object(500, 400));
  EXPECT_EQ(none->numChildren(), 0);
}

TEST_F(Effects, TheKillCounterFloatsUpFadesAndGoesBack) {
  auto& fx = make();
  auto enemy = object(300, 500, 60, 120);
  fx.addEnemyCount(enemy);
  ASSERT_EQ(fx.numChildren(), 1);
  auto count = std::static_pointer_cast<disp::Image>(fx.getChildAt(0));
  EXPECT_EQ(nameOf(*count), "common/kill1");
  EXPECT_EQ(count->x(), 300);
  EXPECT_EQ(count->y(), 500);
  run(0.5);
  EXPECT_DOUBLE_EQ(count->alpha(), 1) << "the fade waits 0.5 s";
  run(0.5);
  // One second in, the counter has moved 100 right and 200 up from (300, 500).
  EXPECT_NEAR(count->x(), 400, 1e-6);
  EXPECT_NEAR(count->y(), 300, 1e-6);
  EXPECT_LT(count->alpha(), 1);
  run(0.35);
  EXPECT_EQ(fx.numChildren(), 0);
  // Alpha must be back at 1 because the image is reused, and the next counter would otherwise
  // start faded.
  EXPECT_DOUBLE_EQ(count->alpha(), 1);
  // The same image comes back for the next one.
  fx.addEnemyCount(enemy);
  EXPECT_EQ(fx.getChildAt(0), count);
}

TEST_F(Effects, ACollectedCoinSpinsUpAndLeaves) {
  auto& fx = make();
  auto coin = disp::MovieClip::create({disp::Texture::empty(40, 40), disp::Texture::empty(40, 40)}, 24);
  coin->setPosition(100, 400);
  screen->addChild(coin);
  fx.animateAndRemoveCoin(coin);
  // The clip spins at three times its own 24 fps while it flies, and gets 24 back at the end.
  EXPECT_DOUBLE_EQ(coin->fps(), 72);
  run(0.25);
  EXPECT_LT(coin->y(), 400);
  EXPECT_GT(coin->alpha(), 0.5);
  run(0.3);
  EXPECT_EQ(coin->parent(), nullptr);
  EXPECT_DOUBLE_EQ(coin->fps(), 24);
  EXPECT_DOUBLE_EQ(coin->alpha(), 1);
}

TEST_F(Effects, ACoinGivenBackToItsPoolDuringItsFlightIsNotMovedOrTakenAwayLater) {
  auto& fx = make();
  MovieClipPool coins({disp::Texture::empty(40, 40), disp::Texture::empty(40, 40)}, Game::juggler, true);
  auto coin = coins.getMovieClip();
  coin->setPosition(100, 400);
  screen->addChild(coin);
  fx.animateAndRemoveCoin(coin);
  run(0.1);
  // The screen is emptied and refilled: the same clip is a new coin.
  coin->removeFromParent();
  coins.returnMovieClip(coin);
  auto again = coins.getMovieClip();
  // The test only means something if the pool hands out the very same clip, so it stops here
  // otherwise.
  ASSERT_EQ(again, coin);
  again->setPosition(900, 350);
  screen->addChild(again);
  // Well past the 0.55 s by which a coin's flight is over, so a leftover tween would have moved,
  // faded or removed the new coin by now.
  run(1);
  EXPECT_EQ(again->parent(), screen.get());
  EXPECT_EQ(again->y(), 350);
  EXPECT_DOUBLE_EQ(again->alpha(), 1);
  EXPECT_DOUBLE_EQ(again->fps(), 24);
}

TEST_F(Effects, TheLayerScrollsWithTheLevel) {
  auto& fx = make();
  fx.scrollContent(120.5);
  fx.scrollContent(0);
  // Scroll steps add up and move the layer left, hence the minus; a step of 0 changes nothing.
  EXPECT_DOUBLE_EQ(fx.x(), -120.5);
}

}  // namespace
}  // namespace vostrelka::testing
