#include "game/engine/BaseSections.h"

#include <algorithm>
#include <cmath>

#include "core/Config.h"
#include "game/engine/BaseWorld.h"
#include "game/utils/BodyPool.h"
#include "game/utils/BodyTypes.h"
#include "game/utils/BodyUserData.h"
#include "game/utils/MovieClipPool.h"
#include "platform/runtime/trace.h"
#include "states/scene/Game.h"
#include "utils/RandomNumber.h"

namespace vostrelka {

namespace {

constexpr std::uint32_t GROUND_COLOR = 0x8A5A2B;  // earth brown
constexpr std::uint32_t GROUND_TOP_COLOR = 0x5DAE3A;  // a grass edge, so the floor line reads at a glance
constexpr int COIN_SIZE = 40;
constexpr int COINS_PER_ROW = 3;

}  // namespace

BaseSections::BaseSections(BaseWorld& w) : world(&w) {
  // Built-in ground profiles: flat runs, and single-tile pitfalls a held
  // jump clears. "kill" has no pitfalls (its enemies need the ground).
  profiles_ = {{{3}, {0, 2}}, {{2, 1, 2}, {1, 3}}, {{4}, {1, 3}}, {{2, 1, 1, 1, 2}, {0, 4}}, {{1, 1, 3}, {2}}};
  if (w.challenge == "kill")
    std::erase_if(profiles_, [](const Profile& p) { return p.ground.size() > 1; });
}

BaseSections::~BaseSections() = default;

void BaseSections::init() {
  initPhysics();
  initObjects();
  initScreens();
}

void BaseSections::initPhysics() {
  bodiesUsed[0].clear();
  bodiesUsed[1].clear();
}

void BaseSections::initObjects() {
  std::vector<disp::TexturePtr> frames;
  if (world->atlasElements) frames = world->atlasElements->getTextures("common/coin_");
  if (frames.empty()) rt::trace("[BaseSections] no coin pictures \"common/coin_\": coins are not shown");
  else movieclipCoinPool_ = std::make_unique<MovieClipPool>(frames, Game::juggler, true, 24, 0);
}

void BaseSections::initScreens() {
  for (auto& s : screens) {
    s = disp::Sprite::create();
    addChild(s);
  }
  screensWidth = {0, 0};
  generateNextScreen(false);
}

// ---------------------------------------------------------------- screens

void BaseSections::scrollContent(double horizontalPixels) {
  if (currentScreen < 0) return;
  if (screens[currentScreen]->x() - horizontalPixels < 0) generateNextScreen(true);
  for (auto& s : screens) s->setX(s->x() - horizontalPixels);
}

void BaseSections::generateNextScreen(bool dispose) {
  currentScreen = currentScreen + 1 == 2 ? 0 : currentScreen + 1;
  prevScreen = currentScreen != 0 ? 0 : 1;
  if (dispose) disposeScreen(*screens[currentScreen], currentScreen);
  generateScreen(*screens[currentScreen], currentScreen);
}

void BaseSections::generateScreen(disp::Sprite& screen, int index) {
  setChildIndex(screens[index], 1);
  screen.setX(screensWidth[prevScreen] + screens[prevScreen]->x());
  std::int32_t sum = 0;
  while (sum < Config::stageWidth) {
    std::int32_t w = generateSection(screen, index, sum);
    if (w <= 0) w = groundTileWidth;  // a section always advances the screen
    sum += w;
  }
  screensWidth[index] = sum;
  globalOffset += sum;
}

void BaseSections::disposeScreen(disp::Sprite& screen, int index) {
  for (auto& b : bodiesUsed[index]) {
    userData(*b).display = nullptr;
    if (b->hasCbType(BodyTypes::ROLLING)) b->setSpace(nullptr);
    BodyPool::returnBody(b);
  }
  bodiesUsed[index].clear();
  if (currentGroundBody && currentGroundScreen == index) currentGroundBody = nullptr;
  for (auto& q : groundUsed_[index]) {
    screen.removeChild(q);
    groundFree_.push_back(q);
  }
  groundUsed_[index].clear();
  for (auto& c : coinsUsed_[index]) {
    if (c->parent()) c->removeFromParent(false);
    if (Game::juggler) Game::juggler->removeTweens(anim::TweenTarget(c));
    if (auto clip = std::dynamic_pointer_cast<disp::MovieClip>(c); clip && movieclipCoinPool_)
      movieclipCoinPool_->returnMovieClip(clip);
  }
  coinsUsed_[index].clear();
}

void BaseSections::dispose() {
  for (int i = 0; i < 2; ++i)
    if (screens[i]) disposeScreen(*screens[i], i);
  currentGroundBody = nullptr;
  disp::Sprite::dispose();
}

// ---------------------------------------------------------------- sections

std::int32_t BaseSections::profileWidth(const Profile& p) const {
  std::int32_t w = 0;
  for (std::size_t j = 0; j < p.ground.size(); ++j) w += p.ground[j] * (j % 2 ? pitfallTileWidth : groundTileWidth);
  return w;
}

std::int32_t BaseSections::generateSection(disp::Sprite& screen, int index, std::int32_t offset) {
  const Game* game = world->game;
  const double length = game ? game->challengeLength : 0;
  const double abs = offset + globalOffset;
  static const Profile flat{{1}, {}};
  static const Profile start{{3}, {}};
  static const Profile finish{{4}, {}};
  if (game && game->tutorialMode) return buildProfile(flat, screen, index, offset);
  if (globalOffset == 0) return buildProfile(start, screen, index, offset);
  if (world->worldChallengeEndPosition == 0 && abs >= length) {
    world->worldChallengeEndPosition = static_cast<std::int32_t>(abs);
    return buildProfile(finish, screen, index, offset);
  }
  if (world->worldChallengeEndPosition != 0 || profiles_.empty()) return buildProfile(flat, screen, index, offset);
  const auto pick = static_cast<std::size_t>(RandomNumber::r.extractNumber() * profiles_.size());
  const Profile& p = profiles_[std::min(pick, profiles_.size() - 1)];
  if (length < abs + profileWidth(p)) return buildProfile(flat, screen, index, offset);
  return buildProfile(p, screen, index, offset);
}

std::int32_t BaseSections::buildProfile(const Profile& p, disp::Sprite& screen, int index, std::int32_t offset) {
  std::int32_t w = generateSectionGround(p.ground, screen, index, offset);
  // Rows of coins over the chosen ground tiles, at the hero's chest height.
  std::int32_t x = 0;
  int tile = 0;
  for (std::size_t j = 0; j < p.ground.size(); ++j) {
    if (j % 2) {
      x += p.ground[j] * pitfallTileWidth;
      continue;
    }
    for (int t = 0; t < p.ground[j]; ++t, ++tile) {
      if (std::find(p.coinTiles.begin(), p.coinTiles.end(), tile) != p.coinTiles.end()) {
        for (int c = 0; c < COINS_PER_ROW; ++c)
          addCoin(screen, index, offset + x + t * groundTileWidth + 60 + c * 90, world->worldFloorY - 100);
      }
    }
    x += p.ground[j] * groundTileWidth;
  }
  return w;
}

std::int32_t BaseSections::generateSectionGround(const std::vector<int>& d, disp::Sprite& screen, int index,
                                                 std::int32_t offset) {
  std::int32_t x = 0;
  const double depth = std::max(1, Config::stageHeight - world->worldFloorY);
  for (std::size_t j = 0; j < d.size(); ++j) {
    if (d[j] <= 0) continue;
    if (j % 2) {
      x += d[j] * pitfallTileWidth;
      continue;
    }
    const std::int32_t width = d[j] * groundTileWidth;
    const bool pitAfter = j + 1 < d.size() && d[j + 1] > 0;
    addBodyGround(index, static_cast<std::int32_t>(globalOffset) + offset + x, width, pitAfter);
    // The block: reused from earlier screens.
    disp::QuadPtr q;
    if (!groundFree_.empty()) {
      q = groundFree_.back();
      groundFree_.pop_back();
      q->setWidth(width);
      q->setHeight(depth);
    } else {
      q = disp::Quad::create(width, depth, GROUND_COLOR);
    }
    q->setPosition(offset + x, world->worldFloorY);
    screen.addChild(q);
    groundUsed_[index].push_back(q);
    disp::QuadPtr top;
    if (!groundFree_.empty()) {
      top = groundFree_.back();
      groundFree_.pop_back();
      top->setWidth(width);
      top->setHeight(14);
    } else {
      top = disp::Quad::create(width, 14, GROUND_TOP_COLOR);
    }
    top->setColor(GROUND_TOP_COLOR);
    q->setColor(GROUND_COLOR);
    top->setPosition(offset + x, world->worldFloorY);
    screen.addChild(top);
    groundUsed_[index].push_back(top);
    x += width;
  }
  return x;
}

void BaseSections::addBodyGround(int screen, std::int32_t x, std::int32_t width, bool jump) {
  if (currentGroundBody) {
    auto& list = bodiesUsed[currentGroundScreen];
    if (currentGroundIndex >= 0 && currentGroundIndex < static_cast<std::int32_t>(list.size()) &&
        list[currentGroundIndex] == currentGroundBody)
      list.erase(list.begin() + currentGroundIndex);
  } else {
    currentGroundBody = BodyPool::getBody(*world->space, x, world->worldFloorY, 10, 500, BodyTypes::FLOOR);
  }
  currentGroundBody->shape(0).setRight(x + width - currentGroundBody->x());
  bodiesUsed[screen].push_back(currentGroundBody);
  currentGroundScreen = screen;
  currentGroundIndex = static_cast<std::int32_t>(bodiesUsed[screen].size()) - 1;
  if (jump) currentGroundBody = nullptr;
}

void BaseSections::addCoin(disp::Sprite& screen, int index, std::int32_t x, std::int32_t y) {
  disp::DisplayObjectPtr display;
  if (movieclipCoinPool_) {
    auto mc = movieclipCoinPool_->getMovieClip();
    mc->setCurrentFrame(static_cast<int>(mc->numFrames() * RandomNumber::r.extractNumber()));
    mc->play();
    display = mc;
  } else {
    display = disp::Sprite::create();
  }
  display->setPosition(x, y);
  screen.addChild(display);
  coinsUsed_[index].push_back(display);
  bodiesUsed[index].push_back(
      BodyPool::getBody(*world->space, globalOffset + x, y, COIN_SIZE, COIN_SIZE, BodyTypes::COIN, display));
}

}  // namespace vostrelka
