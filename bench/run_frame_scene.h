/*
 * Paints every picture into SDL surfaces while the scene is built, cuts them into named atlas
 * regions and hangs images, clips, texts and armatures on the graph's stage in drawing order. The
 * whole scene is made in one constructor; each frame afterwards only moves, poses and relabels the
 * objects kept from it. Region names tie the parts together: the name given to a painted region
 * must be the one that the images and the skeleton's slots ask for. The random part of the layout
 * comes from one generator seeded with the empire's name, so one draw more or less shifts
 * everything placed after it.
 */
#pragma once
// A run frame for the drawing benchmarks, built from the display and
// skeleton kits: a sky and two parallax backdrops, clouds, ground and
// platform tiles, decorations (some mirrored), spinning coins, obstacles,
// five posed armatures of a dozen parts (two mirrored), additive sparkles
// and a HUD with text. The world is three screens wide and scrolls, so a
// third of it or more lies outside the stage each frame.
//
// `RunFrameScene` is the seam: the benchmark only builds a scene for an
// empire and advances it, so the real run scene can take the synthetic
// one's place without touching the benchmark.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/bitmap_font.h"
#include "platform/display/image.h"
#include "platform/display/movie_clip.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/world_clock.h"

namespace runbench {

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. A name added here also needs colours in paletteFor(), or it is drawn in china's.
inline const std::vector<std::string>& empires() {
  static const std::vector<std::string> names{"china", "egypt", "india", "maya", "rome"};
  return names;
}

class RunFrameScene {
 public:
  // Virtual because callers hold the scene through this base: deleting it must run the derived
  // destructor, which disposes the armatures and takes the font's name back.
  virtual ~RunFrameScene() = default;
  // Moves the scene on by one frame (scrolling, animation).
  virtual void advance(double seconds) = 0;
  // The images and text glyphs the scene holds (on and off the stage).
  virtual int imageCount() const = 0;
};

namespace detail {

// Small deterministic generator (the same scene on every run).
struct Rng {
  std::uint32_t s;
  // The + 1 turns seed 0 into state 1. A state of zero would stay zero for good, since next() only
  // shifts and XORs it.
  explicit Rng(std::uint32_t seed) : s(seed * 2654435761u + 1) {}
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Takes one of 10000 even steps and never reaches hi: uniform(20, 220) gives 20 to 219.98 in
  // steps of 0.02.
  double uniform(double lo, double hi) { return lo + (hi - lo) * (next() % 10000) / 10000.0; }
};

struct Palette {
  std::uint32_t sky, far, near, ground, accent;
};

// Colours are 0xRRGGBB, as paint() takes them apart. An unknown name is no error; it falls through
// to the last palette.
inline Palette paletteFor(const std::string& empire) {
  if (empire == "egypt") return {0xF3D9A0, 0xD9B26A, 0xB88A46, 0xA0703A, 0x3A7DC9};
  if (empire == "india") return {0xFBC9A0, 0xC98B5B, 0x7F9E4A, 0x8E5A3A, 0xE0457B};
  if (empire == "maya") return {0xA9E2F0, 0x4F9A5E, 0x2F7A40, 0x6B4B2E, 0xE8B83A};
  if (empire == "rome") return {0xB8D8F8, 0xA8A8B8, 0x8E8070, 0x7A6A5A, 0xB02A2A};
  return {0xCFE8F8, 0x7FA88E, 0x4E8A5E, 0x8A5A3A, 0xD0302A};  // china
}

// Paints the atlas pictures into one surface: each region a rounded shape
// with a darker rim and transparent corners, like drawn art.
class AtlasPainter {
 public:
  // The size is given in points and the surface holds points times scale pixels: 1024 points at
  // scale 2 make 2048 pixels. The painter is the sole owner of the surface and is used as a local
  // object, never copied.
  AtlasPainter(int widthPoints, int heightPoints, double scale)
      : scale_(scale),
        surface_(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(widthPoints * scale),
                                                static_cast<int>(heightPoints * scale), 32,
                                                SDL_PIXELFORMAT_ARGB8888)) {
    SDL_FillRect(surface_, nullptr, 0);
  }
  ~AtlasPainter() { SDL_FreeSurface(surface_); }

  // A shape inside the region (points); roundness 0 (box) .. 1 (ellipse);
  // opaque fills the whole region.
  disp::Rectangle paint(double x, double y, double w, double h, std::uint32_t rgb, double roundness,
                        bool opaque = false) {
    // Points become whole pixels here, fractions cut off. The region must lie inside the surface,
    // because the loop below writes without checking its bounds.
    int x0 = static_cast<int>(x * scale_), y0 = static_cast<int>(y * scale_);
    int pw = static_cast<int>(w * scale_), ph = static_cast<int>(h * scale_);
    auto* px = static_cast<std::uint32_t*>(surface_->pixels);
    // SDL's pitch counts bytes and a row may be padded, so rows are stepped by pitch / 4 pixels,
    // not by the width.
    int pitch = surface_->pitch / 4;
    for (int j = 0; j < ph; ++j)
      for (int i = 0; i < pw; ++i) {
        double u = (i + 0.5) / pw * 2 - 1, v = (j + 0.5) / ph * 2 - 1;
        double p = 2 + roundness * 6;  // superellipse exponent
        // d grows from 0 in the middle to 1 on the shape's edge; pixels beyond stay transparent.
        // With opaque it is 0 everywhere, so no pixel is skipped and neither rim nor
        // half-transparent edge appears, which lets pictures meet without gaps.
        double d = opaque ? 0 : std::pow(std::abs(u), p) + std::pow(std::abs(v), p);
        if (d > 1) continue;
        // Darkens from full colour at the top (v = -1) to 65 % at the bottom (v = 1), opaque
        // pictures included. A rim pixel at the bottom ends near 0.65 * 0.55 = 0.36.
        double shade = 1 - 0.35 * (v + 1) / 2;
        if (d > 0.8) shade *= 0.55;  // rim
        auto ch = [&](int c) { return static_cast<std::uint32_t>(std::clamp(c * shade, 0.0, 255.0)); };
        std::uint32_t a = d > 0.95 ? 128 : 255;
        px[(y0 + j) * pitch + x0 + i] =
            a << 24 | ch((rgb >> 16) & 0xFF) << 16 | ch((rgb >> 8) & 0xFF) << 8 | ch(rgb & 0xFF);
      }
    // In points, not pixels, so that the caller can hand it on as an atlas region whatever the
    // scale.
    return disp::Rectangle(x, y, w, h);
  }
  disp::TexturePtr texture() const { return disp::Texture::fromSurface(surface_, scale_); }

 private:
  double scale_;
  SDL_Surface* surface_;
};

// The bones and slots of a runner: a dozen parts, both arms and legs
// swinging on the "run" animation.
inline skel::SkeletonDataPtr makeRunnerData() {
  auto data = std::make_shared<skel::SkeletonData>("runner", 24);
  auto& a = data->addArmature("runner");
  // The root is the ground point and y grows downwards. Each offset counts from the parent bone:
  // at rest a foot joint lies at -80 + 0 + 38 + 36 = -6, just above the root, so placing the
  // armature at ground height stands it on the ground.
  a.addBone("root");
  a.addBone("hip", "root", {.y = -80});
  a.addBone("torso", "hip", {.y = -30});
  a.addBone("head", "torso", {.y = -40});
  for (const char* side : {"B", "F"}) {
    std::string s = side;
    a.addBone("upperArm" + s, "torso", {.x = 0, .y = -30});
    a.addBone("lowerArm" + s, "upperArm" + s, {.y = 34});
    a.addBone("thigh" + s, "hip", {.y = 0});
    a.addBone("shin" + s, "thigh" + s, {.y = 38});
    a.addBone("foot" + s, "shin" + s, {.y = 36});
  }
  // a limb hangs from its bone: the picture's top end on the joint
  const skel::DisplayPlacement limb{.y = 16, .pivotX = 10, .pivotY = 20};
  // draw order: the back limbs, the body, the front limbs
  for (const char* part : {"upperArmB", "lowerArmB", "thighB", "shinB", "footB"})
    a.addSlot(part, part).image(std::string("runner/") + part, limb);
  a.addSlot("torso", "torso").image("runner/torso", {.y = 0});
  a.addSlot("head", "head").image("runner/head", {.y = -10});
  for (const char* part : {"thighF", "shinF", "footF", "upperArmF", "lowerArmF"})
    a.addSlot(part, part).image(std::string("runner/") + part, limb);

  // Each bone's keys at frames 0 and 16 are equal, so the cycle joins its own start without a
  // jump. The hip is 6 points higher at frame 8, which makes the body bob.
  auto& run = a.addAnimation("run", 16, {.playTimes = 0});
  run.key("hip", 0, {.y = -80}, "easeInOut").key("hip", 8, {.y = -86}, "easeInOut").key("hip", 16, {.y = -80});
  run.key("torso", 0, {.rotation = 8}).key("torso", 16, {.rotation = 8});
  run.key("head", 0, {.rotation = -4}, "easeInOut").key("head", 8, {.rotation = 4}, "easeInOut")
      .key("head", 16, {.rotation = -4});
  for (const char* side : {"B", "F"}) {
    std::string s = side;
    // Puts the two sides in opposite phase, and each arm against the leg of its side: at frame 0
    // the back arm is at 40 and the back thigh at -35, the front ones at -40 and 35.
    double sign = s == "B" ? 1 : -1;
    run.key("upperArm" + s, 0, {.rotation = 40 * sign}, "easeInOut")
        .key("upperArm" + s, 8, {.rotation = -40 * sign}, "easeInOut")
        .key("upperArm" + s, 16, {.rotation = 40 * sign});
    run.key("lowerArm" + s, 0, {.rotation = -50}).key("lowerArm" + s, 8, {.rotation = -20})
        .key("lowerArm" + s, 16, {.rotation = -50});
    run.key("thigh" + s, 0, {.rotation = -35 * sign}, "easeInOut")
        .key("thigh" + s, 8, {.rotation = 35 * sign}, "easeInOut")
        .key("thigh" + s, 16, {.rotation = -35 * sign});
    run.key("shin" + s, 0, {.rotation = 10}).key("shin" + s, 8, {.rotation = 60})
        .key("shin" + s, 16, {.rotation = 10});
    run.key("foot" + s, 0, {.rotation = -10}).key("foot" + s, 16, {.rotation = -10});
  }
  return data;
}

// Order matters in the constructor: painting, textures, regions, then the display objects that use
// them. The order of the addChild calls on the stage is the drawing order: sky, backdrops, clouds,
// world, hero, sparkles, HUD.
class SyntheticRunFrame : public RunFrameScene {
 public:
  SyntheticRunFrame(disp::SceneGraph& graph, const std::string& empire, double scale)
      : stageW_(graph.stage()->stageWidth()), stageH_(graph.stage()->stageHeight()) {
    Rng rng(static_cast<std::uint32_t>(std::hash<std::string>{}(empire)));
    Palette pal = paletteFor(empire);
    auto stage = graph.stage();
    const double W = stageW_, H = stageH_;

    // ---- pictures: each backdrop its own texture, the rest in atlases
    AtlasPainter sky(static_cast<int>(W), static_cast<int>(H), scale);
    sky.paint(0, 0, W, H, pal.sky, 0, true);
    AtlasPainter far(static_cast<int>(W), 320, scale);
    far.paint(0, 0, W, 320, pal.far, 0.2);
    AtlasPainter near(static_cast<int>(W), 256, scale);
    near.paint(0, 0, W, 256, pal.near, 0.1);
    skyTex_ = sky.texture();
    farTex_ = far.texture();
    nearTex_ = near.texture();

    AtlasPainter world(1024, 1024, scale);
    // Regions are collected first because the atlas needs the texture, and the texture is taken
    // once all pictures are painted.
    std::vector<std::pair<std::string, disp::Rectangle>> regions;
    // Each tile is 10 brighter per colour channel than the one before. Tiles 0 and 1 fill their
    // squares and serve as ground fill; 2 and 3 have shaped edges, for the ground's top row and
    // the platforms.
    for (int i = 0; i < 4; ++i) regions.push_back({"tile" + std::to_string(i), world.paint(i * 64, 0, 64, 64, pal.ground + i * 0x0A0A0A, 0.05, i < 2)});
    const double decoSizes[6][2] = {{96, 128}, {64, 64}, {128, 96}, {48, 80}, {112, 112}, {80, 48}};
    for (int i = 0; i < 6; ++i)
      regions.push_back({"deco" + std::to_string(i), world.paint(i * 130, 64, decoSizes[i][0], decoSizes[i][1], pal.near ^ (0x203040 * (i + 1)), 0.6)});
    // The widths run 16, 21, 26, 31, 36, 31, 26, 21 points, so that the frames played in turn look
    // like a coin spinning.
    for (int i = 0; i < 8; ++i)
      regions.push_back({"coin" + std::to_string(i), world.paint(i * 34, 200, 32 - std::abs(i - 4) * 5.0 + 4, 32, 0xF0C020, 1)});
    for (int i = 0; i < 3; ++i)
      regions.push_back({"object" + std::to_string(i), world.paint(300 + i * 100, 200, 96, 96, pal.accent + i * 0x101010, 0.3)});
    for (int i = 0; i < 2; ++i)
      regions.push_back({"cloud" + std::to_string(i), world.paint(i * 260, 300, 256, 128, 0xFFFFFF, 0.9)});
    regions.push_back({"sparkle", world.paint(600, 300, 32, 32, 0xFFF0A0, 1)});
    worldAtlas_ = disp::TextureAtlas::create(world.texture());
    for (auto& [name, r] : regions) worldAtlas_->addRegion(name, r);

    AtlasPainter parts(256, 256, scale);
    std::vector<std::pair<std::string, disp::Rectangle>> partRegions;
    int col = 0;
    for (const char* part : {"upperArmB", "lowerArmB", "thighB", "shinB", "footB", "upperArmF", "lowerArmF",
                             "thighF", "shinF", "footF"}) {
      // The names must equal those makeRunnerData() gives its slots. The 20 x 40 size belongs to
      // the limb placement there, whose pivot (10, 20) is the picture's middle.
      partRegions.push_back({std::string("runner/") + part, parts.paint((col % 10) * 22, 0, 20, 40, pal.accent, 0.7)});
      ++col;
    }
    partRegions.push_back({"runner/torso", parts.paint(0, 50, 56, 72, pal.accent, 0.5)});
    partRegions.push_back({"runner/head", parts.paint(60, 50, 60, 60, 0xF0C8A0, 1)});
    runnerAtlas_ = disp::TextureAtlas::create(parts.texture());
    for (auto& [name, r] : partRegions) runnerAtlas_->addRegion(name, r);

    AtlasPainter hud(512, 256, scale);
    std::string fnt = "<font><info face=\"Hud\" size=\"28\"/><common lineHeight=\"32\" base=\"26\"/><chars>";
    // Lays the printable ASCII characters out in cells of 24 x 30 points, 20 to a row: 'A' (65)
    // has i = 33 and lands at x = 312, y = 30. The XML gives these places in pixels, hence the
    // factor scale.
    for (int c = 32; c < 127; ++c) {
      int i = c - 32, gx = (i % 20) * 24, gy = (i / 20) * 30;
      // The space has no picture but keeps its entry below, so that it still moves the text on by
      // its advance.
      if (c != ' ') hud.paint(gx, gy, 20, 28, 0xFFFFFF, 0.4);
      fnt += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string(gx * scale) + "\" y=\"" +
             std::to_string(gy * scale) + "\" width=\"" + std::to_string(20 * scale) + "\" height=\"" +
             std::to_string(28 * scale) + "\" xoffset=\"1\" yoffset=\"2\" xadvance=\"22\"/>";
    }
    fnt += "</chars></font>";
    disp::Rectangle pauseR = hud.paint(0, 160, 80, 80, 0xFFFFFF, 0.8);
    disp::Rectangle coinR = hud.paint(90, 160, 48, 48, 0xF0C020, 1);
    hudTex_ = hud.texture();
    // Twenty cells of 24 by five rows of 30. It starts at the texture's corner, so the places in
    // the XML hold for the cut-out too; the icons begin below it, at y = 160.
    disp::Rectangle glyphs(0, 0, 480, 150);
    font_ = disp::BitmapFont::create(disp::Texture::fromTexture(hudTex_, &glyphs), fnt);
    // Must come before the text fields below, which ask for the font by this name.
    disp::TextField::registerBitmapFont(font_, "Hud");

    // ---- backdrops and clouds (parallax, behind the world)
    stage->addChild(disp::Image::create(skyTex_));
    for (int layer = 0; layer < 2; ++layer) {
      auto strip = disp::Sprite::create();
      for (int k = 0; k < 2; ++k) {
        auto img = disp::Image::create(layer == 0 ? farTex_ : nearTex_);
        img->setX(k * W);
        strip->addChild(img);
      }
      // The far strip covers H - 420 to H - 100 and the near one H - 330 to H - 74. Each lower
      // edge is thus covered by what is drawn later: the near strip, and the ground from H - 96.
      strip->setY(layer == 0 ? H - 420 : H - 330);
      stage->addChild(strip);
      parallax_.push_back(strip);
    }
    clouds_ = disp::Sprite::create();
    for (int i = 0; i < 8; ++i) {
      auto c = disp::Image::create(worldAtlas_->getTexture("cloud" + std::to_string(i % 2)));
      c->setPosition(rng.uniform(0, 2 * W), rng.uniform(20, 220));
      c->setAlpha(i % 3 == 0 ? 0.8 : 1);
      if (i % 4 == 1) c->setScale(0.7);
      clouds_->addChild(c);
    }
    stage->addChild(clouds_);

    // ---- the world, three screens wide
    world_ = disp::Sprite::create();
    stage->addChild(world_);
    const double span = 3 * W;
    for (double x = 0; x < span; x += 64) {  // ground: a top row and two fill rows
      for (int row = 0; row < 3; ++row) {
        // Row 0 takes tile2, row 1 tile1 and row 2 tile0. The rows start at H - 96, H - 32 and H +
        // 32, so the third lies wholly below the stage.
        auto t = disp::Image::create(worldAtlas_->getTexture("tile" + std::to_string(row == 0 ? 2 : row % 2)));
        t->setPosition(x, H - 96 + row * 64);
        world_->addChild(t);
      }
    }
    for (int p = 0; p < 9; ++p) {  // platforms of 3 to 6 tiles
      // The longest platform is 6 * 64 = 384 points, so keeping 400 free at the end holds it
      // inside the world.
      double px = rng.uniform(0, span - 400), py = rng.uniform(H - 420, H - 220);
      int n = 3 + static_cast<int>(rng.next() % 4);
      for (int k = 0; k < n; ++k) {
        auto t = disp::Image::create(worldAtlas_->getTexture(k == 0 || k == n - 1 ? "tile3" : "tile2"));
        t->setPosition(px + k * 64, py);
        world_->addChild(t);
      }
      for (int k = 0; k < n; ++k) {  // coins above each platform
        auto coin = disp::MovieClip::create(worldAtlas_->getTextures("coin"), 12);
        // A random start frame keeps the coins out of step; the 8 is the number of coin regions
        // painted above.
        coin->setCurrentFrame(static_cast<int>(rng.next() % 8));
        coin->setPosition(px + k * 64 + 16, py - 48);
        world_->addChild(coin);
        coins_.push_back(coin);
      }
    }
    for (int i = 0; i < 60; ++i) {  // decorations on the ground, a third mirrored
      auto d = disp::Image::create(worldAtlas_->getTexture("deco" + std::to_string(i % 6)));
      // With the pivot at the lower edge, y is the ground line whatever the picture's height. The
      // horizontal pivot is left alone, so mirrored ones reach to the left of their position.
      d->setPivotY(d->height());
      d->setPosition(rng.uniform(0, span), H - 96);
      if (i % 3 == 0) d->setScaleX(-1);
      world_->addChild(d);
    }
    for (int i = 0; i < 40; ++i) {  // a coin trail along the ground
      auto coin = disp::MovieClip::create(worldAtlas_->getTextures("coin"), 12);
      coin->setPosition(200 + i * 70, H - 170 - 40 * std::sin(i * 0.5));
      world_->addChild(coin);
      coins_.push_back(coin);
    }
    for (int i = 0; i < 12; ++i) {  // obstacles, some tilted
      auto o = disp::Image::create(worldAtlas_->getTexture("object" + std::to_string(i % 3)));
      o->alignPivot("center", "bottom");
      o->setPosition(rng.uniform(300, span), H - 96);
      if (i % 4 == 0) o->setRotation(0.3);
      world_->addChild(o);
    }

    // ---- armatures: the hero on screen, four more in the world
    factory_ = skel::Factory::create();
    // Atlas and skeleton must both be registered before buildArmature() below.
    factory_->addTextureAtlas(runnerAtlas_, "runner");
    factory_->addSkeletonData(makeRunnerData(), "runner");
    for (int i = 0; i < 5; ++i) {
      auto arm = factory_->buildArmature();
      arm->animation().gotoAndPlay("run", 0);
      auto display = arm->display();
      if (i == 0) {
        // The hero hangs on the stage, not in world_, so he keeps his place while the world
        // scrolls beneath him.
        display->setPosition(260, H - 96);
        stage->addChild(display);
      } else {
        display->setPosition(500 + i * 380, H - 96);
        display->setScale(0.85);
        // Replaces only the horizontal part of the scale just set; it applies to armatures 2 and
        // 4.
        if (i % 2 == 0) display->setScaleX(-0.85);  // running the other way
        world_->addChild(display);
      }
      clock_.add(arm);
      armatures_.push_back(arm);
    }
    // Moves the armatures a little into the run, so that a frame drawn before the first advance()
    // already shows them in mid-stride.
    clock_.advanceTime(0.1);

    // ---- effects: additive sparkles around the hero
    effects_ = disp::Sprite::create();
    effects_->setBlendMode(disp::blend::ADD);
    for (int i = 0; i < 14; ++i) {
      auto s = disp::Image::create(worldAtlas_->getTexture("sparkle"));
      s->alignPivot();
      s->setPosition(220 + rng.uniform(-60, 100), H - 200 + rng.uniform(-80, 80));
      s->setRotation(i * 0.4);
      s->setAlpha(0.5 + 0.5 * (i % 2));
      effects_->addChild(s);
    }
    stage->addChild(effects_);

    // ---- the HUD: counters, a progress bar and the pause button
    auto hudLayer = disp::Sprite::create();
    auto coinIcon = disp::Image::create(disp::Texture::fromTexture(hudTex_, &coinR));
    coinIcon->setPosition(20, 16);
    hudLayer->addChild(coinIcon);
    coinsText_ = disp::TextField::create(200, 48, "0", "Hud", 36, 0xFFFFFF);
    coinsText_->setHAlign("left");
    coinsText_->setPosition(76, 16);
    hudLayer->addChild(coinsText_);
    distanceText_ = disp::TextField::create(360, 48, "0 m", "Hud", 36, 0xFFE060);
    distanceText_->setPosition(W / 2 - 180, 16);
    hudLayer->addChild(distanceText_);
    auto bar = disp::Quad::create(300, 14, 0x202020);
    bar->setAlpha(0.6);
    bar->setPosition(W / 2 - 150, 70);
    hudLayer->addChild(bar);
    progress_ = disp::Quad::create(300, 14, 0x40C040);
    // Same place and size as the dark bar, and added after it, so the bar shows only where the
    // progress is scaled down.
    progress_->setPosition(W / 2 - 150, 70);
    hudLayer->addChild(progress_);
    auto pause = disp::Image::create(disp::Texture::fromTexture(hudTex_, &pauseR));
    pause->setPosition(W - 100, 16);
    hudLayer->addChild(pause);
    auto hint = disp::TextField::create(600, 40, "Tap to jump, swipe down to drop", "Hud", 24, 0xFFFFFF);
    hint->setPosition(W / 2 - 300, H - 60);
    hint->setAlpha(0.9);
    hudLayer->addChild(hint);
    stage->addChild(hudLayer);
    // advance() steps the clips in this list. A coin added to coins_ after this line would stand
    // still.
    for (auto& c : coins_) juggler_.push_back(c);
  }

  // The font's name is registered outside this object, so it has to be given back here. Two scenes
  // alive at once would share the name, and the first to go would take it from the other.
  ~SyntheticRunFrame() override {
    for (auto& a : armatures_) a->dispose();
    disp::TextField::unregisterBitmapFont("Hud");
  }

  void advance(double seconds) override {
    time_ += seconds;
    // the camera runs at 290 points a second; wrap within the world's span
    double x = std::fmod(time_ * 290, 2 * stageW_);
    // x stays below two stage widths, so the right edge of the view never passes the end of the
    // three-screen world. With a stage 1024 wide the camera jumps back to the start after 2048 /
    // 290, about 7 seconds.
    world_->setX(-x);
    // Each strip holds two equal pictures side by side and moves by less than one stage width, so
    // the stage stays covered and the jump back to 0 can't be seen. The far strip is slower, which
    // gives the depth.
    parallax_[0]->setX(-std::fmod(time_ * 40, stageW_));
    parallax_[1]->setX(-std::fmod(time_ * 110, stageW_));
    clouds_->setX(-std::fmod(time_ * 15, stageW_));
    for (auto& c : juggler_) c->advanceTime(seconds);
    clock_.advanceTime(seconds);
    ++frame_;
    coinsText_->setText(std::to_string(frame_ / 7));
    // Ten points of scrolling count as one metre (290 against 29 a second). The count follows the
    // total time, so it goes on growing when the camera wraps.
    distanceText_->setText(std::to_string(static_cast<int>(time_ * 29)) + " m");
    // Grows from 20 % to full width in 30 seconds, then starts again.
    progress_->setScaleX(0.2 + 0.8 * std::fmod(time_ / 30, 1));
    effects_->setAlpha(0.6 + 0.4 * std::sin(time_ * 6));
  }

  int imageCount() const override {
    int n = 0;
    countImages(*world_, n);
    return n + 5 + 8 + 14 + 12 + 5 * 12 + 3 + 40;  // the rest: backdrops, clouds, sparkles, HUD, hero
  }

 private:
  static void countImages(const disp::DisplayObjectContainer& c, int& n) {
    for (int i = 0; i < c.numChildren(); ++i) {
      auto child = c.getChildAt(i);
      if (auto* sub = dynamic_cast<disp::DisplayObjectContainer*>(child.get())) countImages(*sub, n);
      else ++n;
    }
  }

  // Read once when the scene is built; a later change of the stage's size is not followed.
  double stageW_, stageH_;
  double time_ = 0;
  int frame_ = 0;
  disp::TexturePtr skyTex_, farTex_, nearTex_, hudTex_;
  disp::TextureAtlasPtr worldAtlas_, runnerAtlas_;
  disp::BitmapFontPtr font_;
  skel::FactoryPtr factory_;
  skel::WorldClock clock_;
  std::vector<skel::ArmaturePtr> armatures_;
  // Index 0 is the far strip and 1 the near one; advance() relies on this order for their speeds.
  std::vector<disp::SpritePtr> parallax_;
  disp::SpritePtr clouds_, world_, effects_;
  std::vector<disp::MovieClipPtr> coins_, juggler_;
  disp::TextFieldPtr coinsText_, distanceText_;
  disp::QuadPtr progress_;
};

}  // namespace detail

// The run frame of an empire on the graph's stage; textures at `scale`
// pixels per point.
inline std::unique_ptr<RunFrameScene> makeRunFrame(disp::SceneGraph& graph, const std::string& empire,
                                                   double scale) {
  // The graph is needed only during this call: the scene keeps no reference to it, just the
  // display objects it made.
  return std::make_unique<detail::SyntheticRunFrame>(graph, empire, scale);
}

}  // namespace runbench
