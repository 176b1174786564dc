// The five empires' ground strips and platforms: the floor bodies a ground
// list lays, the pieces drawn (told by their sizes in the test atlas), the
// pit decorations, China's city wall, Maya's wall ends, and Egypt's factoid
// choice.
#include <functional>
#include <set>

#include "SectionsFixture.h"
#include "game/china/ChinaSections.h"
#include "game/egypt/EgyptSections.h"
#include "game/india/IndiaSections.h"
#include "game/maya/MayaSections.h"
#include "game/rome/RomeSections.h"

using namespace vostrelka;
using namespace vostrelka::testing;

namespace {

// Opens the drawing hooks of an empire's sections.
template <typename S>
struct Open : S {
  using S::S;
  using S::generateSectionGround;
  using S::generateSectionPlatforms;
};

struct Floor {
  double left, right;
  bool operator==(const Floor&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Floor& f) { return o << "[" << f.left << ", " << f.right << "]"; }

class EmpireSectionsTest : public SectionsFixture {
 protected:
  void SetUp() override {
    SectionsFixture::SetUp();
    makeWorld("survive", 1e9);
    // One flat start section: the first screen is ground only.
    for (const char* e : {"china", "egypt", "india", "maya", "rome"})
      setData(std::string(e) + "-sections", {record("start", 1, "3"), record("end", 1, "3"), record("a", 1, "3")});
  }

  // Draws `ground` as a fresh strip of screen 0 at level x `at` and gives
  // the floor bodies and pieces it laid.
  template <typename S>
  std::int32_t draw(S& s, const std::vector<std::int32_t>& ground, double at = 5000) {
    s.currentGroundBody = nullptr;
    s.bodiesUsed[0].clear();
    for (auto& img : s.imagesUsed[0]) s.screens[0]->removeChild(img);
    s.imagesUsed[0].clear();
    s.globalOffset = at;
    return s.generateSectionGround(ground, *s.screens[0], 0, 0);
  }
  template <typename S>
  std::vector<Floor> floors(S& s) {
    std::vector<Floor> out;
    for (const auto& b : s.bodiesUsed[0])
      if (b->hasCbType(BodyTypes::FLOOR)) out.push_back({b->x(), b->x() + b->shape(0).width()});
    return out;
  }
  // The pieces drawn, in drawing order, with their screen x.
  template <typename S>
  std::vector<std::pair<std::string, double>> drawn(S& s, const std::function<bool(const std::string&)>& keep) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& img : s.imagesUsed[0])
      if (keep(pieceOf(*img))) out.emplace_back(pieceOf(*img), img->x());
    return out;
  }
};

TEST_F(EmpireSectionsTest, AGroundListLaysItsFloorBodies) {
  auto s = std::make_shared<Open<IndiaSections>>(*world);
  sections = s;
  struct Case {
    std::vector<std::int32_t> ground;
    std::int32_t width;
    std::vector<Floor> floors;
  };
  const double G = 5000;
  const std::vector<Case> cases = {
      // To 30 px into the pit; from 30 px before its end to the last tile's end.
      {{3, 2, 1}, 3 * 361 + 2 * 210 + 361, {{G, G + 1083 + 30}, {G + 1503 - 30, G + 1864}}},
      // A strip that opens with a pit starts with a 30 px lip.
      {{0, 1, 2}, 210 + 722, {{G, G + 30}, {G + 180, G + 932}}},
      // A pit at the end leaves a 30 px body current for the next section.
      {{2, 1}, 722 + 210, {{G, G + 752}, {G + 902, G + 932}}},
      {{4}, 1444, {{G, G + 1444}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(draw(*s, c.ground, G), c.width);
    EXPECT_EQ(floors(*s), c.floors);
  }
  // The current body of a pit at the end is lengthened by the next run.
  draw(*s, {2, 1}, G);
  ASSERT_NE(s->currentGroundBody, nullptr);
  auto lip = s->currentGroundBody;
  s->generateSectionGround({2}, *s->screens[0], 0, 932);
  EXPECT_EQ(lip->x() + lip->shape(0).width(), G + 932 + 722);
}

TEST_F(EmpireSectionsTest, PitEdgesSitWhereEachEmpirePutsThem) {
  // A 3-tile run then a 2-tile pit: the pit is at 1083 .. 1503.
  auto far = [&](auto& s, const char* name) {
    draw(s, {3, 2, 1});
    auto d = drawn(s, [&](const std::string& n) { return n == name; });
    return d.size() == 1 ? d[0].second : -1.0;
  };
  {
    auto s = std::make_shared<Open<IndiaSections>>(*world);
    EXPECT_EQ(far(*s, "pit_right_end"), 1503 - 42 + 3);
    EXPECT_EQ(far(*s, "pit_left_end"), 1083);
    s->dispose();
  }
  {
    auto s = std::make_shared<Open<MayaSections>>(*world);
    EXPECT_EQ(far(*s, "ground_right_cap"), 1503 - 45);
    s->dispose();
  }
  {
    // Egypt: every pit piece at its tile's x, the far edge on the last tile.
    auto s = std::make_shared<Open<EgyptSections>>(*world);
    EXPECT_EQ(far(*s, "ground_right"), 1083 + 210);
    EXPECT_EQ(far(*s, "ground_pit_left"), 1083);
    s->dispose();
  }
}

TEST_F(EmpireSectionsTest, APitShowsAtMostOneDecorationAndNoneOnShortScreens) {
  for (bool mobile : {false, true}) {
    Config::mobileHeight = mobile;
    auto s = std::make_shared<Open<RomeSections>>(*world);
    int pits = 0, decorated = 0;
    for (int round = 0; round < 60; ++round) {
      draw(*s, {1, 3, 1});
      const auto d = drawn(*s, [](const std::string& n) { return n == "pitfall_bones"; });
      EXPECT_LE(d.size(), 1u);
      ++pits;
      decorated += static_cast<int>(d.size());
      for (const auto& [name, x] : d) EXPECT_EQ(static_cast<int>(x - 361) % 210, 0) << "on a pit tile";
    }
    if (mobile) EXPECT_EQ(decorated, 0);
    else EXPECT_GT(decorated, pits / 2);  // 1 - 0.6^3 of the pits
    s->dispose();
  }
}

TEST_F(EmpireSectionsTest, MayaWallEndsFollowTheGround) {
  auto s = std::make_shared<Open<MayaSections>>(*world);
  sections = s;
  auto ends = [&](const std::vector<std::int32_t>& g) {
    draw(*s, g);
    std::string out;
    for (const auto& [name, x] : drawn(*s, [](const std::string& n) { return n.find("cap_wall") != std::string::npos; }))
      out += name == "ground_left_cap_wall" ? "L" : "R";
    return out;
  };
  // The first pitfall always has its left end, even at the section's start;
  // two pits joined by no ground have none between them; the last pit
  // always has its right end.
  EXPECT_EQ(ends({2, 1, 2}), "LR");
  EXPECT_EQ(ends({0, 1, 2}), "LR");
  EXPECT_EQ(ends({2, 1, 0, 1, 2}), "LR");
  EXPECT_EQ(ends({2, 1, 1, 1, 2}), "LRLR");
  EXPECT_EQ(ends({2, 1}), "LR");
  // One wall piece per ground tile; the ground steps by the wall's width.
  EXPECT_EQ(draw(*s, {3}), 3 * 361);
  EXPECT_EQ(drawn(*s, [](const std::string& n) { return n == "ground_tile_wall"; }).size(), 3u);
}

TEST_F(EmpireSectionsTest, ChinaWallOpensOverPitsAndTheCity) {
  struct Case {
    const char* what;
    ChinaSections::CitySpan city;
    bool noWallBefore;
    std::vector<std::int32_t> ground;
    double at;
    std::string pieces;  // W wall tile (either kind), l left end, r right end
    bool noWallAfter;
  };
  const std::int32_t far = 1 << 30;
  const std::vector<Case> cases = {
      {"no city: wall along the ground, open over the pit", {far, far}, false, {2, 1, 2}, 5000, "WWlrWW", false},
      {"entering the city closes with a left end", {5361, 9000}, false, {3}, 5000, "Wl", true},
      {"a tile at the city's start counts as inside", {5000, 9000}, false, {1}, 5000, "l", true},
      {"inside: nothing", {0, 90000}, true, {2, 1, 2}, 5000, "", true},
      {"leaving the city resumes with a right end", {0, 5000}, true, {2}, 5000, "rW", false},
      {"a tile at the city's end counts as inside", {0, 5000}, true, {1}, 5000, "", true},
      {"leaving at a pit's far edge draws nothing there", {0, 5100}, true, {0, 2, 1}, 5000, "W", false},
  };
  for (const auto& c : cases) {
    auto s = std::make_shared<Open<ChinaSections>>(*world, c.city);
    s->noWall = c.noWallBefore;
    draw(*s, c.ground, c.at);
    std::string pieces;
    for (const auto& [name, x] : drawn(*s, [](const std::string& n) { return n.find("wall") != std::string::npos; }))
      pieces += name == "pit_wall_left_end" ? "l" : name == "pit_wall_right_end" ? "r" : "W";
    EXPECT_EQ(pieces, c.pieces) << c.what;
    EXPECT_EQ(s->noWall, c.noWallAfter) << c.what;
    s->dispose();
  }
}

TEST_F(EmpireSectionsTest, PlatformsAreOneBodyTheirPiecesWide) {
  auto s = std::make_shared<Open<IndiaSections>>(*world);
  sections = s;
  s->bodiesUsed[0].clear();
  s->globalOffset = 5000;
  s->generateSectionPlatforms({{100, 1, 2}, {700, 2, 0}}, *s->screens[0], 0, 50);
  ASSERT_EQ(s->bodiesUsed[0].size(), 2u);
  const auto& a = s->bodiesUsed[0][0];
  EXPECT_TRUE(a->hasCbType(BodyTypes::PLATFORM));
  EXPECT_EQ(a->x(), 5000 + 50 + 100);
  EXPECT_EQ(a->y(), FLOOR_Y - 140);
  // Left end 40, two middles 121, right end 41, each overlapping by 1 px.
  EXPECT_EQ(a->shape(0).width(), 39 + 2 * 120 + 40);
  EXPECT_EQ(a->shape(0).height(), 51);
  const auto& b = s->bodiesUsed[0][1];
  EXPECT_EQ(b->y(), FLOOR_Y - 280);
  EXPECT_EQ(b->shape(0).width(), 39 + 40);
  auto pieces = drawn(*s, [](const std::string& n) { return n.starts_with("platform"); });
  ASSERT_GE(pieces.size(), 4u);
  EXPECT_EQ(pieces[1].second, 50 + 100 + 39);
  EXPECT_EQ(pieces[3].second, 50 + 100 + 39 + 2 * 120);
}

TEST_F(EmpireSectionsTest, EgyptFirstStarPicksTheSecondOrThirdFactoidSection) {
  auto facts = [](int n) {
    std::vector<val::Value> r{record("start", 1, "3"), record("end", 1, "3"), record("a", 1, "3")};
    for (int i = 0; i < n; ++i) r.push_back(record("fact" + std::to_string(i), 4, "3"));
    return val::amf3::write(val::Value::array(r));
  };
  struct Case {
    int candidates, star;
    std::set<std::string> allowed;
  };
  const std::vector<Case> cases = {
      {4, 1, {"fact1", "fact2"}},
      {4, 2, {"fact0", "fact1", "fact2", "fact3"}},
      // Fewer than three: among those there are.
      {2, 1, {"fact0", "fact1"}},
      {1, 1, {"fact0"}},
  };
  for (const auto& c : cases) {
    Assets::registerBinary("egypt-sections", facts(c.candidates));
    std::set<std::string> seen;
    for (int seed = 1; seed <= 40; ++seed) {
      RandomNumber::r.setSeed(static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 2654435761u));
      game->star = c.star;
      auto s = std::make_shared<EgyptSections>(*world);
      ASSERT_NE(s->dykSection(), nullptr);
      seen.insert(s->dykSection()->name);
      s->dispose();
      BodyPool::returnAll();
    }
    EXPECT_EQ(seen, c.allowed) << c.candidates << " candidates, star " << c.star;
  }
}

}  // namespace
