// The framework on a headless runtime: asynchronous textures, touches
// through the viewport, start/stop, the button, and a golden frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/anim/juggler.h"
#include "platform/display/bitmap_font.h"
#include "platform/display/button.h"
#include "platform/display/image.h"
#include "platform/display/movie_clip.h"
#include "platform/display/picture_cache.h"
#include "platform/display/png_header.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/sprite.h"
#include "platform/display/text_field.h"
#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "test_support.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace disp;

namespace {

std::vector<std::uint8_t> readBytes(const std::string& name) {
  return vktest::readBytes(std::string(VK_TEST_DATA_DIR) + "/" + name);
}

std::string readText(const std::string& name) { return vktest::readText(std::string(VK_TEST_DATA_DIR) + "/" + name); }

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(64, 48));
    // a 32 x 24 stage shown at twice its size
    graph = std::make_unique<SceneGraph>(*runtime, 32, 24);
    graph->start();
  }
  void TearDown() override {
    TextField::unregisterAllBitmapFonts();
    graph.reset();
    runtime.reset();
  }
  void touch(const char* type, double x, double y, int id = 0) {
    rt::NativeEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.touchId = id;
    runtime->dispatchEvent(e);
  }
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<SceneGraph> graph;
};

}  // namespace

TEST_F(FrameworkTest, AsyncTextureCompletesOnALaterFrame) {
  int done = 0;
  TexturePtr got;
  auto tex = Texture::fromPngBytes(readBytes("pic.png"), 2, false, [&](TexturePtr t) {
    ++done;
    got = t;
  });
  EXPECT_EQ(done, 0);  // never inside the call
  EXPECT_DOUBLE_EQ(tex->width(), 8);  // 16 pixels at scale 2: usable at once
  EXPECT_TRUE(tex->sdlTexture());
  runtime->step(1.0 / 60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(got, tex);
  runtime->step(1.0 / 60);
  EXPECT_EQ(done, 1);
  tex->dispose();
  EXPECT_EQ(tex->sdlTexture(), nullptr);
  EXPECT_TRUE(tex->disposed());

  // undecodable bytes: a trace line and a blank texture, still called back later
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  std::vector<std::uint8_t> junk{1, 2, 3};
  auto bad = Texture::fromPngBytes(junk, 1, false, [&](TexturePtr) { ++done; });
  rt::setTraceSink({});
  EXPECT_FALSE(lines.empty());
  EXPECT_DOUBLE_EQ(bad->width(), 1);
  runtime->step(1.0 / 60);
  EXPECT_EQ(done, 2);
}

// A picture is refused by its header before a pixel is decoded: a few bytes
// of PNG may claim more pixels than memory holds, or a chunk far longer than
// the file (the decoder would check a CRC over a gigabyte of nothing).
// Other formats are not pictures of ours.
TEST_F(FrameworkTest, PicturesTooLargeOrNotPngAreRefusedByTheirHeader) {
  auto claiming = [](std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b = readBytes("pic.png");
    for (int i = 0; i < 4; ++i) {
      b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
      b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return b;
  };
  const std::vector<std::uint8_t> pic = readBytes("pic.png");  // IHDR, one IDAT, IEND
  auto withIdatLength = [&](std::uint32_t length) {
    std::vector<std::uint8_t> b = pic;
    for (int i = 0; i < 4; ++i) b[33 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    return b;
  };
  auto firstBytes = [&](std::size_t n) { return std::vector<std::uint8_t>(pic.begin(), pic.begin() + n); };
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  std::vector<std::uint8_t> bmp(1024);
  SDL_RWops* mem = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
  SDL_SaveBMP_RW(s, mem, 0);
  bmp.resize(static_cast<std::size_t>(SDL_RWtell(mem)));
  SDL_RWclose(mem);
  SDL_FreeSurface(s);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  const Case cases[] = {
      {"wider than the limit", claiming(kMaxPictureSide + 1, 1), "pixels, over the limit of 16384 per side"},
      {"more pixels than the limit", claiming(8192, 8192), "8192 x 8192 pixels, over the limit"},
      {"a BMP picture", bmp, "not a PNG picture"},
      {"a chunk claiming 1.4 GB", withIdatLength(0x5953444c), "a chunk runs past the end of the file"},
      {"a chunk one byte longer than the file", withIdatLength(static_cast<std::uint32_t>(pic.size() - 44)),
       "a chunk runs past the end of the file"},
      {"cut inside its pixels", firstBytes(60), "a chunk runs past the end of the file"},
      {"cut before IEND", firstBytes(pic.size() - 12), "the file ends before its IEND chunk"},
      {"cut inside IEND's frame", firstBytes(pic.size() - 4), "the file ends before its IEND chunk"},
  };
  for (const Case& c : cases) {
    vktest::TraceCapture traces;
    auto t = Texture::fromPngBytes(c.bytes);
    EXPECT_EQ(t->rootPixelWidth(), 1) << c.what;
    EXPECT_EQ(traces.lines().size(), 1u) << c.what << ": " << traces.text();
    EXPECT_TRUE(traces.contains(c.why)) << c.what << ": " << traces.text();
  }
  std::vector<std::uint8_t> trailed = pic;
  trailed.insert(trailed.end(), {0xff, 0xff, 0xff, 0xff, 'z', 'z', 'Z', 'z'});
  for (const auto& whole : {pic, trailed}) {
    vktest::TraceCapture traces;
    EXPECT_GT(Texture::fromPngBytes(whole)->rootPixelWidth(), 1) << "a picture within the limits, bytes after IEND ignored";
    EXPECT_TRUE(traces.lines().empty()) << traces.text();
  }
}

TEST(TextureWithoutRuntime, CallbacksWaitForThePendingRun) {
  int done = 0;
  std::vector<std::uint8_t> junk;
  rt::setTraceSink([](std::string_view) {});
  auto t = Texture::fromPngBytes(junk, 1, false, [&](TexturePtr) { ++done; });
  rt::setTraceSink({});
  EXPECT_EQ(done, 0);
  runPendingTextureCallbacks();
  EXPECT_EQ(done, 1);
}

TEST_F(FrameworkTest, TexturesOutliveTheirRuntimeSafely) {
  auto tex = Texture::fromPngBytes(readBytes("pic.png"));
  ASSERT_TRUE(tex->sdlTexture());
  graph.reset();
  runtime.reset();  // the renderer and its textures are gone
  EXPECT_EQ(tex->sdlTexture(), nullptr);
  tex.reset();  // must not touch the freed renderer
}

TEST_F(FrameworkTest, TouchesMapThroughTheViewportAndKeepTheirTarget) {
  auto a = Quad::create(10, 10);
  auto b = Quad::create(10, 10);
  b->setPosition(20, 0);
  graph->stage()->addChild(a);
  graph->stage()->addChild(b);
  std::vector<std::string> onA;
  TouchPtr last;
  a->addEventListener(events::TOUCH, [&](Event& e) {
    auto* te = e.asTouchEvent();
    ASSERT_TRUE(te);
    auto t = te->getTouch(a.get());
    ASSERT_TRUE(t);
    onA.push_back(t->phase);
    last = t;
  });
  int onB = 0;
  b->addEventListener(events::TOUCH, [&](Event&) { ++onB; });
  int onStage = 0;
  graph->stage()->addEventListener(events::TOUCH, [&](Event&) { ++onStage; });

  touch("touchBegin", 10, 10);  // device (10, 10) = stage (5, 5): on a
  ASSERT_EQ(onA.size(), 1u);
  EXPECT_EQ(onA[0], "began");
  EXPECT_DOUBLE_EQ(last->globalX, 5);
  touch("touchMove", 50, 10);  // over b now, but the touch stays a's
  touch("touchEnd", 50, 12);
  EXPECT_EQ(onA, (std::vector<std::string>{"began", "moved", "ended"}));
  EXPECT_EQ(onB, 0);
  EXPECT_EQ(onStage, 3);  // touch events bubble
  EXPECT_DOUBLE_EQ(last->globalX, 25);
  EXPECT_DOUBLE_EQ(last->previousGlobalX, 25);
  EXPECT_DOUBLE_EQ(last->previousGlobalY, 5);
  Point local = last->getLocation(b.get());
  EXPECT_DOUBLE_EQ(local.x, 5);
  EXPECT_DOUBLE_EQ(local.y, 6);

  // a second finger down while the first moves: the first is stationary
  std::vector<std::string> phases;
  b->addEventListener(events::TOUCH, [&](Event& e) {
    auto* te = e.asTouchEvent();
    phases.clear();
    for (auto& t : te->touches()) phases.push_back(std::to_string(t->id) + t->phase);
    EXPECT_TRUE(te->getTouch(b.get(), "began") || te->getTouch(b.get(), "moved") || te->getTouch(b.get(), "ended"));
  });
  touch("touchBegin", 50, 10, 1);
  touch("touchBegin", 10, 10, 2);
  touch("touchMove", 52, 10, 1);
  EXPECT_EQ(phases, (std::vector<std::string>{"1moved", "2stationary"}));

  // a finger moving with nothing down hovers over what is under it
  std::string hoverPhase;
  a->addEventListener(events::TOUCH, [&](Event& e) {
    if (auto t = e.asTouchEvent()->getTouch(a.get(), "hover")) hoverPhase = t->phase;
  });
  touch("touchMove", 4, 4, 7);
  EXPECT_EQ(hoverPhase, "hover");

  // a stopped framework ignores touches
  graph->stop();  // ends the touches down
  EXPECT_EQ(onA.back(), "ended");
  onA.clear();
  touch("touchBegin", 10, 10, 3);
  EXPECT_TRUE(onA.empty());
}

TEST_F(FrameworkTest, StartStopJugglerAndEnterFrame) {
  std::vector<TexturePtr> frames{Texture::empty(4, 4), Texture::empty(4, 4)};
  auto mc = MovieClip::create(frames, 1);
  graph->juggler()->add(mc);
  auto s = Sprite::create();
  graph->stage()->addChild(s);
  int enterFrames = 0;
  double seconds = 0;
  s->addEventListener(events::ENTER_FRAME, [&](Event& e) {
    ++enterFrames;
    seconds = e.data().toNumber();
  });
  runtime->step(0.6);
  runtime->step(0.6);
  EXPECT_EQ(mc->currentFrame(), 1);
  EXPECT_EQ(enterFrames, 2);
  EXPECT_DOUBLE_EQ(seconds, 0.6);
  graph->stop();
  runtime->step(0.6);
  EXPECT_EQ(mc->currentFrame(), 1);
  EXPECT_EQ(enterFrames, 2);
  graph->start();
  runtime->step(1.0);  // 2.2 s: wrapped to the first frame
  EXPECT_EQ(mc->currentFrame(), 0);
  EXPECT_EQ(enterFrames, 3);
  // the native list runs while the framework is stopped
  graph->stop();
  int nativeFrames = 0, nativeTouches = 0;
  auto native = Quad::create(10, 10);
  graph->nativeStage()->addChild(native);
  native->addEventListener(events::ENTER_FRAME, [&](Event&) { ++nativeFrames; });
  native->addEventListener(events::TOUCH, [&](Event& e) {
    if (auto t = e.asTouchEvent()->getTouch(native.get(), "began")) {
      ++nativeTouches;
      EXPECT_DOUBLE_EQ(t->globalX, 8);  // device pixels
    }
  });
  runtime->step(0.1);
  rt::NativeEvent down;
  down.type = "touchBegin";
  down.x = 8;
  down.y = 8;
  runtime->dispatchEvent(down);
  EXPECT_EQ(nativeFrames, 1);
  EXPECT_EQ(nativeTouches, 1);
  EXPECT_EQ(enterFrames, 3);
  EXPECT_EQ(SceneGraph::current(), graph.get());
  EXPECT_EQ(SceneGraph::currentJuggler(), graph->juggler());
}

TEST_F(FrameworkTest, ButtonTriggersOnReleaseAndCancelsWhenDraggedAway) {
  auto button = Button::create(Texture::empty(10, 10));
  button->setPosition(4, 4);
  graph->stage()->addChild(button);
  int triggered = 0, bubbled = 0;
  button->addEventListener(events::TRIGGERED, [&](Event&) { ++triggered; });
  graph->stage()->addEventListener(events::TRIGGERED, [&](Event&) { ++bubbled; });

  touch("touchBegin", 18, 18);  // stage (9, 9): the centre
  EXPECT_TRUE(button->isDown());
  EXPECT_DOUBLE_EQ(button->contents()->scaleX(), 0.9);
  touch("touchEnd", 18, 18);
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(bubbled, 1);
  EXPECT_DOUBLE_EQ(button->contents()->scaleX(), 1);

  // dragged beyond the margin: the press is lost, even on return
  graph->stage()->setStageWidth(200);
  touch("touchBegin", 18, 18);
  touch("touchMove", 18 + 2 * 60, 18);
  EXPECT_FALSE(button->isDown());
  touch("touchMove", 18, 18);
  touch("touchEnd", 18, 18);
  EXPECT_EQ(triggered, 1);

  // disabled: dimmed, no reaction
  button->setEnabled(false);
  EXPECT_DOUBLE_EQ(button->contents()->alpha(), 0.5);
  touch("touchBegin", 18, 18);
  touch("touchEnd", 18, 18);
  EXPECT_EQ(triggered, 1);
}

TEST_F(FrameworkTest, ButtonShowsItsDownTextureAndItsDisabledAlpha) {
  auto up = Texture::empty(10, 10);
  auto downTex = Texture::empty(10, 10);
  auto button = Button::create(up, "Go", downTex);
  button->setScaleWhenDown(0.5);
  graph->stage()->addChild(button);
  auto background = std::dynamic_pointer_cast<Image>(button->contents()->getChildAt(0));
  ASSERT_TRUE(background);
  EXPECT_EQ(button->text(), "Go");

  // With a down texture the button swaps pictures and keeps its size.
  touch("touchBegin", 10, 10);
  EXPECT_TRUE(button->isDown());
  EXPECT_EQ(background->texture(), downTex);
  EXPECT_DOUBLE_EQ(button->contents()->scaleX(), 1);
  touch("touchEnd", 10, 10);
  EXPECT_EQ(background->texture(), up);

  // The disabled alpha applies while disabled, also when changed then;
  // enabled again the button is opaque and answers touches.
  button->setAlphaWhenDisabled(0.25);
  EXPECT_DOUBLE_EQ(button->contents()->alpha(), 1);
  button->setEnabled(false);
  EXPECT_DOUBLE_EQ(button->contents()->alpha(), 0.25);
  button->setAlphaWhenDisabled(0.75);
  EXPECT_DOUBLE_EQ(button->contents()->alpha(), 0.75);
  int triggered = 0;
  button->addEventListener(events::TRIGGERED, [&](Event&) { ++triggered; });
  button->setEnabled(true);
  EXPECT_DOUBLE_EQ(button->contents()->alpha(), 1);
  touch("touchBegin", 10, 10);
  touch("touchEnd", 10, 10);
  EXPECT_EQ(triggered, 1);

  // Disabled in the middle of a press: nothing stays pressed or fires.
  touch("touchBegin", 10, 10);
  button->setEnabled(false);
  EXPECT_FALSE(button->isDown());
  EXPECT_EQ(background->texture(), up);
  touch("touchEnd", 10, 10);
  EXPECT_EQ(triggered, 1);
}

TEST_F(FrameworkTest, DrawsOnlyWhatCanBeSeen) {
  auto stage = graph->stage();
  auto tex = Texture::fromColor(4, 4, 0xFFFFFFFF);
  auto shown = Image::create(tex);
  stage->addChild(shown);
  auto offScreen = Image::create(tex);
  offScreen->setPosition(40, 0);  // right of the 32-point stage
  stage->addChild(offScreen);
  auto clipped = Sprite::create();
  clipped->setClipRect(Rectangle(0, 0, 2, 2));
  auto outside = Image::create(tex);
  outside->setPosition(5, 5);
  clipped->addChild(outside);
  stage->addChild(clipped);
  auto transparent = Image::create(tex);
  transparent->setAlpha(0);
  stage->addChild(transparent);
  runtime->step(1.0 / 60);
  EXPECT_EQ(graph->lastQuads(), 1);
  EXPECT_EQ(graph->lastCulled(), 2);
  EXPECT_EQ(graph->lastDrawCalls(), 1);
}

namespace {

// Share of pixels whose channels differ by more than `tolerance`.
double differingShare(SDL_Surface* a, SDL_Surface* b, int tolerance) {
  int bad = 0;
  for (int y = 0; y < a->h; ++y) {
    auto* ra = static_cast<std::uint8_t*>(a->pixels) + y * a->pitch;
    auto* rb = static_cast<std::uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * 3; x += 3) {
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs |= std::abs(ra[x + c] - rb[x + c]) > tolerance;
      bad += differs;
    }
  }
  return static_cast<double>(bad) / (a->w * a->h);
}

SDL_Surface* loadRgb(const std::filesystem::path& p) {
  SDL_Surface* s = IMG_Load(p.c_str());
  if (!s) return nullptr;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  return rgb;
}

}  // namespace

namespace {

// A 4 x 4 texture in quadrants: white, blue / green, red.
TexturePtr quadrants() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  const Uint32 colors[2][2] = {{0xFFFFFFFF, 0xFF0000FF}, {0xFF00FF00, 0xFFFF0000}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = colors[y / 2][x / 2];
  TexturePtr t = Texture::fromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

std::array<int, 3> pixelAt(SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 3;
  return {p[0], p[1], p[2]};
}

}  // namespace

// The same scene on each renderer: software (pictures from the picture
// cache) and, where the machine has one, accelerated (rotating copies).
class RendererTest : public ::testing::TestWithParam<rt::RendererChoice> {
 protected:
  // The GL driver keeps memory for the process and is unloaded before
  // exit, so its reports cannot be named in the suppressions: the
  // accelerated case is not leak-checked (the software case checks the
  // same drawing code).
  struct DriverAllocations {
    explicit DriverAllocations(bool ignore) : ignore_(ignore) {
#if defined(__SANITIZE_ADDRESS__)
      if (ignore_) __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#if defined(__SANITIZE_ADDRESS__)
      if (ignore_) __lsan_enable();
#endif
    }
    bool ignore_;
  };
  bool accelerated() const { return GetParam() == rt::RendererChoice::Accelerated; }

  void SetUp() override {
    driver_.emplace(accelerated());
    rt::Options o = vktest::headlessOptions(64, 48);
    o.renderer = GetParam();
    try {
      runtime = std::make_unique<rt::Runtime>(o);
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
    graph = std::make_unique<SceneGraph>(*runtime, 32, 24);
    graph->start();
  }
  void TearDown() override {
    graph.reset();
    runtime.reset();
    driver_.reset();
  }
  std::optional<DriverAllocations> driver_;
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<SceneGraph> graph;
};

INSTANTIATE_TEST_SUITE_P(Renderers, RendererTest,
                         ::testing::Values(rt::RendererChoice::Software, rt::RendererChoice::Accelerated),
                         [](const auto& info) {
                           return info.param == rt::RendererChoice::Software ? "Software" : "Accelerated";
                         });

// One texture drawn plain, mirrored, turned, tinted and faded in the same
// frame: each copy keeps its own orientation, tint and alpha.
TEST_P(RendererTest, OneTextureMirroredTurnedTintedAndFadedInOneFrame) {
  auto tex = quadrants();
  struct Case {
    const char* what;
    double scaleX, scaleY, rotation;
    std::uint32_t tint;
    double alpha;
    std::array<int, 3> topLeft, bottomRight;
  };
  const double pi = 3.14159265358979;
  const Case cases[] = {
      {"plain", 1, 1, 0, 0xFFFFFF, 1, {255, 255, 255}, {255, 0, 0}},
      {"mirrored left to right", -1, 1, 0, 0xFFFFFF, 1, {0, 0, 255}, {0, 255, 0}},
      {"mirrored top to bottom", 1, -1, 0, 0xFFFFFF, 1, {0, 255, 0}, {0, 0, 255}},
      {"a quarter turn clockwise", 1, 1, pi / 2, 0xFFFFFF, 1, {0, 255, 0}, {0, 0, 255}},
      {"a half turn", 1, 1, pi, 0xFFFFFF, 1, {255, 0, 0}, {255, 255, 255}},
      {"tinted red", 1, 1, 0, 0xFF0000, 1, {255, 0, 0}, {255, 0, 0}},
      {"at half alpha", 1, 1, 0, 0xFFFFFF, 0.5, {128, 128, 128}, {128, 0, 0}},
      {"mirrored and tinted", -1, 1, 0, 0x00FF00, 1, {0, 0, 0}, {0, 255, 0}},
  };
  int i = 0;
  for (const auto& c : cases) {
    auto img = Image::create(tex);
    img->setSmoothing("none");
    img->alignPivot();
    img->setPosition(3 + (i % 5) * 6, 3 + (i / 5) * 6);  // centre of its cell
    img->setScaleX(c.scaleX);
    img->setScaleY(c.scaleY);
    img->setRotation(c.rotation);
    img->setColor(c.tint);
    img->setAlpha(c.alpha);
    graph->stage()->addChild(img);
    ++i;
  }
  runtime->step(1.0 / 60);
  auto out = vktest::scratchPath(GetParam() == rt::RendererChoice::Software
                                     ? "display_turned_sw.png"
                                     : "display_turned_gl.png");
  ASSERT_TRUE(runtime->screenshot(out));
  SDL_Surface* shot = loadRgb(out);
  ASSERT_TRUE(shot);
  i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // the image covers stage (cx - 2, cy - 2) .. (cx + 2, cy + 2), device pixels twice that
    int cx = 2 * (3 + (i % 5) * 6), cy = 2 * (3 + (i / 5) * 6);
    auto tl = pixelAt(shot, cx - 2, cy - 2), br = pixelAt(shot, cx + 1, cy + 1);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(tl[k], c.topLeft[k], 3) << "top left, channel " << k;
      EXPECT_NEAR(br[k], c.bottomRight[k], 3) << "bottom right, channel " << k;
    }
    ++i;
  }
  SDL_FreeSurface(shot);
}

// Nothing is drawn outside the viewport the stage is shown in, even where
// the screen goes on.
TEST_F(FrameworkTest, NothingIsDrawnOutsideTheViewport) {
  graph->setViewPort(Rectangle(0, 0, 32, 24));  // the stage at 1:1 in the top-left quarter
  auto tex = Texture::fromColor(4, 4, 0xFFFFFFFF);
  auto straddling = Image::create(tex);  // half on the stage
  straddling->setPosition(30, 0);
  graph->stage()->addChild(straddling);
  auto beyond = Image::create(tex);  // off the stage, on the screen
  beyond->setPosition(40, 10);
  graph->stage()->addChild(beyond);
  runtime->step(1.0 / 60);
  EXPECT_EQ(graph->lastQuads(), 1);
  EXPECT_EQ(graph->lastCulled(), 1);
  auto out = vktest::scratchPath("display_viewport.png");
  ASSERT_TRUE(runtime->screenshot(out));
  SDL_Surface* shot = loadRgb(out);
  ASSERT_TRUE(shot);
  EXPECT_EQ(pixelAt(shot, 31, 1), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(pixelAt(shot, 32, 1), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(pixelAt(shot, 41, 11), (std::array<int, 3>{0, 0, 0}));
  SDL_FreeSurface(shot);
}

// The software renderer makes a turned picture once and reuses it while
// the pose stays; a new pose makes a new one.
TEST_F(FrameworkTest, TurnedPicturesAreMadeOncePerPose) {
  auto img = Image::create(quadrants());
  img->setRotation(0.3);
  img->setPosition(10, 10);
  graph->stage()->addChild(img);
  for (int f = 0; f < 3; ++f) {
    img->setX(10 + f * 3);  // moving does not change the picture
    runtime->step(1.0 / 60);
  }
  EXPECT_EQ(graph->pictures().made(), 1u);
  EXPECT_EQ(graph->lastCopies(), 1);
  img->setRotation(1.2);
  runtime->step(1.0 / 60);
  EXPECT_EQ(graph->pictures().made(), 2u);
  EXPECT_EQ(graph->pictures().size(), 2);
}

// A scene prepared out of sight (built behind a cover): its turned
// picture is made while it is hidden, under a scaled parent, without a
// pixel of it on the screen, and found again when it shows; once it has
// shown it is not drawn while hidden again. Prepared as the hidden layer
// itself, or as a scene inside the hidden layer.
TEST_F(FrameworkTest, APicturePreparedOutOfSightIsMadeUnseenAndFoundWhenShown) {
  for (const bool sceneInLayer : {false, true}) {
    SCOPED_TRACE(sceneInLayer ? "a scene in the hidden layer" : "the hidden layer");
    graph->releasePictures();
    graph->stage()->removeChildren(0, -1, true);
    auto layer = Sprite::create();
    layer->setScale(1.5);
    layer->setPosition(2, 1);
    auto scene = Sprite::create();
    layer->addChild(scene);
    auto img = Image::create(quadrants());
    img->setRotation(0.3);
    img->setPosition(6, 4);
    scene->addChild(img);
    graph->stage()->addChild(layer);
    const Rectangle b = img->getBounds(graph->stage().get());
    const int cx = static_cast<int>(b.x + b.width / 2) * 2, cy = static_cast<int>(b.y + b.height / 2) * 2;
    layer->setVisible(false);
    graph->prepareOutOfSight(sceneInLayer ? DisplayObjectPtr(scene) : DisplayObjectPtr(layer));

    const auto centre = [&] {
      auto out = vktest::scratchPath("display_out_of_sight.png");
      EXPECT_TRUE(runtime->screenshot(out));
      SDL_Surface* shot = loadRgb(out);
      EXPECT_TRUE(shot);
      const auto px = shot ? pixelAt(shot, cx, cy) : std::array<int, 3>{};
      SDL_FreeSurface(shot);
      return px;
    };
    runtime->step(1.0 / 60);
    EXPECT_EQ(graph->pictures().made(), 1u);
    EXPECT_EQ(centre(), (std::array<int, 3>{0, 0, 0})) << "nothing of it shows";
    layer->setVisible(true);
    runtime->step(1.0 / 60);
    EXPECT_EQ(graph->pictures().made(), 1u) << "its picture found, not made again";
    EXPECT_NE(centre(), (std::array<int, 3>{0, 0, 0}));
    layer->setVisible(false);
    img->setRotation(1.2);
    runtime->step(1.0 / 60);
    EXPECT_EQ(graph->pictures().made(), 1u) << "not drawn while hidden once it has shown";
  }
}

// Out of sight, making pictures is not held to a frame's allowance (no
// frame in sight waits on it), only to a hidden frame's own share: two
// turned pictures the size of the screen, of which a frame in sight makes
// one at most, are made over the first hidden frames, none of which makes
// more than its share and a tile (a scene built behind the curtain must
// not hold one frame up for all of its pictures), and the first frame in
// sight makes none. A scene of many small pictures is made the same way.
TEST(PreparedOutOfSight, PicturesPastAFramesAllowanceAreMadeOverTheHiddenFrames) {
  rt::Runtime runtime(vktest::headlessOptions(1024, 768));
  SceneGraph graph(runtime, 1024, 768);
  graph.start();
  struct Case {
    const char* what;
    int pictures, width, height;
  };
  for (const Case& c : {Case{"two large", 2, 1200, 1000}, Case{"forty small", 40, 300, 200}}) {
    SCOPED_TRACE(c.what);
    const auto scene = [&] {
      auto layer = Sprite::create();
      for (int i = 0; i < c.pictures; ++i) {
        auto img = Image::create(Texture::fromColor(c.width, c.height, 0xFF3366CC));
        img->alignPivot();
        img->setPosition(100 + (i * 97) % 824, 100 + (i * 61) % 568);
        if (c.pictures == 2) img->setPosition(512, 384);
        img->setRotation(0.3 + 0.4 * i);
        layer->addChild(img);
      }
      graph.stage()->addChild(layer);
      return layer;
    };
    graph.releasePictures();
    auto shown = scene();
    runtime.step(1.0 / 60);
    // In sight a frame makes at most one of the large ones (a new large
    // turned picture may also be drawn straight onto the screen and not
    // kept at all).
    if (c.pictures == 2) EXPECT_LT(graph.pictures().made(), 2u) << "in sight, one frame does not make both";
    shown->removeFromParent(true);

    graph.releasePictures();
    auto hidden = scene();
    hidden->setVisible(false);
    graph.prepareOutOfSight(hidden);
    const std::int64_t share = graph.pictures().outOfSightPixels();
    const std::int64_t tile = static_cast<std::int64_t>(PictureCache::TILE) * PictureCache::TILE;
    std::int64_t before = graph.pictures().pixels();
    int hiddenFrames = 0;
    for (; hiddenFrames < 30; ++hiddenFrames) {
      runtime.step(1.0 / 60);
      const std::int64_t made = graph.pictures().pixels() - before;
      before = graph.pictures().pixels();
      EXPECT_LE(made, share + tile) << "hidden frame " << hiddenFrames;
      if (made == 0) break;
    }
    EXPECT_GT(hiddenFrames, 1) << "more than a share: made over more than one frame";
    EXPECT_LT(hiddenFrames, 30) << "all made while hidden";
    EXPECT_EQ(graph.pictures().made(), static_cast<std::uint64_t>(c.pictures));
    const std::uint64_t tiles = graph.pictures().tilesMade();
    hidden->setVisible(true);
    runtime.step(1.0 / 60);
    EXPECT_EQ(graph.pictures().tilesMade(), tiles) << "nothing left to make in sight";
    hidden->removeFromParent(true);
  }
}

// A scene is shown while the curtain still covers it whole: that frame,
// in which nothing of it is drawn, still makes a hidden frame's share of
// its pictures, and only then is it let go.
TEST(PreparedOutOfSight, TheFrameItIsShownInUnderACoverStillMakesItsShare) {
  rt::Runtime runtime(vktest::headlessOptions(1024, 768));
  SceneGraph graph(runtime, 1024, 768);
  graph.start();
  auto layer = Sprite::create();
  for (int i = 0; i < 3; ++i) {
    auto img = Image::create(Texture::fromColor(1200, 1000, 0xFF3366CC));
    img->alignPivot();
    img->setPosition(512, 384);
    img->setRotation(0.3 + 0.4 * i);
    layer->addChild(img);
  }
  graph.stage()->addChild(layer);
  auto cover = Quad::create(1024, 768, 0x102030);
  graph.stage()->addChild(cover);
  layer->setVisible(false);
  graph.prepareOutOfSight(layer);
  runtime.step(1.0 / 60);
  const std::int64_t hidden = graph.pictures().pixels();
  ASSERT_GT(hidden, 0);
  layer->setVisible(true);  // under the cover
  runtime.step(1.0 / 60);
  const std::int64_t shown = graph.pictures().pixels();
  EXPECT_GT(shown, hidden) << "the frame it is shown in makes more of it";
  runtime.step(1.0 / 60);
  EXPECT_EQ(graph.pictures().pixels(), shown) << "let go once it has shown";
}

// Root textures are counted while they hold pixels; a sub-texture adds
// none. Releasing the framework's pictures lets go of theirs, and the next
// frame makes what it needs again.
TEST_F(FrameworkTest, LiveTexturesAreThoseHoldingPixelsAndReleasedPicturesGo) {
  const int before = Texture::liveRootCount();
  auto tex = quadrants();
  const Rectangle half(0, 0, 2, 4);
  auto region = Texture::fromTexture(tex, &half);
  auto gone = quadrants();
  EXPECT_EQ(Texture::liveRootCount(), before + 2);
  gone.reset();
  EXPECT_EQ(Texture::liveRootCount(), before + 1) << "a texture destroyed undisposed";

  auto img = Image::create(region);
  img->setRotation(0.3);
  img->setPosition(10, 10);
  graph->stage()->addChild(img);
  runtime->step(1.0 / 60);
  ASSERT_EQ(graph->pictures().size(), 1);
  EXPECT_EQ(Texture::liveRootCount(), before + 2) << "the picture's own pixels";
  graph->releasePictures();
  EXPECT_EQ(graph->pictures().size(), 0);
  EXPECT_EQ(Texture::liveRootCount(), before + 1);
  runtime->step(1.0 / 60);
  EXPECT_EQ(graph->pictures().made(), 1u) << "made again once wanted";
  EXPECT_EQ(graph->lastCopies(), 1);

  img->removeFromParent();
  graph->releasePictures();
  tex->dispose();
  tex->dispose();
  EXPECT_EQ(Texture::liveRootCount(), before) << "disposed twice, counted once";
}

namespace {
// The quadrants picture as PNG bytes.
std::vector<std::uint8_t> quadrantsPng() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  const Uint32 colors[2][2] = {{0xFFFFFFFF, 0xFF0000FF}, {0xFF00FF00, 0xFFFF0000}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = colors[y / 2][x / 2];
  const auto file = vktest::scratchPath("display_quadrants.png");
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return vktest::readBytes(file);
}
}  // namespace

// A texture decoded on first use holds only its bytes until it is drawn or
// prepared, then shows what one decoded at once shows; pixels nothing has
// drawn for a while are let go and decoded again when next drawn.
TEST_F(FrameworkTest, TextureDecodedOnFirstUseHoldsItsPixelsOnlyWhileUsed) {
  const auto png = quadrantsPng();
  ASSERT_FALSE(png.empty());
  const int before = Texture::liveRootCount();
  auto lazy = Texture::fromPngBytes(png, 1, false, {}, Texture::Decode::onFirstUse);
  EXPECT_DOUBLE_EQ(lazy->width(), 4) << "sized from its header";
  EXPECT_FALSE(lazy->decoded());
  EXPECT_FALSE(lazy->disposed());
  EXPECT_EQ(Texture::liveRootCount(), before + 1);

  auto img = Image::create(lazy);
  img->setPosition(4, 4);  // on the screen from (8, 8) to (16, 16)
  auto shows = [&](const char *when) {
    const auto out = vktest::scratchPath("display_lazy.png");
    ASSERT_TRUE(runtime->screenshot(out)) << when;
    SDL_Surface* shot = loadRgb(out);
    ASSERT_TRUE(shot) << when;
    EXPECT_EQ(pixelAt(shot, 13, 9), (std::array<int, 3>{0, 0, 255})) << when;
    EXPECT_EQ(pixelAt(shot, 9, 13), (std::array<int, 3>{0, 255, 0})) << when;
    SDL_FreeSurface(shot);
  };
  auto steps = [&](std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) runtime->step(1.0 / 60);
  };
  graph->stage()->addChild(img);
  steps(1);
  EXPECT_TRUE(lazy->decoded());
  shows("first drawn");
  steps(2 * Texture::kIdleFrames);
  EXPECT_TRUE(lazy->decoded()) << "drawn in every frame";

  img->removeFromParent();
  steps(Texture::kIdleFrames / 2);
  EXPECT_TRUE(lazy->decoded()) << "not drawn for a short while";
  steps(Texture::kIdleFrames);
  EXPECT_FALSE(lazy->decoded()) << "not drawn for a long while";
  EXPECT_FALSE(lazy->disposed());
  EXPECT_EQ(Texture::liveRootCount(), before + 1);

  lazy->prepare();
  EXPECT_TRUE(lazy->decoded()) << "prepared";
  steps(2 * Texture::kIdleFrames);
  EXPECT_FALSE(lazy->decoded()) << "prepared but never drawn";

  graph->stage()->addChild(img);
  steps(1);
  shows("drawn again");

  // a screen left: every such texture lets go at once, the others keep theirs
  auto eager = Texture::fromPngBytes(png);
  Texture::letGoPixelsDecodedOnFirstUse();
  EXPECT_FALSE(lazy->decoded());
  EXPECT_TRUE(eager->decoded());
  steps(1);
  shows("drawn after a screen was left");

  const int held = Texture::liveRootCount();
  lazy->dispose();
  EXPECT_TRUE(lazy->disposed());
  EXPECT_EQ(lazy->sdlTexture(), nullptr);
  lazy->prepare();
  EXPECT_FALSE(lazy->decoded()) << "nothing to decode once disposed";
  EXPECT_EQ(Texture::liveRootCount(), held - 1);

  // one never decoded outlives its runtime: it must not decode into a
  // renderer that is gone
  auto orphan = Texture::fromPngBytes(png, 1, false, {}, Texture::Decode::onFirstUse);
  graph.reset();
  runtime.reset();
  EXPECT_EQ(orphan->sdlTexture(), nullptr);
  EXPECT_FALSE(orphan->decoded());
}

// A picture decoded ahead, on another thread, is taken by the texture made
// from the very same bytes, which shows it; a texture of other bytes
// decodes its own and leaves it; bytes that are no picture are not kept,
// and what nothing took goes when forgotten.
TEST_F(FrameworkTest, PicturesDecodedAheadAreTakenByTheTextureOfTheirBytes) {
  Texture::forgetDecodedAhead();
  const auto png = quadrantsPng();
  SDL_Surface* flipped = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(flipped, nullptr, 0xFFFFFF00);
  const auto file = vktest::scratchPath("display_yellow.png");
  IMG_SavePNG(flipped, file.c_str());
  SDL_FreeSurface(flipped);
  const auto yellow = vktest::readBytes(file);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(yellow.empty());

  std::thread([&] {
    Texture::decodeAhead(png);
    const std::vector<std::uint8_t> notAPicture = {1, 2, 3, 4};
    Texture::decodeAhead(notAPicture);
  }).join();
  const std::size_t held = Texture::decodedAheadBytes();
  EXPECT_GE(held, 4u * 4 * 4) << "the quadrants' pixels, and nothing for the bytes that are no picture";

  auto other = Texture::fromPngBytes(yellow);
  EXPECT_EQ(Texture::decodedAheadBytes(), held) << "other bytes leave it";
  auto tex = Texture::fromPngBytes(png);
  EXPECT_EQ(Texture::decodedAheadBytes(), 0u) << "taken by the texture of its bytes";

  auto show = [&](const TexturePtr& t, int x) {
    auto img = Image::create(t);
    img->setPosition(x, 4);
    graph->stage()->addChild(img);
  };
  show(tex, 4);     // on the screen from (8, 8) to (16, 16)
  show(other, 12);  // from (24, 8) to (32, 16)
  runtime->step(1.0 / 60);
  const auto out = vktest::scratchPath("display_ahead.png");
  ASSERT_TRUE(runtime->screenshot(out));
  SDL_Surface* shot = loadRgb(out);
  ASSERT_TRUE(shot);
  EXPECT_EQ(pixelAt(shot, 9, 9), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(pixelAt(shot, 13, 9), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(pixelAt(shot, 9, 13), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(pixelAt(shot, 13, 13), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(pixelAt(shot, 27, 11), (std::array<int, 3>{255, 255, 0}));
  SDL_FreeSurface(shot);

  Texture::decodeAhead(yellow);
  EXPECT_GT(Texture::decodedAheadBytes(), 0u);
  Texture::forgetDecodedAhead();
  EXPECT_EQ(Texture::decodedAheadBytes(), 0u);
}

// A picture decoded ahead shows exactly what its texture's own decoding of
// the same bytes shows, translucent pixels included: the worker puts RGBA
// pictures in the screen's format as it decodes them.
TEST_F(FrameworkTest, PicturesDecodedAheadShowWhatTheTexturesOwnDecodingShows) {
  Texture::forgetDecodedAhead();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  const Uint32 colors[2][2] = {{0x80FF0000, 0x4000FF00}, {0xC00000FF, 0xFFFFFF00}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = colors[y / 2][x / 2];
  const auto file = vktest::scratchPath("display_translucent.png");
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  const auto png = vktest::readBytes(file);
  ASSERT_FALSE(png.empty());

  auto own = Texture::fromPngBytes(png);
  std::thread([&] { Texture::decodeAhead(png); }).join();
  ASSERT_GT(Texture::decodedAheadBytes(), 0u);
  auto ahead = Texture::fromPngBytes(png);
  EXPECT_EQ(Texture::decodedAheadBytes(), 0u);
  graph->stage()->addChild(Quad::create(32, 24, 0x336699));
  for (auto [t, x] : {std::pair{own, 4}, std::pair{ahead, 12}}) {
    auto img = Image::create(t);
    img->setPosition(x, 4);  // on the screen from (2x, 8) to (2x + 8, 16)
    graph->stage()->addChild(img);
  }
  runtime->step(1.0 / 60);
  const auto out = vktest::scratchPath("display_translucent_shot.png");
  ASSERT_TRUE(runtime->screenshot(out));
  SDL_Surface* shot = loadRgb(out);
  ASSERT_TRUE(shot);
  for (int y : {9, 13})
    for (int x : {9, 13}) {
      SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
      EXPECT_EQ(pixelAt(shot, x + 16, y), pixelAt(shot, x, y));
      EXPECT_NE(pixelAt(shot, x, y), (std::array<int, 3>{0x33, 0x66, 0x99})) << "the picture is drawn";
    }
  SDL_FreeSurface(shot);
}

// Regions kept apart are drawn from copies of their own: the atlas's pixels
// can go and stay gone while they are drawn, and they show what the atlas
// showed (a rotated region too). A region moved in place afterwards is
// drawn from the atlas again.
TEST_F(FrameworkTest, AtlasRegionsKeptApartDrawWithoutTheAtlasPixels) {
  auto lazy = Texture::fromPngBytes(quadrantsPng(), 1, false, {}, Texture::Decode::onFirstUse);
  auto atlas = TextureAtlas::create(lazy);
  atlas->addRegion("run/blue", Rectangle(2, 0, 2, 2));
  atlas->addRegion("run/lower", Rectangle(0, 2, 4, 2), std::nullopt, /*rotated*/ true);
  atlas->addRegion("summary/white", Rectangle(0, 0, 2, 2));
  auto shot = [&](const TexturePtr& t) {
    auto img = Image::create(t);
    img->setPosition(4, 4);
    graph->stage()->addChild(img);
    runtime->step(1.0 / 60);
    img->removeFromParent();
    const auto out = vktest::scratchPath("display_apart.png");
    EXPECT_TRUE(runtime->screenshot(out));
    SDL_Surface* s = loadRgb(out);
    // the first is the centre of the picture's first stage point
    std::vector<std::array<int, 3>> px;
    for (int y = 9; y < 20; y += 2)
      for (int x = 9; x < 20; x += 2) px.push_back(s ? pixelAt(s, x, y) : std::array<int, 3>{-1, -1, -1});
    if (s) SDL_FreeSurface(s);
    return px;
  };
  const auto blueFromAtlas = shot(atlas->getTexture("run/blue"));
  const auto lowerFromAtlas = shot(atlas->getTexture("run/lower"));
  EXPECT_EQ(blueFromAtlas[0], (std::array<int, 3>{0, 0, 255}));

  EXPECT_EQ(atlas->keepApart("run/"), 2);
  EXPECT_EQ(atlas->keepApart("run/"), 0) << "copied once";
  Texture::letGoPixelsDecodedOnFirstUse();
  EXPECT_EQ(shot(atlas->getTexture("run/blue")), blueFromAtlas);
  EXPECT_EQ(shot(atlas->getTexture("run/lower")), lowerFromAtlas);
  EXPECT_FALSE(lazy->decoded()) << "drawn from the copies only";

  shot(atlas->getTexture("summary/white"));
  EXPECT_TRUE(lazy->decoded()) << "a region not kept apart";
  atlas->getRegion("run/blue")->x = 0;  // moved onto the white quadrant
  Texture::letGoPixelsDecodedOnFirstUse();
  EXPECT_EQ(shot(atlas->getTexture("run/blue"))[0], (std::array<int, 3>{255, 255, 255}));
  EXPECT_TRUE(lazy->decoded()) << "a moved region is drawn from the atlas";
  atlas->dispose();
}

// Bytes whose header is sound but whose pixels are not: found when first
// drawn, told once, and drawn as nothing from then on.
TEST_F(FrameworkTest, TextureDecodedOnFirstUseWithBrokenPixelsDrawsNothing) {
  auto png = quadrantsPng();
  ASSERT_GT(png.size(), 40u);
  png.resize(40);  // the signature and the header, cut short after
  vktest::TraceCapture traces;
  auto broken = Texture::fromPngBytes(png, 1, false, {}, Texture::Decode::onFirstUse);
  EXPECT_EQ(broken->rootPixelWidth(), 4);
  EXPECT_TRUE(traces.lines().empty()) << traces.text();
  auto img = Image::create(broken);
  graph->stage()->addChild(img);
  for (int f = 0; f < 3; ++f) runtime->step(1.0 / 60);
  EXPECT_EQ(traces.count("cannot decode image data"), 1) << traces.text();
  EXPECT_EQ(graph->lastCopies(), 0);
  EXPECT_TRUE(broken->disposed());
}

// The cache's limits: pictures per frame beyond the first, the total
// budget (oldest dropped first), and the key's rounding of edges and alpha.
TEST_F(FrameworkTest, PictureCacheKeepsToItsBudgets) {
  auto tex = quadrants();  // 4 x 4 pixels
  ASSERT_TRUE(tex->softwarePixels());
  PictureCache cache(/*pixelBudget*/ 100, /*framePixels*/ 40);
  const SDL_Rect src{0, 0, 4, 4};
  auto get = [&](double w, double h, Uint8 alpha = 255) {
    return cache.get(*tex, src, Point(w, 0), Point(0, h), 0xFFFFFF, alpha, true);
  };
  const auto* big = get(6, 6);  // 36 pixels: the frame's first
  ASSERT_TRUE(big);
  EXPECT_EQ(big->width, 6);
  EXPECT_EQ(get(6.3, 5.8), big);  // the same to a pixel
  EXPECT_EQ(cache.made(), 1u);
  EXPECT_EQ(get(3, 3), nullptr);  // 36 + 9 is past the frame's 40
  cache.endFrame();
  const auto* faded = get(6, 6, 200);
  ASSERT_TRUE(faded);
  EXPECT_NE(faded, big);
  EXPECT_EQ(get(6, 6, 201), faded);  // alphas less than a step apart share one
  EXPECT_EQ(cache.made(), 2u);
  EXPECT_EQ(cache.pixels(), 72);
  cache.endFrame();
  ASSERT_TRUE(get(6, 5));  // 72 + 30 > 100: the oldest (the first) goes
  EXPECT_EQ(cache.pixels(), 66);
  EXPECT_EQ(cache.size(), 2);
  EXPECT_EQ(get(6, 6, 200), faded);
  EXPECT_EQ(get(20, 20), nullptr);  // larger than the whole budget
}

// A picture larger than a frame's allowance is made once frames have saved
// for it, even while each frame's first picture is a small one.
TEST_F(FrameworkTest, PictureCacheSavesItsAllowanceForALargePicture) {
  auto tex = quadrants();
  PictureCache cache(/*pixelBudget*/ 10000, /*framePixels*/ 40);
  const SDL_Rect src{0, 0, 4, 4};
  auto get = [&](double w, double h, Uint8 alpha = 255) {
    return cache.get(*tex, src, Point(w, 0), Point(0, h), 0xFFFFFF, alpha, true);
  };
  int frames = 0;
  const PictureCache::Picture* large = nullptr;
  for (; frames < 20 && !large; ++frames) {
    ASSERT_TRUE(get(2, 2, static_cast<Uint8>(8 * (frames + 1))));  // 4 pixels, a new one each frame
    large = get(10, 10);  // 100 pixels: more than two frames' allowance
    cache.endFrame();
  }
  ASSERT_TRUE(large);
  EXPECT_GT(frames, 1);
  EXPECT_LE(frames, 4);
  // what is saved stops at eight frames' worth, however long nothing is made
  PictureCache capped(/*pixelBudget*/ 10000, /*framePixels*/ 10);
  for (int i = 0; i < 50; ++i) capped.endFrame();
  ASSERT_TRUE(capped.get(*tex, src, Point(1, 0), Point(0, 1), 0xFFFFFF, 255, true));  // the frame's first
  EXPECT_TRUE(capped.get(*tex, src, Point(8, 0), Point(0, 9), 0xFFFFFF, 255, true));   // 72 <= 80
  EXPECT_FALSE(capped.get(*tex, src, Point(4, 0), Point(0, 3), 0xFFFFFF, 255, true));  // 12 > 80 - 1 - 72
}

// One small scene drawn headless, compared with the committed picture.
// VK_UPDATE_GOLDEN=1 writes the picture anew (look at it before committing).
TEST_F(FrameworkTest, GoldenFrame) {
  auto stage = graph->stage();
  auto pic = Texture::fromPngBytes(readBytes("pic.png"));

  auto quad = Quad::create(12, 8, 0xFFFFFF);  // one colour per corner
  quad->setVertexColor(0, 0xFF0000);
  quad->setVertexColor(1, 0x00FF00);
  quad->setVertexColor(2, 0x0000FF);
  quad->setPosition(1, 1);
  stage->addChild(quad);

  auto img = Image::create(pic);
  img->setPosition(15, 1);
  img->setSmoothing("none");
  stage->addChild(img);

  auto tinted = Image::create(pic);  // tinted, rotated about its centre
  tinted->setColor(0xFFFF00);
  tinted->alignPivot();
  tinted->setPosition(8, 16);
  tinted->setRotation(0.5);
  tinted->setSmoothing("none");
  stage->addChild(tinted);

  auto clip = Sprite::create();  // a 10 x 10 quad showing 6 x 5 of it
  clip->setPosition(20, 12);
  clip->addChild(Quad::create(10, 10, 0xFF00FF));
  clip->setClipRect(Rectangle(2, 2, 6, 5));
  stage->addChild(clip);

  auto glow = Quad::create(8, 8, 0x404040);  // added over the clipped quad
  glow->setPosition(24, 14);
  glow->setBlendMode(blend::ADD);
  stage->addChild(glow);

  auto fontTexture = Texture::fromPngBytes(readBytes("font.png"));
  TextField::registerBitmapFont(BitmapFont::create(fontTexture, readText("font.fnt")));
  auto text = TextField::create(20, 12, "ABi", "Tiny", 5, 0x00FFFF);
  text->setPosition(12, 11);
  stage->addChild(text);

  // a rotated region (blue above grey, stored turned clockwise) shown
  // upright: blue on the left, grey on the right; and a trimmed region
  // drawn inside its frame
  TextureAtlas atlas(pic, R"(<TextureAtlas>
      <SubTexture name="turned" x="8" y="0" width="8" height="8" rotated="true"/>
      <SubTexture name="trimmed" x="0" y="0" width="4" height="4" frameX="-2" frameY="-2" frameWidth="8" frameHeight="8"/>
    </TextureAtlas>)");
  auto turned = Image::create(atlas.getTexture("turned"));
  turned->setPosition(0, 20);
  turned->setScale(0.5);
  stage->addChild(turned);
  auto frameBack = Quad::create(8, 8, 0x202080);
  frameBack->setPosition(24, 2);
  stage->addChild(frameBack);
  auto trimmed = Image::create(atlas.getTexture("trimmed"));
  trimmed->setPosition(24, 2);
  stage->addChild(trimmed);
  EXPECT_DOUBLE_EQ(trimmed->width(), 8);

  auto hidden = Quad::create(32, 24, 0xFFFFFF);  // invisible: not drawn
  hidden->setVisible(false);
  stage->addChild(hidden);

  runtime->step(1.0 / 60);
  EXPECT_GT(graph->lastDrawCalls(), 0);
  auto out = vktest::scratchPath("display_golden.png");
  ASSERT_TRUE(runtime->screenshot(out));
  std::filesystem::path golden = std::string(VK_TEST_DATA_DIR) + "/golden_scene.png";
  if (const char* u = std::getenv("VK_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::filesystem::copy_file(out, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden picture written to " << golden;
  }
  SDL_Surface* a = loadRgb(out);
  SDL_Surface* b = loadRgb(golden);
  ASSERT_TRUE(a && b) << "missing picture (VK_UPDATE_GOLDEN=1 makes it)";
  const bool sameSize = a->w == b->w && a->h == b->h;
  const double differing = sameSize ? differingShare(a, b, 24) : 1.0;
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  // The scratch folder goes at exit: a frame that fails is kept to look at.
  if (!sameSize || differing >= 0.02)
    ADD_FAILURE() << "the frame differs from " << golden << " ("
                  << (sameSize ? std::to_string(differing * 100) + "% of its pixels" : std::string("its size"))
                  << "); the frame is kept as " << vktest::keepForLooking(out);
}

// The blend modes on known colours, pixel by pixel: multiply and add on a
// background, "auto" taking the parent's mode, and alpha with the normal mode.
TEST_F(FrameworkTest, BlendModesMixWithWhatIsBelow) {
  auto stage = graph->stage();
  stage->addChild(Quad::create(32, 24, 0x40C0FF));

  auto mul = Quad::create(6, 6, 0x808080);
  mul->setPosition(1, 1);
  mul->setBlendMode(blend::MULTIPLY);
  stage->addChild(mul);

  auto adding = Sprite::create();  // its quad keeps "auto": adds too
  adding->setBlendMode(blend::ADD);
  adding->setPosition(9, 1);
  adding->addChild(Quad::create(6, 6, 0x404040));
  stage->addChild(adding);

  auto half = Quad::create(6, 6, 0x000000);
  half->setPosition(17, 1);
  half->setAlpha(0.5);
  stage->addChild(half);

  auto plain = Quad::create(6, 6, 0xFF0000);  // the parent's normal mode
  plain->setPosition(25, 1);
  stage->addChild(plain);

  runtime->step(1.0 / 60);
  auto out = vktest::scratchPath("display_blend.png");
  ASSERT_TRUE(runtime->screenshot(out));
  SDL_Surface* s = loadRgb(out);
  ASSERT_TRUE(s);
  // the centre of a stage square at (x, y) .. (x + 6, y + 6), shown at 2x
  auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + (2 * y + 6) * s->pitch + (2 * x + 6) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  struct Case {
    const char* what;
    int x, y;
    std::array<int, 3> rgb;
  };
  const Case cases[] = {
      {"multiply", 1, 1, {0x20, 0x60, 0x80}},
      {"add through auto", 9, 1, {0x80, 0xFF, 0xFF}},
      {"normal at half alpha", 17, 1, {0x20, 0x60, 0x80}},
      {"normal", 25, 1, {0xFF, 0x00, 0x00}},
      {"background", 1, 12, {0x40, 0xC0, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto got = pixel(c.x, c.y);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.rgb[i], 3) << "channel " << i;
  }
  SDL_FreeSurface(s);
}
