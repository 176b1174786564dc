// The map loading screen: placement of the map, halos, highlight, pointer
// and rings for each empire; the pointer revealed from its side; the
// entrance and exit callbacks; the pulse loop; and, on the bundle's own
// pictures, every pointer reaching its empire.
#include <gtest/gtest.h>

#include <cmath>

#include "MapArt.h"
#include "UiHarness.h"
#include "ui/modal/MapModal.h"

namespace vostrelka::testing {
namespace {

class MapModalTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    addAtlas("ui", mapPictures());
  }
  std::shared_ptr<MapModal> show(const std::string& empire) {
    auto map = std::make_shared<MapModal>(empire, [this] { ++entered; });
    Layers::uiCurtains()->addChild(map);
    return map;
  }
  int entered = 0;
};

TEST_F(MapModalTest, EachEmpireHasItsPlaceOnTheCentredMap) {
  const double W = Config::stageWidth, H = Config::stageHeight;
  for (const auto& [empire, place] : MapModal::places()) {
    auto map = show(empire);
    const auto& c = map->mapContainer();
    EXPECT_EQ(c->destX, static_cast<int>(std::floor((W - 900) / 2 + 0.5))) << empire;
    EXPECT_EQ(c->destY, static_cast<int>(std::floor((H - 420) / 2 + 0.5))) << empire;
    EXPECT_DOUBLE_EQ(map->empireRegion()->x(), place.region.x) << empire;
    EXPECT_DOUBLE_EQ(map->empireRegion()->y(), place.region.y) << empire;
    EXPECT_DOUBLE_EQ(map->rings()->x(), place.region.x) << empire;
    EXPECT_DOUBLE_EQ(map->rings()->y(), place.region.y) << empire;
    EXPECT_DOUBLE_EQ(map->pointer()->x(), place.pointer.x) << empire;
    EXPECT_DOUBLE_EQ(map->pointer()->y(), place.pointer.y) << empire;
    // Container width before the pieces moved: from the centred highlight's
    // left edge (-60) to the map's right edge (900).
    EXPECT_DOUBLE_EQ(map->empireName()->x(), std::floor((960 - 320) / 2.0 + 0.5) - 38) << empire;
    EXPECT_DOUBLE_EQ(map->empireName()->y(), 282);
    // Stacking in the container, bottom to top.
    std::vector<disp::DisplayObjectPtr> order = {map->haloBottom(), map->haloTop(),  map->mapPicture(),
                                                 map->empireRegion(), map->pointer(), map->empireName(),
                                                 map->rings()};
    ASSERT_EQ(c->numChildren(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c->getChildAt(i), order[i]) << empire << " child " << i;
    EXPECT_EQ(map->getChildAt(0), map->backdrop());
    // Hidden until the next frame: the backdrop above, the map below.
    EXPECT_LE(map->backdrop()->y() + map->backdrop()->height(), 0) << empire;
    EXPECT_DOUBLE_EQ(c->y(), H);
    map->removeFromParent(true);
  }
}

TEST_F(MapModalTest, TheHalosStretchOnATallScreenAndKeepTheirSizeOnAShortOne) {
  // On the iPad the gap above the map, (768 - 420 + 100) / 2 = 224, exceeds
  // the halo's 80 points.
  auto map = show("egypt");
  EXPECT_DOUBLE_EQ(map->haloTop()->scaleY(), 224.0 / 80);
  EXPECT_DOUBLE_EQ(map->haloTop()->y(), -174) << "overlapping the map by 50";
  EXPECT_DOUBLE_EQ(map->haloBottom()->scaleY(), -224.0 / 80) << "mirrored";
  EXPECT_DOUBLE_EQ(map->haloBottom()->y(), 420 + 224 - 50);
}

TEST_F(MapModalTest, HalosTallerThanTheGapKeepTheirSize) {
  auto pictures = mapPictures();
  pictures["map/common/halo_top"] = {900, 300};
  addAtlas("ui", pictures);
  auto map = show("maya");
  EXPECT_DOUBLE_EQ(map->haloTop()->scaleY(), 1);
  EXPECT_DOUBLE_EQ(map->haloTop()->y(), -250);
  EXPECT_DOUBLE_EQ(map->haloBottom()->scaleY(), -1);
  EXPECT_DOUBLE_EQ(map->haloBottom()->y(), 670);
}

TEST_F(MapModalTest, ThePointerSlidesOutFromItsSideAndTheEntranceCallsBackOnce) {
  for (const char* empire : {"egypt", "maya"}) {
    entered = 0;
    sounds.clear();
    auto map = show(empire);
    const auto& clip = map->pointer()->clipRect();
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->x, 0);
    EXPECT_DOUBLE_EQ(clip->width, 140);
    step(2);  // the opening starts on the next frame
    ASSERT_TRUE(map->showing());
    const double hidden = std::string(empire) == "maya" ? 140 : -140;
    EXPECT_NEAR(clip->x, hidden, 1e-9) << empire << ": nothing of the pointer shows";
    EXPECT_EQ(sounds, std::vector<std::string>{"black_overlay"});
    step(36);  // 0.6 s
    EXPECT_EQ(entered, 0) << empire;
    step(2);
    EXPECT_EQ(entered, 1) << empire << ": at 0.62 s";
    EXPECT_DOUBLE_EQ(clip->x, 0);
    EXPECT_DOUBLE_EQ(map->mapContainer()->y(), map->mapContainer()->destY);
    step(5);
    EXPECT_DOUBLE_EQ(map->backdrop()->y(), 0) << "the backdrop's 0.7 s";
    step(300);
    EXPECT_EQ(entered, 1);
    map->removeFromParent(true);
  }
}

TEST_F(MapModalTest, TheRingsPulseEveryTwoPointThreeSecondsUntilTheExit) {
  auto map = show("india");
  step(40);
  ASSERT_EQ(entered, 1);
  // The first cycle has just started: rings small and opaque, the highlight
  // fading in.
  EXPECT_DOUBLE_EQ(map->pulse1()->scaleX(), 0.05);
  EXPECT_DOUBLE_EQ(map->pulse1()->alpha(), 1);
  EXPECT_DOUBLE_EQ(map->pulse2()->alpha(), 1);
  EXPECT_LT(map->empireRegion()->alpha(), 1);
  step(12);
  EXPECT_GT(map->pulse1()->scaleX(), 0.05);
  EXPECT_DOUBLE_EQ(map->pulse2()->scaleX(), 0.05) << "the second ring waits 0.3 s";
  step(19);
  EXPECT_DOUBLE_EQ(map->empireRegion()->alpha(), 1) << "faded in over 0.5 s";
  EXPECT_GT(map->pulse2()->scaleX(), 0.05);
  // One cycle is 2.3 s (138 frames): the rings start again together.
  step(138 - 31 - 2);
  EXPECT_GT(map->pulse1()->scaleX(), 0.9);
  step(3);
  EXPECT_LT(map->pulse1()->scaleX(), 0.2) << "a new cycle";
  EXPECT_GT(map->pulse1()->alpha(), 0.9);
  EXPECT_DOUBLE_EQ(map->empireRegion()->alpha(), 1) << "the highlight stays lit";

  int left = 0;
  sounds.clear();
  map->transitionOut([&] { ++left; });
  EXPECT_FALSE(map->showing());
  step(27);
  EXPECT_EQ(left, 0);
  step(2);
  EXPECT_EQ(left, 1) << "at 0.46 s";
  EXPECT_EQ(sounds, std::vector<std::string>{"black_overlay_close"});
  EXPECT_LT(map->mapContainer()->y(), Config::stageHeight) << "the map's own slide still runs";
  step(300);
  EXPECT_EQ(left, 1);
  EXPECT_DOUBLE_EQ(map->pulse1()->alpha(), 0) << "no cycle after the exit";
}

TEST_F(MapModalTest, AnUnknownEmpireIsTracedAndStillCallsBack) {
  vktest::TraceCapture capture;
  auto map = show("atlantis");
  EXPECT_TRUE(capture.contains("no place on the map for empire \"atlantis\""));
  step(45);
  EXPECT_EQ(entered, 1);
}

// The bundle's own pictures: the end of each pointer that is revealed
// last lies on its empire's highlight.
TEST_F(MapModalTest, EveryPointerOfTheBundleReachesItsEmpire) {
  std::string xml = vktest::readText(std::filesystem::path(VK_BUNDLE_DIR) / "graphics" / "ui.xml");
  ASSERT_FALSE(xml.empty()) << "the bundle is built before the tests";
  Assets::instance->_assetsCollection["ui"] = disp::TextureAtlas::create(disp::Texture::empty(4096, 4096), xml);
  for (const auto& [empire, place] : MapModal::places()) {
    auto map = show(empire);
    auto region = map->empireRegion()->getBounds(map->mapContainer().get());
    auto pointer = map->pointer()->getBounds(map->mapContainer().get());
    ASSERT_GT(pointer.width, 0) << empire;
    double tipX = place.from == "left" ? pointer.x + pointer.width : pointer.x;
    EXPECT_GE(tipX, region.x + region.width * 0.25) << empire;
    EXPECT_LE(tipX, region.x + region.width * 0.75) << empire;
    EXPECT_GE(pointer.y, region.y) << empire;
    EXPECT_LE(pointer.y, region.y + region.height) << empire;
    map->removeFromParent(true);
  }
}

}  // namespace
}  // namespace vostrelka::testing
