#pragma once
// The level-section layer of a run: two screens that leap-frog along the
// level, each filled with sections until it is at least one stage wide, with
// a pooled physics body for every floor run and pick-up.
//
// This is the layer's frame as the world uses it (construction with the
// world, `bodiesUsed`, `scrollContent`, the screen rotation and the floor
// bodies). Until the empire section data is read, the sections are made
// here from a small built-in set of ground profiles (flat runs, single-tile
// pitfalls, rows of coins) and drawn as plain ground blocks; generateSection
// and generateSectionGround are the places the data-driven generator takes
// over.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/movie_clip.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/physics/body.h"

namespace vostrelka {

class BaseWorld;
class MovieClipPool;

class BaseSections : public disp::Sprite {
 public:
  static constexpr std::int32_t PLATFORM_HEIGHT = 140;

  // Sets the initial values; the empire subclass calls init() last.
  explicit BaseSections(BaseWorld& world);
  ~BaseSections() override;

  // Moves both screens left by `horizontalPixels`, generating the next
  // screen first when the newest one would start left of the view.
  virtual void scrollContent(double horizontalPixels);
  void generateNextScreen(bool dispose = true);
  void dispose() override;

  BaseWorld* world;
  // The bodies of screen 0 and of screen 1.
  std::array<std::vector<phys::BodyPtr>, 2> bodiesUsed;
  std::array<disp::SpritePtr, 2> screens;
  std::array<std::int32_t, 2> screensWidth{0, 0};
  std::int32_t currentScreen = -1, prevScreen = -1;
  // Level x at which the screen being generated begins.
  double globalOffset = 0;
  std::int32_t groundTileWidth = 361, pitfallTileWidth = 210;
  phys::BodyPtr currentGroundBody;
  std::int32_t currentGroundScreen = 0, currentGroundIndex = 0;

 protected:
  void init();
  virtual void initPhysics();
  virtual void initObjects();
  virtual void initScreens();
  virtual void disposeScreen(disp::Sprite& screen, int index);
  void generateScreen(disp::Sprite& screen, int index);
  // Builds one section at screen x `offset`; returns its width.
  virtual std::int32_t generateSection(disp::Sprite& screen, int index, std::int32_t offset);
  // Draws a ground profile (ground runs at even places, pitfalls at odd
  // ones, in tiles) and files its floor bodies; returns its width.
  virtual std::int32_t generateSectionGround(const std::vector<int>& d, disp::Sprite& screen, int index,
                                             std::int32_t offset);
  // The floor under consecutive ground is one body, stretched to x + width;
  // `jump` (the near edge of a pitfall) makes the next call start a new one.
  void addBodyGround(int screen, std::int32_t x, std::int32_t width, bool jump = false);
  void addCoin(disp::Sprite& screen, int index, std::int32_t x, std::int32_t y);

 private:
  struct Profile {
    std::vector<int> ground;
    std::vector<int> coinTiles;  // ground tiles (counted from the left) with a row of coins
  };
  std::int32_t buildProfile(const Profile& p, disp::Sprite& screen, int index, std::int32_t offset);
  std::int32_t profileWidth(const Profile& p) const;

  std::unique_ptr<MovieClipPool> movieclipCoinPool_;
  std::array<std::vector<disp::DisplayObjectPtr>, 2> coinsUsed_;
  std::array<std::vector<disp::QuadPtr>, 2> groundUsed_;
  std::vector<disp::QuadPtr> groundFree_;
  std::vector<Profile> profiles_;
};

}  // namespace vostrelka
