/*
 * Builds the level of a run while it scrolls. init() files the section records, makes the pools
 * and fills screen 0; from then on scrollContent() calls for the next screen whenever the newer
 * one is about to pass the left edge, and the older one is emptied and refilled behind it.
 * generateSection() chooses what comes next and buildSection() places its pieces. Pictures are
 * placed in screen coordinates and bodies in level coordinates, with globalOffset linking the two.
 * While a screen is built ahead, its bodies and clip animation wait in a queue that intoPlay()
 * fills and scrollContent() runs.
 */
#include "game/engine/BaseSections.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/Assets.h"
#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "game/engine/SectionsData.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "game/utils/ImagePool.h"
#include "game/utils/MovieClipPool.h"
#include "managers/DyksManager.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {

// A fresh draw as an index below `n` (the generator never answers 1; the
// clamp is kept against rounding).
std::size_t pick(std::size_t n) {
  // `n` must be at least 1, since n - 1 would wrap round for 0; the callers check this first. A
  // draw of 0.5 with n = 3 gives 1.5, cut to index 1.
  const auto i = static_cast<std::size_t>(RandomNumber::r.extractNumber() * static_cast<double>(n));
  return std::min(i, n - 1);
}

}  // namespace

BaseSections::BaseSections(BaseWorld& w) : world(&w) {}

BaseSections::~BaseSections() = default;

// The order matters: initScreens() already builds screen 0, so it needs the filed sections and the
// pools. It also calls the virtual ground hook, which reaches an empire's override only once that
// subclass's constructor is running.
void BaseSections::init() {
  initSectionsData();
  initPhysics();
  initObjects();
  initScreens();
}

void BaseSections::traceOnce(const std::string& key, const std::string& line) {
  if (traced_.insert(key).second) rt::trace(line);
}

// ---------------------------------------------------------------- the data

void BaseSections::initSectionsData() {
  // Reading and filing.
  records_.clear();
  // records_ owns the sections, while the start, end, factoid and pooled entries are plain
  // pointers to records. It must therefore stay unchanged for as long as those are in use.
  Assets::ByteArray bytes = Assets::getBinary(sectionsDataAsset);
  if (!bytes) rt::tracef("[BaseSections] no section data \"", sectionsDataAsset, "\": the level is flat ground");
  else records_ = readSectionRecords(*bytes, sectionsDataAsset);

  const Game* game = world->game;
  const std::string& challenge = world->challenge;
  const double sectionsType = game ? game->challengeSectionsType : 0;
  SectionsFiling filed =
      fileSections(records_, groundTileWidth, pitfallTileWidth, challenge, sectionsType, sectionsDataAsset);
  sectionStart = filed.start;
  sectionEnd = filed.end;
  // Cleared first, so that a factoid section is planned only when the test below passes.
  sectionDyk = nullptr;
  sectionsData = std::move(filed.pooled);
  const std::vector<const SectionRecord*>& candidates = filed.dykCandidates;
  if (!sectionStart) rt::tracef("[BaseSections] \"", sectionsDataAsset, "\" has no \"start\" section: flat ground instead");
  if (!sectionEnd)
    rt::tracef("[BaseSections] \"", sectionsDataAsset, "\" has no \"end\" section: the run ends on flat ground");
  if (sectionsData.empty())
    rt::tracef("[BaseSections] \"", sectionsDataAsset, "\" has no section for \"", challenge, "\" of type up to ",
               sectionsType, ": flat ground instead");

  // The factoid plan: between 20 % and 80 % of the run, while the player
  // still has factoids to find here. The game scene holds the scene's empire.
  const std::string empire = game ? game->empire : std::string();
  if (DyksManager::getRemainingDyks(empire) != 0 && !candidates.empty()) {
    sectionDyk = selectDykSection(candidates);
    const double L = game ? game->challengeLength : 0;
    const double r = RandomNumber::r.extractNumber();
    // With a length of 10000 and a draw of 0.5 this gives 2000 + 0.5 * 6000 = 5000. The section
    // appears at the first section boundary at or after that point.
    sectionDykStart = truncInt(L * 0.2 + r * (L * 0.6));
  }

  // Every pooled section is drawn with the same chance.
  sectionsWeight = std::make_unique<RandomWeight>(std::vector<std::uint32_t>(sectionsData.size(), 1));
}

const SectionRecord* BaseSections::selectDykSection(const std::vector<const SectionRecord*>& sections) {
  if (sections.empty()) return nullptr;
  return sections[pick(sections.size())];
}

void BaseSections::initPhysics() {
  bodiesUsed[0].clear();
  bodiesUsed[1].clear();
}

void BaseSections::initObjects() {
  imagesPool = std::make_unique<ImagePool>(world->atlasElements, "", 0);
  imagesUsed[0].clear();
  imagesUsed[1].clear();
  auto frames = [this](const char* prefix) {
    std::vector<disp::TexturePtr> f;
    if (world->atlasElements) f = world->atlasElements->getTextures(prefix);
    if (f.empty()) rt::tracef("[BaseSections] no pictures \"", prefix, "\" in the element atlas: not shown");
    return f;
  };
  // A pool is made only when its frames exist. addPickup() takes a null pool to mean that there is
  // nothing to place.
  auto coin = frames("common/coin_");
  if (!coin.empty()) movieclipCoinPool = std::make_unique<MovieClipPool>(coin, Game::juggler, true, 24, 0);
  auto dyk = frames("common/coinDYK_");
  if (!dyk.empty()) movieclipDYKPool = std::make_unique<MovieClipPool>(dyk, Game::juggler, true, 24, 0);
}

void BaseSections::initScreens() {
  for (auto& s : screens) {
    s = disp::Sprite::create();
    addChild(s);
  }
  // Both sprites must exist by now, because generateScreen() reads the x and width of the other
  // screen even for the first one. Those are 0 here, so screen 0 starts at x 0.
  screensWidth = {0, 0};
  generateNextScreen(false);
  // The second screen is built while the first is still shown: pictures
  // and coins made now, not then, twice as many as the first screen took
  // (it is the start section, lighter than the rest).
  imagesPool->reserve(2 * imagesUsed[0].size());
  if (movieclipCoinPool) movieclipCoinPool->reserve(2 * movieclipCoinUsed[0].size());
}

// ---------------------------------------------------------------- screens

void BaseSections::scrollContent(double horizontalPixels) {
  if (currentScreen < 0 || disposed_) return;
  // Building ahead has already moved currentScreen on to 1. The screen whose passing triggers the
  // change is therefore prevScreen, and the test falls in the same step as the ordinary one below.
  if (builtAhead_) {
    // The step that would have built the second screen brings it into play.
    if (screens[prevScreen]->x() - horizontalPixels < 0) {
      builtAhead_ = false;
      // Run in the order it was queued: each floor piece either lengthens the floor body left by
      // the piece before it or starts a new one.
      auto work = std::move(intoPlayLater_);
      intoPlayLater_.clear();
      for (auto& w : work) w();
    }
  } else if (screens[currentScreen]->x() - horizontalPixels < 0) {
    // The older screen ends where the newer one begins, so once the newer one passes x 0 the older
    // one is out of view and can be emptied. With the newer screen at x 5, a step of 8 triggers
    // this. It runs before the shift below, so the new screen is placed from the old positions and
    // then moves with the rest.
    generateNextScreen(true);
  }
  for (auto& s : screens) s->setX(s->x() - horizontalPixels);
}

void BaseSections::buildSecondScreenAhead() {
  // Only before the run's first scroll, and once.
  if (disposed_ || builtAhead_ || currentScreen != 0 || globalOffset != screensWidth[0] || screens[0]->x() != 0)
    return;
  // The flag is up for this one screen only: it makes intoPlay() queue work and needsBody() count
  // bodies. Screen 1 has never been filled, so there is nothing to dispose of. Afterwards
  // currentScreen is 1, which turns away a second call.
  buildingAhead_ = true;
  generateNextScreen(false);
  buildingAhead_ = false;
  builtAhead_ = true;
  // The floor bodies are left out: whether the screen starts a new one
  // depends on the floor it comes into play next to.
  for (const BodyNeed& n : bodiesNeeded_) BodyPool::makeAhead(n.type, n.width, n.height, n.count);
  bodiesNeeded_.clear();
}

// Bodies of the same type and size share one entry, so three equal coins become a single request
// with a count of 3.
void BaseSections::needsBody(const phys::CbType& type, std::int32_t width, std::int32_t height) {
  if (!buildingAhead_) return;
  for (BodyNeed& n : bodiesNeeded_)
    if (n.type == type && n.width == width && n.height == height) {
      ++n.count;
      return;
    }
  bodiesNeeded_.push_back({type, width, height, 1});
}

void BaseSections::generateNextScreen(bool dispose) {
  // Goes from -1 to 0 on the first call and then alternates between 1 and 0; prevScreen is the
  // other one.
  currentScreen = currentScreen + 1 == 2 ? 0 : currentScreen + 1;
  prevScreen = currentScreen != 0 ? 0 : 1;
  if (dispose) disposeScreen(*screens[currentScreen], currentScreen);
  generateScreen(*screens[currentScreen], currentScreen);
}

void BaseSections::generateScreen(disp::Sprite& screen, int index) {
  setChildIndex(screens[index], 1);
  // Joins the right edge of the other screen as it stands in the view: a width of 1200 at x -10
  // puts this one at 1190.
  screen.setX(screensWidth[prevScreen] + screens[prevScreen]->x());
  std::int32_t sum = 0;
  // Sections are never cut, so a screen may end up wider than the stage: for a stage of 1000,
  // sections of 600 and 700 give 1300.
  while (sum < Config::stageWidth) {
    std::int32_t w = generateSection(screen, index, sum);
    if (w <= 0) {
      // Only a ground hook that draws nothing gets here; the screen must
      // still advance.
      traceOnce("width", "[BaseSections] a section drew no ground: a flat tile follows");
      w = flatTile(screen, index, sum);
      // If even the flat tile reports no width, a bare gap is counted instead. `sum` has to grow
      // on every pass or the loop would not end.
      if (w <= 0) w = groundTileWidth > 0 ? groundTileWidth : 1;
    }
    sum += w;
  }
  screensWidth[index] = sum;
  // Moved on only when the screen is complete. Until then, level x is globalOffset plus the offset
  // within the screen.
  globalOffset += sum;
}

void BaseSections::disposeScreen(disp::Sprite& screen, int index) {
  // Bodies: only rolling ones leave the simulation; the others stay where
  // they are until the pool hands them out again.
  auto& bodies = bodiesUsed[index];
  for (auto& b : bodies) {
    // The picture goes back to its own pool below and may be handed out for another piece, so the
    // body must let go of it.
    userData(*b).display = nullptr;
    if (b->hasCbType(BodyTypes::ROLLING)) b->setSpace(nullptr);
    BodyPool::returnBody(b);
  }
  // The floor body has just gone back to the pool. If it were kept here, the next ground run would
  // stretch a body that may by then serve elsewhere.
  if (currentGroundBody &&
      std::find(bodies.begin(), bodies.end(), currentGroundBody) != bodies.end())
    currentGroundBody = nullptr;
  bodies.clear();
  for (auto& img : imagesUsed[index]) {
    screen.removeChild(img);
    imagesPool->returnImage(img);
  }
  imagesUsed[index].clear();
  // Coins and factoid tokens are kept in separate lists because each clip must return to the pool
  // it came from.
  auto clips = [&](std::array<std::vector<disp::MovieClipPtr>, 2>& used, MovieClipPool* pool) {
    for (auto& mc : used[index]) {
      screen.removeChild(mc);
      // The pool (every clip here came from it) takes the clip's tweens off
      // the game's juggler.
      if (pool) pool->returnMovieClip(mc);
    }
    used[index].clear();
  };
  clips(movieclipCoinUsed, movieclipCoinPool.get());
  clips(movieclipDYKUsed, movieclipDYKPool.get());
}

void BaseSections::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Work still queued would take bodies for a run that is over. Dropping it also releases the
  // pictures and clips it holds.
  intoPlayLater_.clear();
  builtAhead_ = false;
  // The world has handed every pooled body of the run back
  // (BodyPool::returnAll) before it disposes this layer; the pictures and
  // clips go back to their pools here.
  for (int i = 0; i < 2; ++i) {
    // Emptied first, so that disposeScreen() finds no body to return a second time.
    bodiesUsed[i].clear();
    if (screens[i]) disposeScreen(*screens[i], i);
  }
  currentGroundBody = nullptr;
  disp::Sprite::dispose();
}

// ---------------------------------------------------------------- sections

std::int32_t BaseSections::flatTile(disp::Sprite& screen, int index, std::int32_t offset) {
  // Filler goes through the same hook as the ground of a section, so it gets the strip and the
  // floor that the empire subclass draws.
  static const std::vector<std::int32_t> one{1};
  return generateSectionGround(one, screen, index, offset);
}

std::int32_t BaseSections::generateSection(disp::Sprite& screen, int index, std::int32_t offset) {
  const Game* game = world->game;
  // Without a game the length is infinite, so the end of the run is never reached.
  const double L = game ? game->challengeLength : std::numeric_limits<double>::infinity();
  const double abs = offset + globalOffset;
  if (game && game->tutorialMode) return flatTile(screen, index, offset);
  // globalOffset stays 0 until the first screen is complete. A start section narrower than the
  // stage is therefore repeated until that screen is full.
  if (globalOffset == 0) return sectionStart ? buildSection(*sectionStart, screen, index, offset) : flatTile(screen, index, offset);
  // An end position of 0 means that the finish is not placed yet; once set, it also sends all
  // later calls to flat ground. With a length of 5000, a 300 wide section drawn at 4900 would
  // reach 5200 and gives way to a tile; if that tile is 100 wide, the next call is at 5000 and
  // places the finish.
  if (world->worldChallengeEndPosition == 0 && abs >= L) {
    // Without an end section the run still ends here, on flat ground.
    world->worldChallengeEndPosition = truncInt(abs);
    return sectionEnd ? buildSection(*sectionEnd, screen, index, offset) : flatTile(screen, index, offset);
  }
  if (world->worldChallengeEndPosition != 0) return flatTile(screen, index, offset);
  if (sectionDyk && sectionDykStart <= abs) {
    const SectionRecord* d = sectionDyk;
    // Cleared before building, so the factoid section is placed once in a run.
    sectionDyk = nullptr;
    return buildSection(*d, screen, index, offset);
  }
  if (sectionsData.empty()) return flatTile(screen, index, offset);
  const int i = sectionsWeight->getRandomIndex();
  if (i < 0 || i >= static_cast<int>(sectionsData.size())) return flatTile(screen, index, offset);
  const SectionRecord& s = *sectionsData[i];
  // A section that would run past the finish gives way to one flat tile;
  // the next call draws again.
  if (L < abs + s.size) return flatTile(screen, index, offset);
  return buildSection(s, screen, index, offset);
}

std::int32_t BaseSections::buildSection(const SectionRecord& d, disp::Sprite& screen, int index, std::int32_t offset) {
  // The width reported is what the ground hook drew, not d.size, and the next section starts right
  // after it. The later pieces are added to the screen after the ground.
  const std::int32_t w = generateSectionGround(d.ground, screen, index, offset);
  generateSectionBackgrounds(d.background, screen, index, offset);
  generateSectionPlatforms(d.platforms, screen, index, offset);
  generateCoins(d.coins, screen, index, offset);
  generateDyk(d.dyk, screen, index, offset);
  generateObjects(d.objects, screen, index, offset);
  return w;
}

std::int32_t BaseSections::generateSectionGround(const std::vector<std::int32_t>&, disp::Sprite&, int, std::int32_t) {
  return 0;
}

void BaseSections::generateSectionPlatforms(const std::vector<SectionPlatform>&, disp::Sprite&, int, std::int32_t) {}

// ---------------------------------------------------------------- pieces

bool BaseSections::hasPicture(const std::string& name) {
  // The answer is kept for missing names too, so the atlas is asked once per name and a gap is
  // traced once.
  auto it = pictures_.find(name);
  if (it == pictures_.end()) {
    const bool present = world->atlasElements && world->atlasElements->getTexture(name);
    it = pictures_.emplace(name, present).first;
    if (!present) rt::tracef("[BaseSections] the element atlas has no picture \"", name, "\": not shown");
  }
  return it->second;
}

disp::ImagePtr BaseSections::placeImage(disp::Sprite& screen, int index, const std::string& name, double x, double y) {
  if (!hasPicture(name)) return nullptr;
  auto img = imagesPool->getImage(name, true);
  img->setPosition(x, y);
  screen.addChild(img);
  // Filed under the screen, so that disposeScreen() can find the picture and give it back to the
  // pool.
  imagesUsed[index].push_back(img);
  return img;
}

void BaseSections::generateSectionBackgrounds(const std::vector<SectionItem>& backgrounds, disp::Sprite& screen,
                                              int index, std::int32_t offset) {
  for (const auto& b : backgrounds) {
    // A decoration pinned to the top ignores its own y. Others count from the floor: with the
    // floor at 400, a y of -80 gives 320.
    const bool top = std::find(backgroundPositionTop.begin(), backgroundPositionTop.end(), b.name) !=
                     backgroundPositionTop.end();
    auto img = placeImage(screen, index, b.name, offset + b.x, top ? 0.0 : world->worldFloorY + b.y);
    // Mirrored about its left edge: it extends to the left of x.
    if (img && b.flipped) img->setScaleX(-1);
  }
}

void BaseSections::generateCoins(const std::vector<SectionItem>& coins, disp::Sprite& screen, int index,
                                 std::int32_t offset) {
  for (const auto& c : coins) addCoin(screen, index, truncInt(offset + c.x), truncInt(world->worldFloorY + c.y));
}

void BaseSections::generateDyk(const std::vector<SectionItem>& dyks, disp::Sprite& screen, int index,
                               std::int32_t offset) {
  for (const auto& c : dyks) addDyk(screen, index, truncInt(offset + c.x), truncInt(world->worldFloorY + c.y));
}

void BaseSections::generateObjects(const std::vector<SectionItem>& objects, disp::Sprite& screen, int index,
                                   std::int32_t offset) {
  for (const auto& o : objects) {
    auto it = objectsBodiesTypes.find(o.name);
    if (it == objectsBodiesTypes.end()) {
      traceOnce("object:" + o.name, "[BaseSections] \"" + o.name + "\" is no obstacle here: not placed");
      continue;
    }
    // Tested by body type, not by name, so it covers every object that the empire lists as
    // breakable.
    if (world->game && world->game->challengeHideBreakables && it->second == BodyTypes::BREAKABLE) continue;
    addObject(screen, index, o.name, truncInt(offset + o.x), truncInt(world->worldFloorY + o.y), it->second);
  }
}

void BaseSections::addObject(disp::Sprite& screen, int index, const std::string& item, std::int32_t x,
                             std::int32_t y, const phys::CbType& type) {
  auto img = placeImage(screen, index, item, x, y);
  // Without a picture no body is made either, so the player never meets an obstacle that can't be
  // seen.
  if (!img) return;
  // Worked out now and not in the queued work, because globalOffset will have moved past this
  // screen by the time that runs. A picture at x 640 on a screen that begins at 1200 gets its body
  // at 1840.
  const double bodyX = globalOffset + img->x(), bodyY = img->y();
  const std::int32_t width = truncInt(img->width()), height = truncInt(img->height());
  std::uint32_t color = 0;
  bool colored = false;
  if (type == BodyTypes::ROLLING) {
    // From now on the world keeps the picture on the rolling body.
    img->alignPivot("center", "center");
  } else if (type == BodyTypes::BREAKABLE) {
    auto c = breakableObjectsColors.find(item);
    // `colored` takes the result of the comparison: true only when the table has a colour for this
    // object.
    if ((colored = c != breakableObjectsColors.end())) color = c->second;
  }
  needsBody(type, width, height);
  // Everything is captured by value, since the work may run long after this call has returned. The
  // body is filed only then, and a rolling one gets its push to the left only when it enters the
  // space.
  intoPlay([this, index, bodyX, bodyY, width, height, type, img = std::move(img), color, colored] {
    auto body = BodyPool::getBody(*world->space, bodyX, bodyY, width, height, type, img);
    bodiesUsed[index].push_back(body);
    if (type == BodyTypes::ROLLING) body->applyImpulse({-3000, 0});
    else if (colored) userData(*body).color = color;
  });
}

void BaseSections::addPickup(MovieClipPool* pool, std::array<std::vector<disp::MovieClipPtr>, 2>& used,
                             const phys::CbType& type, disp::Sprite& screen, int index, std::int32_t x,
                             std::int32_t y) {
  if (!pool) return;
  // A clip built ahead is taken without being animated; animate() makes up for that when it comes
  // into play.
  auto mc = pool->getMovieClip(!buildingAhead_);
  mc->setPosition(x, y);
  // Out of step with each other.
  const int frames = mc->numFrames();
  if (frames > 0) mc->setCurrentFrame(static_cast<int>(pick(static_cast<std::size_t>(frames))));
  mc->play();
  screen.addChild(mc);
  used[index].push_back(mc);
  const double bodyX = globalOffset + mc->x(), bodyY = mc->y();
  const std::int32_t width = truncInt(mc->width()), height = truncInt(mc->height());
  // Copied, because buildingAhead_ is false again by the time the queued work runs.
  const bool animate = buildingAhead_;
  needsBody(type, width, height);
  intoPlay([this, pool, index, bodyX, bodyY, width, height, type, mc, animate] {
    if (animate) pool->animate(mc);
    bodiesUsed[index].push_back(BodyPool::getBody(*world->space, bodyX, bodyY, width, height, type, mc));
  });
}

void BaseSections::addCoin(disp::Sprite& screen, int index, std::int32_t x, std::int32_t y) {
  addPickup(movieclipCoinPool.get(), movieclipCoinUsed, BodyTypes::COIN, screen, index, x, y);
}

void BaseSections::addDyk(disp::Sprite& screen, int index, std::int32_t x, std::int32_t y) {
  addPickup(movieclipDYKPool.get(), movieclipDYKUsed, BodyTypes::DYK, screen, index, x, y);
}

// ---------------------------------------------------------------- floor

void BaseSections::addBodyGround(int screen, std::int32_t x, std::int32_t width, bool jump) {
  // The whole decision is put off, not just the body: whether to lengthen or start a floor depends
  // on currentGroundBody at the moment of play.
  intoPlay([this, screen, x, width, jump] { placeBodyGround(screen, x, width, jump); });
}

void BaseSections::placeBodyGround(int screen, std::int32_t x, std::int32_t width, bool jump) {
  if (currentGroundBody) {
    // Re-filed below under the newest screen it reaches into.
    auto& list = bodiesUsed[currentGroundScreen];
    // The position is checked against the body itself, since the list may have been emptied since
    // it was noted.
    if (currentGroundIndex >= 0 && currentGroundIndex < static_cast<std::int32_t>(list.size()) &&
        list[currentGroundIndex] == currentGroundBody)
      list.erase(list.begin() + currentGroundIndex);
  } else {
    // The width given here is provisional; setRight() below sets the real one.
    currentGroundBody = BodyPool::getBody(*world->space, x, world->worldFloorY, 10, 500, BodyTypes::FLOOR);
  }
  // The right edge is relative to the body. For a body at 100 and a run of 400 from 600, it is set
  // to 900, which is level x 1000.
  currentGroundBody->shape(0).setRight(x + width - currentGroundBody->x());
  // Filing it under the newest screen keeps a long floor alive when the older screen is emptied.
  bodiesUsed[screen].push_back(currentGroundBody);
  currentGroundScreen = screen;
  currentGroundIndex = static_cast<std::int32_t>(bodiesUsed[screen].size()) - 1;
  // Only the handle is dropped. The body stays filed under its screen, and the next ground run
  // starts a new one beyond the pit.
  if (jump) currentGroundBody = nullptr;
}

}  // namespace vostrelka
