#pragma once
// The level-section layer of a run. It reads the empire's section data
// (one AMF 3 array of section records), keeps the sections that suit the
// challenge, plans where the factoid (did-you-know) section appears, and
// builds the level on the fly on two screens that leap-frog along it: each
// screen is filled with whole sections until it is at least one stage wide,
// and when the newer one reaches the left edge of the view the older one is
// emptied and refilled further right. Every picture, coin, token and body
// comes from a pool and goes back when its screen is emptied.
//
// The empire subclasses draw the ground strip and the platforms
// (generateSectionGround, generateSectionPlatforms) and give their tables;
// their constructors call init() last.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/engine/SectionRecord.h"
#include "platform/display/image.h"
#include "platform/display/movie_clip.h"
#include "platform/display/sprite.h"
#include "platform/physics/body.h"
#include "platform/physics/types.h"
#include "utils/RandomWeight.h"

namespace vostrelka {

class BaseWorld;
class ImagePool;
class MovieClipPool;

class BaseSections : public disp::Sprite {
 public:
  static constexpr std::int32_t PLATFORM_HEIGHT = 140;
  // The floor reaches this far into a pitfall from both of its lips.
  static constexpr std::int32_t PIT_LIP = 30;

  // Sets the initial values; the empire subclass calls init() last.
  explicit BaseSections(BaseWorld& world);
  ~BaseSections() override;

  // Moves both screens left by `horizontalPixels`, generating the next
  // screen first when the newest one would start left of the view.
  virtual void scrollContent(double horizontalPixels);
  void dispose() override;

  // ---- the generation
  void generateNextScreen(bool dispose = true);
  // Builds the second screen now, while the first is still shown (the run
  // is about to start), instead of in the run's first step. Its pieces come
  // into play (bodies into the space, coins onto the juggler) in the step
  // that would have built it, in the order they were built, so the run
  // plays as if it had been built there.
  void buildSecondScreenAhead();
  virtual void disposeScreen(disp::Sprite& screen, int index);
  void generateScreen(disp::Sprite& screen, int index);
  // Builds one section at screen x `offset`; returns its width.
  virtual std::int32_t generateSection(disp::Sprite& screen, int index, std::int32_t offset);
  void generateSectionBackgrounds(const std::vector<SectionItem>& backgrounds, disp::Sprite& screen, int index,
                                  std::int32_t offset);
  void generateCoins(const std::vector<SectionItem>& coins, disp::Sprite& screen, int index, std::int32_t offset);
  void generateDyk(const std::vector<SectionItem>& dyks, disp::Sprite& screen, int index, std::int32_t offset);
  void generateObjects(const std::vector<SectionItem>& objects, disp::Sprite& screen, int index,
                       std::int32_t offset);
  void addObject(disp::Sprite& screen, int index, const std::string& item, std::int32_t x, std::int32_t y,
                 const phys::CbType& type);
  void addCoin(disp::Sprite& screen, int index, std::int32_t x, std::int32_t y);
  void addDyk(disp::Sprite& screen, int index, std::int32_t x, std::int32_t y);

  // ---- fields
  BaseWorld* world;
  // The ordinary sections playable in this challenge, in file order.
  std::vector<const SectionRecord*> sectionsData;
  std::unique_ptr<RandomWeight> sectionsWeight;
  const SectionRecord* sectionStart = nullptr;
  const SectionRecord* sectionEnd = nullptr;
  std::int32_t sectionDykStart = 0;
  // The bodies of screen 0 and of screen 1.
  std::array<std::vector<phys::BodyPtr>, 2> bodiesUsed;
  std::unique_ptr<ImagePool> imagesPool;
  std::array<std::vector<disp::ImagePtr>, 2> imagesUsed;
  std::unique_ptr<MovieClipPool> movieclipCoinPool, movieclipDYKPool;
  std::array<std::vector<disp::MovieClipPtr>, 2> movieclipCoinUsed, movieclipDYKUsed;
  std::vector<std::string> imagesWithoutAntiAliasing;
  // Debris colour (0xRRGGBB) per breakable object name.
  std::unordered_map<std::string, std::uint32_t> breakableObjectsColors;
  // Callback type per object name; a name that is absent is no obstacle.
  std::unordered_map<std::string, phys::CbType> objectsBodiesTypes;
  std::int32_t groundTileWidth = 0, pitfallTileWidth = 0;
  // Decoration names pinned to the top of the screen.
  std::vector<std::string> backgroundPositionTop;
  std::array<disp::SpritePtr, 2> screens;
  std::array<std::int32_t, 2> screensWidth{0, 0};
  std::int32_t currentScreen = -1, prevScreen = -1;
  // Level x at which the screen being generated begins.
  double globalOffset = 0;
  // The floor body the next ground run may still lengthen, and where it is
  // filed.
  phys::BodyPtr currentGroundBody;
  std::int32_t currentGroundScreen = 0, currentGroundIndex = 0;

  // The factoid section still to be placed (null when none is planned or
  // once placed).
  const SectionRecord* dykSection() const { return sectionDyk; }
  // Every record read from the data, in file order.
  const std::vector<SectionRecord>& records() const { return records_; }

 protected:
  void init();
  // Reads, sizes and files the sections, plans the factoid section and
  // builds the weights.
  void initSectionsData();
  // The factoid section of the run among the candidates: a uniform pick.
  virtual const SectionRecord* selectDykSection(const std::vector<const SectionRecord*>& sections);
  void initPhysics();
  void initObjects();
  void initScreens();
  // Draws the ground strip `d` and files its floor bodies; returns its
  // width. Nothing here: every empire draws its own.
  virtual std::int32_t generateSectionGround(const std::vector<std::int32_t>& d, disp::Sprite& screen, int index,
                                             std::int32_t offset);
  virtual void generateSectionPlatforms(const std::vector<SectionPlatform>& platforms, disp::Sprite& screen,
                                        int index, std::int32_t offset);
  // The floor under consecutive ground is one body, stretched to x + width
  // (world x); `jump` (the near edge of a pitfall) makes the next call start
  // a new one. `screen` is a screen index.
  void addBodyGround(int screen, std::int32_t x, std::int32_t width, bool jump = false);

  // An image of the element atlas placed on `screen` at (x, y) and filed
  // under the screen, or null (one trace line per name) when the atlas has
  // no such picture.
  disp::ImagePtr placeImage(disp::Sprite& screen, int index, const std::string& name, double x, double y);
  // Whether the element atlas draws `name` (one trace line per missing name).
  bool hasPicture(const std::string& name);
  // Work that puts a piece into play (a body into the space, a clip onto
  // the juggler): done now, or, while the second screen is built ahead,
  // kept in order for the step that brings it into play.
  template <typename Work>
  void intoPlay(Work&& work) {
    if (buildingAhead_) intoPlayLater_.emplace_back(std::forward<Work>(work));
    else work();
  }
  // While the second screen is built ahead: a body of this kind it will
  // take when it comes into play (made then before it is needed).
  void needsBody(const phys::CbType& type, std::int32_t width, std::int32_t height);

  std::string sectionsDataAsset;
  const SectionRecord* sectionDyk = nullptr;

 private:
  // Flat filler: one ground tile.
  std::int32_t flatTile(disp::Sprite& screen, int index, std::int32_t offset);
  std::int32_t buildSection(const SectionRecord& d, disp::Sprite& screen, int index, std::int32_t offset);
  void placeBodyGround(int screen, std::int32_t x, std::int32_t width, bool jump);
  void addPickup(MovieClipPool* pool, std::array<std::vector<disp::MovieClipPtr>, 2>& used,
                 const phys::CbType& type, disp::Sprite& screen, int index, std::int32_t x, std::int32_t y);
  void traceOnce(const std::string& key, const std::string& line);

  std::vector<SectionRecord> records_;
  std::unordered_map<std::string, bool> pictures_;
  std::unordered_set<std::string> traced_;
  bool disposed_ = false;
  // The second screen built ahead: building it, and what it still has to
  // put into play (it comes into play when the first screen would have
  // made way for it).
  bool buildingAhead_ = false, builtAhead_ = false;
  std::vector<std::function<void()>> intoPlayLater_;
  struct BodyNeed {
    phys::CbType type;
    std::int32_t width, height;
    std::size_t count;
  };
  std::vector<BodyNeed> bodiesNeeded_;
};

}  // namespace vostrelka
