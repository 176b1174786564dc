#include "platform/runtime/runtime.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/bounded_read.h"
#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A headless runtime on the manual clock, with a temporary bundle and data
// folder, capturing trace lines.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = vktest::freshScratchDir("runtime-");
    ASSERT_FALSE(base.empty());
    fs::create_directories(base / "bundle" / "html");
    std::ofstream(base / "bundle" / "html" / "terms.html") << "<html>terms</html>";
    std::ofstream(base / "outside.txt") << "outside";
  }
  void TearDown() override {
    runtime.reset();
    fs::remove_all(base);
  }
  enum class Clock { Manual, Real };
  // On the real clock reads go to the worker.
  rt::Runtime& start(rt::Options o = {}, Clock clock = Clock::Manual) {
    o.headless = true;
    o.manualClock = clock == Clock::Manual;
    o.bundleDir = (base / "bundle").string();
    if (o.dataDir.empty()) o.dataDir = (base / "data").string();
    runtime = std::make_unique<rt::Runtime>(o);
    return *runtime;
  }
  bool traced(std::string_view part) const { return traces.contains(part); }
  fs::path base;
  vktest::TraceCapture traces;
  std::unique_ptr<rt::Runtime> runtime;
};

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST_F(RuntimeTest, ManualClockFollowsStepsAndCountsFrames) {
  rt::Runtime& r = start();
  EXPECT_EQ(rt::Runtime::current(), &r);
  EXPECT_EQ(r.elapsedMs(), 0);
  std::vector<double> dts;
  r.onFrame([&](double dt) { dts.push_back(dt); });
  r.step(0.25);
  r.step(0.0005);
  r.step(1.0 / 60);
  r.step(-1);  // never backwards
  EXPECT_EQ(r.frameCount(), 4u);
  EXPECT_EQ(dts, (std::vector<double>{0.25, 0.0005, 1.0 / 60, 0}));
  EXPECT_EQ(r.elapsedMs(), 267);  // 250 + 0.5 + 16.667
  EXPECT_NEAR(r.elapsedSeconds(), 0.25 + 0.0005 + 1.0 / 60, 1e-6);
}

TEST_F(RuntimeTest, SavesGoToTheDataFolder) {
  rt::Options o;
  o.dataDir = (base / "nested" / "saves").string();
  rt::Runtime& r = start(o);
  EXPECT_TRUE(fs::is_directory(base / "nested" / "saves"));  // created
  EXPECT_EQ(r.dataDir(), base / "nested" / "saves");
  EXPECT_EQ(rt::SharedObject::directory(), r.dataDir());
  EXPECT_EQ(r.bundleDir(), base / "bundle");
}

TEST_F(RuntimeTest, FrameListenersRunInOrderAndMayRemoveEachOther) {
  rt::Runtime& r = start();
  std::vector<std::string> calls;
  rt::Token b = 0;
  r.onFrame([&](double) {
    calls.push_back("a");
    r.removeFrame(b);
    r.onFrame([&](double) { calls.push_back("late"); });
  });
  b = r.onFrame([&](double) { calls.push_back("b"); });
  r.step(0.01);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(RuntimeTest, TimersFireInDueOrderOnTheMainThread) {
  rt::Runtime& r = start();
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> log;
  auto at = [&](std::string what) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    log.push_back(what + "@" + std::to_string(r.elapsedMs()));
  };
  rt::Token interval = 0, doomed = 0;
  int ticks = 0;
  interval = r.setInterval(100, [&] {
    at("tick");
    if (++ticks == 3) r.clearTimer(interval);  // cleared inside its own callback
  });
  r.setTimeout(250, [&] {
    at("timeout");
    r.clearTimer(doomed);  // cleared by another callback before it is due
  });
  doomed = r.setTimeout(300, [&] { at("doomed"); });
  // Same due time as the interval's second tick: creation order.
  r.setTimeout(200, [&] { at("first"); });
  r.setTimeout(200, [&] { at("second"); });
  for (int i = 0; i < 10; ++i) r.step(0.05);
  EXPECT_EQ(log, (std::vector<std::string>{"tick@100", "tick@200", "first@200", "second@200",
                                           "timeout@250", "tick@300"}));
}

TEST_F(RuntimeTest, TimersCreatedInsideACallbackWaitForALaterFrame) {
  rt::Runtime& r = start();
  int nested = 0;
  r.setTimeout(0, [&] { r.setTimeout(0, [&] { ++nested; }); });
  r.step(0.01);
  EXPECT_EQ(nested, 0);
  r.step(0.01);
  EXPECT_EQ(nested, 1);
  // An interval far behind fires once per frame, not in a burst.
  int ticks = 0;
  r.setInterval(10, [&] { ++ticks; });
  r.step(1.0);
  EXPECT_EQ(ticks, 1);
}

TEST_F(RuntimeTest, PostFromAnotherThreadRunsAtTheNextFrame) {
  rt::Runtime& r = start();
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> order;
  std::thread::id ranOn;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) r.post([&, i] {
      order.push_back(i);
      ranOn = std::this_thread::get_id();
    });
  });
  t.join();
  EXPECT_TRUE(order.empty());
  r.step(0.01);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(ranOn, mainThread);
  // Posted from a posted function: the frame after.
  bool again = false;
  r.post([&] { r.post([&] { again = true; }); });
  r.step(0.01);
  EXPECT_FALSE(again);
  r.step(0.01);
  EXPECT_TRUE(again);
}

TEST_F(RuntimeTest, BackKeyLeavesUnlessPrevented) {
  rt::Runtime& r = start();
  rt::Token guard = r.addEventListener("keyDown", [](rt::NativeEvent& e) {
    if (e.keyCode == rt::KEY_BACK) e.preventDefault();
  });
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  r.step(0.01);
  EXPECT_FALSE(r.quitRequested());

  // Other keys carry their platform codes and have no default action.
  std::vector<int> codes;
  r.addEventListener("keyDown", [&](rt::NativeEvent& e) { codes.push_back(e.keyCode); });
  for (SDL_Keycode k : {SDLK_a, SDLK_SPACE, SDLK_LEFT}) {
    key.key.keysym.sym = k;
    SDL_PushEvent(&key);
  }
  r.step(0.01);
  EXPECT_EQ(codes, (std::vector<int>{65, 32, 37}));
  EXPECT_FALSE(r.quitRequested());

  r.removeEventListener(guard);
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  r.step(0.01);
  EXPECT_TRUE(r.quitRequested());
  EXPECT_EQ(codes.back(), rt::KEY_BACK);
}

TEST_F(RuntimeTest, MouseBecomesOneFingerInScreenPixels) {
  rt::Runtime& r = start();
  std::vector<std::string> seen;
  for (const char* type : {"mouseDown", "touchBegin", "touchMove", "touchEnd"})
    r.addEventListener(type, [&](rt::NativeEvent& e) {
      seen.push_back(e.type + " " + std::to_string(int(e.x)) + "," + std::to_string(int(e.y)));
    });
  auto push = [](Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    SDL_PushEvent(&e);
  };
  push(SDL_MOUSEMOTION, 5, 5);                      // hover: no finger
  push(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);  // not the finger
  push(SDL_MOUSEBUTTONDOWN, 10, 20);
  push(SDL_MOUSEMOTION, 30, 40);
  push(SDL_MOUSEBUTTONUP, 50, 60);
  push(SDL_MOUSEMOTION, 70, 80);  // released: no finger
  r.step(0.01);
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown 10,20", "touchBegin 10,20", "touchMove 30,40",
                                            "touchEnd 50,60"}));
  // Focus lost with the button held: the finger ends where it was.
  seen.clear();
  push(SDL_MOUSEBUTTONDOWN, 1, 2);
  push(SDL_MOUSEMOTION, 3, 4);
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&w);
  push(SDL_MOUSEBUTTONUP, 9, 9);  // no finger any more
  r.step(0.01);
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseDown 1,2", "touchBegin 1,2", "touchMove 3,4",
                                            "touchEnd 3,4"}));
  EXPECT_DOUBLE_EQ(r.windowScale(), 1.0);
}

TEST_F(RuntimeTest, InputHooksSeeEventsFirstAndCanKeepThem) {
  rt::Runtime& r = start();
  std::vector<std::string> order;
  r.addInputHook(rt::LAYER_STAGE, [&](rt::NativeEvent&) { order.push_back("stage"); });
  r.addInputHook(rt::LAYER_NATIVE, [&](rt::NativeEvent& e) {
    order.push_back("native");
    if (e.x < 100) e.stopPropagation();  // the splash takes its own taps
  });
  r.addEventListener("touchBegin", [&](rt::NativeEvent&) { order.push_back("listener"); });
  rt::NativeEvent tap;
  tap.type = "touchBegin";
  tap.x = 50;
  r.dispatchEvent(tap);
  EXPECT_EQ(order, (std::vector<std::string>{"native"}));
  order.clear();
  rt::NativeEvent other;
  other.type = "touchBegin";
  other.x = 500;
  r.dispatchEvent(other);
  EXPECT_EQ(order, (std::vector<std::string>{"native", "stage", "listener"}));
}

TEST_F(RuntimeTest, ListenersRemovedDuringDispatchAreNotCalled) {
  rt::Runtime& r = start();
  std::vector<std::string> calls;
  rt::Token second = 0;
  r.addEventListener("deactivate", [&](rt::NativeEvent&) {
    calls.push_back("first");
    r.removeEventListener(second);
  });
  second = r.addEventListener("deactivate", [&](rt::NativeEvent&) { calls.push_back("second"); });
  r.addEventListener("activate", [&](rt::NativeEvent&) { calls.push_back("activate"); });
  // Focus loss through the window events.
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&w);
  w.window.event = SDL_WINDOWEVENT_MINIMIZED;  // already inactive: no second event
  SDL_PushEvent(&w);
  r.step(0.01);
  EXPECT_FALSE(r.active());
  w.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&w);
  r.step(0.01);
  EXPECT_FALSE(r.active());  // restored but still without focus
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&w);
  r.step(0.01);
  EXPECT_TRUE(r.active());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "activate"}));
}

TEST_F(RuntimeTest, ClosingTheWindowQuits) {
  rt::Runtime& r = start();
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  r.step(0.01);
  EXPECT_TRUE(r.quitRequested());
}

TEST_F(RuntimeTest, LayersDrawBottomToTopIntoADeviceSizedScreenshot) {
  rt::Options o;
  o.device = "iphone5";
  rt::Runtime& r = start(o);
  EXPECT_FALSE(r.accelerated());
  auto fill = [](Uint8 red, Uint8 green, Uint8 blue, SDL_Rect rect) {
    return [=](SDL_Renderer* ren) {
      SDL_SetRenderDrawColor(ren, red, green, blue, 255);
      SDL_RenderFillRect(ren, &rect);
    };
  };
  // Added out of order: z decides.
  r.addRenderLayer(rt::LAYER_NATIVE, fill(0, 0, 255, {0, 0, 10, 10}));
  r.addRenderLayer(rt::LAYER_VIDEO, fill(255, 0, 0, {0, 0, 1136, 640}));
  r.addRenderLayer(rt::LAYER_STAGE, fill(0, 255, 0, {0, 0, 100, 100}));
  r.step(1.0 / 60);
  fs::path png = base / "shot.png";
  ASSERT_TRUE(r.screenshot(png));
  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 1136);
  EXPECT_EQ(rgb->h, 640);
  auto pixel = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  EXPECT_EQ(pixel(5, 5), "0,0,255");
  EXPECT_EQ(pixel(50, 50), "0,255,0");
  EXPECT_EQ(pixel(1000, 600), "255,0,0");
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(loaded);

  EXPECT_FALSE(r.screenshot(base / "no-such-folder" / "shot.png"));
  EXPECT_TRUE(traced("screenshot"));
}

// A layer that paints all but some parts of the screen has only those
// cleared, and nothing when a layer below has drawn (the screen is cleared
// already then).
TEST_F(RuntimeTest, ALayerLeavingPartsBareHasOnlyThemCleared) {
  rt::Options o;
  o.device = "iphone5";
  rt::Runtime& r = start(o);
  auto pixel = [&](int x, int y) {
    Uint8 px[4] = {0, 0, 0, 0};
    SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(r.renderer(), &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    return std::to_string(px[0]) + "," + std::to_string(px[1]) + "," + std::to_string(px[2]);
  };
  bool bareOnly = false, below = false;
  const std::vector<SDL_Rect> bare{{10, 10, 20, 5}, {300, 200, 3, 40}};
  r.addRenderLayer(
      rt::LAYER_VIDEO,
      [&](SDL_Renderer* ren) {
        if (!below) return;  // leaves the clear to the layer above
        r.settleClear(false);
        SDL_SetRenderDrawColor(ren, 0, 255, 0, 255);
        SDL_RenderFillRect(ren, nullptr);
      },
      /*settlesClear*/ true);
  r.addRenderLayer(
      rt::LAYER_STAGE,
      [&](SDL_Renderer* ren) {
        if (!bareOnly) {
          r.settleClear(true);
          SDL_SetRenderDrawColor(ren, 255, 0, 0, 255);
          SDL_RenderFillRect(ren, nullptr);
        } else {
          r.settleClear(bare);  // and draws nothing itself: last frame's red stays elsewhere
        }
      },
      /*settlesClear*/ true);
  r.step(1.0 / 60);
  bareOnly = true;
  r.step(1.0 / 60);
  for (const auto& [x, y] : {std::pair{10, 10}, {29, 14}, {300, 239}, {302, 200}}) EXPECT_EQ(pixel(x, y), "0,0,0") << x << "," << y;
  for (const auto& [x, y] : {std::pair{9, 10}, {30, 14}, {10, 15}, {303, 220}, {600, 400}})
    EXPECT_EQ(pixel(x, y), "255,0,0") << x << "," << y;
  below = true;
  r.step(1.0 / 60);
  EXPECT_EQ(pixel(12, 12), "0,255,0") << "a layer below drew: not cleared again";
}

// A layer may leave parts of the screen as they are only while the screen
// holds what that layer drew there last, nothing cleared or drawn since: a
// layer that settles the clear and does not call settleClear drew nothing.
TEST_F(RuntimeTest, ALayerIsToldWhetherTheScreenStillHoldsWhatItDrew) {
  rt::Runtime& r = start();
  enum class Other { None, Silent, Draws, SettlesAndDraws };
  struct Case {
    const char* what;
    int z;        // of the other layer
    Other first;  // what it does in the first two frames
    Other then;   // and in the two after
    std::vector<bool> kept;  // the answers in the frames after the first
  };
  const Case cases[] = {
      {"alone", rt::LAYER_NATIVE, Other::None, Other::None, {true, true, true}},
      {"a layer above settling the clear, silent", rt::LAYER_NATIVE, Other::Silent, Other::Silent, {true, true, true}},
      {"a layer above stops drawing", rt::LAYER_NATIVE, Other::SettlesAndDraws, Other::Silent, {false, false, true}},
      {"a layer above that does not settle the clear", rt::LAYER_NATIVE, Other::Draws, Other::Draws,
       {false, false, false}},
      {"a layer below stops drawing", rt::LAYER_VIDEO, Other::SettlesAndDraws, Other::Silent, {false, false, true}},
      {"a layer below starts drawing", rt::LAYER_VIDEO, Other::Silent, Other::SettlesAndDraws, {true, false, false}},
      {"a layer below that does not settle the clear", rt::LAYER_VIDEO, Other::Draws, Other::Draws,
       {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Other doing = Other::None;
    rt::Token other = 0;
    if (c.first != Other::None) {
      const bool settles = c.first != Other::Draws;
      other = r.addRenderLayer(
          c.z,
          [&](SDL_Renderer* ren) {
            if (doing == Other::SettlesAndDraws) r.settleClear(false);
            if (doing == Other::SettlesAndDraws || doing == Other::Draws) SDL_RenderDrawPoint(ren, 1, 1);
          },
          settles);
    }
    std::vector<bool> asked;
    const rt::Token stage = r.addRenderLayer(
        rt::LAYER_STAGE,
        [&](SDL_Renderer* ren) {
          asked.push_back(r.screenKept());
          r.settleClear(false);
          SDL_RenderDrawPoint(ren, 5, 5);
        },
        /*settlesClear*/ true);
    doing = c.first;
    r.step(1.0 / 60);
    r.step(1.0 / 60);
    doing = c.then;
    r.step(1.0 / 60);
    r.step(1.0 / 60);
    std::vector<bool> want{false};  // the first frame: nothing drawn before
    want.insert(want.end(), c.kept.begin(), c.kept.end());
    EXPECT_EQ(asked, want);
    EXPECT_FALSE(r.screenKept()) << "asked outside a layer";
    r.removeRenderLayer(stage);
    if (other) r.removeRenderLayer(other);
  }
}

// A window shows the device's screen at its own size where the display has
// room for it, else scaled down to fit; the screenshot is the last frame at
// the device's size either way, though a window of the device's size is
// drawn into straight and keeps no copy of the frame.
TEST_F(RuntimeTest, WindowScreenshotIsTheLastFrameWhetherTheWindowIsScaledOrNot) {
  // A GL driver keeps allocations for the process (see the render tests).
  struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
  };
  [[maybe_unused]] DriverAllocations driver;
  struct Case {
    int width, height;
    bool scaled;
  };
  for (const Case c : {Case{64, 48, false}, Case{2000, 1500, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    rt::Options o;
    o.headless = false;
    o.manualClock = true;
    o.quiet = true;
    o.width = c.width;
    o.height = c.height;
    o.bundleDir = (base / "bundle").string();
    o.dataDir = (base / "data").string();
    try {
      runtime = std::make_unique<rt::Runtime>(o);
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
    rt::Runtime& r = *runtime;
    ASSERT_EQ(r.windowScale() > 1.0, c.scaled);
    const SDL_Rect corner{0, 0, c.width / 4, c.height / 4};
    int frame = 0;
    r.addRenderLayer(rt::LAYER_STAGE, [&](SDL_Renderer* ren) {
      SDL_SetRenderDrawColor(ren, 0, 200, 0, 255);
      SDL_RenderFillRect(ren, nullptr);
      SDL_SetRenderDrawColor(ren, 0, 0, frame == 0 ? 100 : 255, 255);  // the second frame's own
      SDL_RenderFillRect(ren, &corner);
    });
    // What the window gets: the top layer reads the frame where it is drawn
    // (the screen at the device's size, or the window at its own scale).
    int readWidth = 0;
    std::string left, right;
    r.addRenderLayer(rt::LAYER_NATIVE + 1, [&](SDL_Renderer* ren) {
      SDL_Rect view{};
      SDL_RenderGetViewport(ren, &view);
      float sx = 1, sy = 1;
      SDL_RenderGetScale(ren, &sx, &sy);
      const int w = static_cast<int>(std::lround(view.w * sx)), h = static_cast<int>(std::lround(view.h * sy));
      std::vector<Uint8> rgb(static_cast<std::size_t>(w) * h * 3);
      ASSERT_EQ(SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3), 0) << SDL_GetError();
      readWidth = w;
      auto at = [&](int x) {
        const Uint8* p = rgb.data() + x * 3;  // the top row
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
      };
      left = at(w / 4 - 3);  // inside the corner
      right = at(w / 4 + 3);
    });
    r.step(1.0 / 60);
    ++frame;
    r.step(1.0 / 60);
    EXPECT_EQ(readWidth < c.width, c.scaled && r.accelerated());
    EXPECT_EQ(left, "0,0,255");
    EXPECT_EQ(right, "0,200,0");
    fs::path png = base / "window.png";
    ASSERT_TRUE(r.screenshot(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, c.width);
    EXPECT_EQ(rgb->h, c.height);
    auto pixel = [&](int x, int y) {
      const Uint8* p = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
      return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    EXPECT_EQ(pixel(1, 1), "0,0,255");
    EXPECT_EQ(pixel(c.width - 2, c.height - 2), "0,200,0");
    SDL_FreeSurface(rgb);
    runtime.reset();
  }
}

TEST_F(RuntimeTest, RunStopsAfterFramesAndWritesTheScreenshot) {
  rt::Options o;
  o.frames = 30;
  o.width = 320;
  o.height = 200;
  o.screenshot = (base / "run.png").string();
  rt::Runtime& r = start(o);
  EXPECT_EQ(r.screenWidth(), 320);
  EXPECT_EQ(r.device().screenResolutionY, 200);
  EXPECT_EQ(r.device().screenDPI, 132);  // --size keeps the rest of the profile
  EXPECT_EQ(r.run(), 0);
  EXPECT_EQ(r.frameCount(), 30u);
  EXPECT_EQ(r.elapsedMs(), 500);
  SDL_Surface* s = IMG_Load(o.screenshot.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 200);
  SDL_FreeSurface(s);
}

TEST_F(RuntimeTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
  rt::Options o;
  o.frames = 2;
  o.screenshot = (base / "missing" / "x.png").string();
  EXPECT_EQ(start(o).run(), 1);
}

TEST_F(RuntimeTest, ReadsBundleFilesThroughTheGuard) {
  rt::Runtime& r = start();
  EXPECT_EQ(r.readBundleFile("html/terms.html"), bytes("<html>terms</html>"));
  EXPECT_FALSE(r.readBundleFile("html/none.html"));
  EXPECT_TRUE(traced("html/none.html"));
  traces.clear();
  EXPECT_FALSE(r.readBundleFile("../outside.txt"));
  EXPECT_FALSE(r.readBundleFile((base / "outside.txt").string()));
  EXPECT_FALSE(r.readBundleFile("html"));  // a folder
  EXPECT_EQ(traces.lines().size(), 3u);
  EXPECT_TRUE(traced("refused bundle path '../outside.txt'"));
}

// Every kind of bundle file has a size limit: a larger file is refused
// before a byte of it is read (one trace line naming it, its size and the
// limit) and the caller sees a missing file. The files are sparse: sized,
// not written.
TEST_F(RuntimeTest, BundleFilesOverTheLimitOfTheirKindAreRefusedUnread) {
  struct Case {
    const char* rel;
    std::size_t limit;
  };
  constexpr std::size_t MiB = 1024 * 1024;
  const Case cases[] = {
      {"skeletons/boy.xml", 2 * MiB},   {"levels/egypt-sections.dat", 2 * MiB}, {"fonts/face.fnt", 2 * MiB},
      {"binaries/apps.xml", 2 * MiB},   {"sounds/music.mp3", 4 * MiB},          {"graphics/atf/ui@2x.atf", 16 * MiB},
      {"videos/film.mov", 16 * MiB},    {"html/page.html", 1 * MiB},            {"vo/CLIP.MP3", 4 * MiB},
  };
  auto sized = [&](const std::string& rel, std::size_t size) {
    fs::create_directories((base / "bundle" / rel).parent_path());
    std::ofstream(base / "bundle" / rel).close();
    fs::resize_file(base / "bundle" / rel, size);
  };
  rt::Runtime& r = start();
  for (const Case& c : cases) {
    EXPECT_EQ(rt::bundleFileLimit(c.rel), c.limit) << c.rel;
    sized(c.rel, c.limit);
    traces.clear();
    auto atLimit = r.readBundleFile(c.rel);
    ASSERT_TRUE(atLimit) << c.rel << ": " << traces.text();
    EXPECT_EQ(atLimit->size(), c.limit) << c.rel;
    sized(c.rel, c.limit + 1);
    EXPECT_FALSE(r.readBundleFile(c.rel)) << c.rel;
    std::optional<std::vector<uint8_t>> async = std::vector<uint8_t>{};
    r.readBundleFileAsync(c.rel, [&](auto data) { async = std::move(data); });
    r.step(0.01);
    EXPECT_FALSE(async) << c.rel;
    EXPECT_EQ(traces.count("[Runtime] cannot read bundle file '" + std::string(c.rel) + "': refused: " +
                           std::to_string(c.limit + 1) + " bytes, over the limit of " + std::to_string(c.limit) +
                           " bytes"),
              2)
        << traces.text();
    EXPECT_EQ(traces.lines().size(), 2u) << traces.text();
    fs::resize_file(base / "bundle" / c.rel, 0);
  }
}

TEST_F(RuntimeTest, AsyncReadsCompleteOnTheNextStep) {
  rt::Runtime& r = start();
  std::vector<std::optional<std::vector<uint8_t>>> results;
  r.readBundleFileAsync("html/terms.html", [&](auto data) { results.push_back(std::move(data)); });
  r.readBundleFileAsync("../outside.txt", [&](auto data) { results.push_back(std::move(data)); });
  EXPECT_TRUE(results.empty());
  r.step(0.01);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], bytes("<html>terms</html>"));
  EXPECT_FALSE(results[1].has_value());
}

// A read started during a frame (by a posted function or a frame function)
// that has finished by the end of the frame's functions completes in that
// frame, and so does a read its completion starts; other posted work still
// waits for the next frame.
TEST_F(RuntimeTest, AsyncReadsFinishedDuringAFrameCompleteInIt) {
  rt::Runtime& r = start();
  std::vector<std::string> order;
  auto read = [&](const char* what) {
    r.readBundleFileAsync("html/terms.html", [&, what](auto data) {
      EXPECT_TRUE(data.has_value()) << what;
      order.push_back(std::string(what) + " in frame " + std::to_string(r.frameCount()));
    });
  };
  r.post([&] {
    read("posted's read");
  });
  const rt::Token frameFn = r.onFrame([&](double) {
    if (r.frameCount() != 0) return;
    r.readBundleFileAsync("html/terms.html", [&](auto) {
      order.push_back("frame function's read in frame " + std::to_string(r.frameCount()));
      read("chained read");
      r.post([&] { order.push_back("posted by a read in frame " + std::to_string(r.frameCount())); });
    });
  });
  r.step(0.01);
  r.step(0.01);
  r.removeFrame(frameFn);
  const std::vector<std::string> expected = {"posted's read in frame 0", "frame function's read in frame 0",
                                             "chained read in frame 0", "posted by a read in frame 1"};
  EXPECT_EQ(order, expected);
}

TEST_F(RuntimeTest, AsyncReadsOnTheRealClockUseAWorker) {
  start({}, Clock::Real);
  const auto mainThread = std::this_thread::get_id();
  bool done = false;
  runtime->readBundleFileAsync("html/terms.html", [&](auto data) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_EQ(data, bytes("<html>terms</html>"));
    done = true;
  });
  for (int i = 0; i < 5000 && !done; ++i) {  // up to 10 s on a loaded machine
    runtime->step(0.001);
    SDL_Delay(2);
  }
  EXPECT_TRUE(done);
}

// A file read ahead is taken by the reads that later ask for it, as it was
// when read ahead, as many times as the set names it; then it is read again.
// A read-ahead replaced by a set without it is let go (the read finds the
// file as it is now). Paths the guard refuses and missing files are left to
// the read, which has the only trace line about them.
TEST_F(RuntimeTest, ReadsTakeTheFilesReadAheadOnlyWhileTheSetHoldsThem) {
  struct Case {
    const char* what;
    std::vector<std::string> ahead, then;  // read ahead, then read ahead again before the reads
    const char* rel;
    int takes;  // reads that get the bytes as read ahead
    std::optional<std::vector<uint8_t>> got;
    const char* traceLine;
  };
  const auto old = bytes("<html>terms</html>"), now = bytes("<html>changed</html>");
  const Case cases[] = {
      {"read ahead", {"html/terms.html"}, {}, "html/terms.html", 1, old, nullptr},
      {"named twice", {"html/terms.html", "html/terms.html"}, {}, "html/terms.html", 2, old, nullptr},
      {"read ahead again", {"html/terms.html"}, {"html/terms.html", "html/other.html"}, "html/terms.html", 1, old,
       nullptr},
      {"let go", {"html/terms.html"}, {{"html/other.html"}}, "html/terms.html", 0, now, nullptr},
      {"missing", {"html/none.html"}, {}, "html/none.html", 1, std::nullopt,
       "[Runtime] cannot read bundle file 'html/none.html'"},
      {"refused", {"../outside.txt"}, {}, "../outside.txt", 1, std::nullopt,
       "[Runtime] refused bundle path '../outside.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(base / "bundle" / "html" / "terms.html") << "<html>terms</html>";
    std::ofstream(base / "bundle" / "html" / "other.html") << "<html>other</html>";
    rt::Runtime& r = start();
    traces.clear();
    r.readAhead(c.ahead);
    if (!c.then.empty()) r.readAhead(c.then);
    std::ofstream(base / "bundle" / "html" / "terms.html") << "<html>changed</html>";
    EXPECT_EQ(traces.lines().size(), 0u) << traces.text();
    std::vector<std::optional<std::vector<uint8_t>>> results;
    const int reads = c.got ? c.takes + 1 : 1;
    for (int i = 0; i < reads; ++i) r.readBundleFileAsync(c.rel, [&](auto data) { results.push_back(std::move(data)); });
    r.step(0.01);
    ASSERT_EQ(results.size(), static_cast<std::size_t>(reads));
    for (int i = 0; i < c.takes; ++i) EXPECT_EQ(results[i], c.got) << "read " << i;
    if (c.got) {
      EXPECT_EQ(results.back(), now) << "read again once taken";
    }
    EXPECT_EQ(traces.lines().size(), c.traceLine ? 1u : 0u) << traces.text();
    if (c.traceLine) {
      EXPECT_TRUE(traced(c.traceLine)) << traces.text();
    }
    runtime.reset();
  }
}

// On the real clock a read-ahead runs on the worker; a read that comes
// while it is still under way waits for it and completes on the main
// thread, in the frame it arrived in, with the bytes as read ahead.
TEST_F(RuntimeTest, AReadOfAFileStillBeingReadAheadWaitsForIt) {
  start({}, Clock::Real);
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> files;
  for (int i = 0; i < 20; ++i) {
    files.push_back("html/page" + std::to_string(i) + ".html");
    std::ofstream(base / "bundle" / files.back()) << "page " << i;
  }
  runtime->readAhead(files);
  int done = 0;
  for (int i = 0; i < 20; ++i)
    runtime->readBundleFileAsync(files[i], [&, i](auto data) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      EXPECT_EQ(data, bytes("page " + std::to_string(i)));
      ++done;
    });
  for (int i = 0; i < 5000 && done < 20; ++i) {  // up to 10 s on a loaded machine
    runtime->step(0.001);
    SDL_Delay(2);
  }
  EXPECT_EQ(done, 20);
}

// A bundle path naming a FIFO (or any other special file) is refused before
// it is opened: opening one blocks until a writer comes, which would hang
// every load and the exit. Should a read block all the same, the helper
// thread below keeps opening the FIFO for writing after a while, so that the
// test fails instead of hanging.
TEST_F(RuntimeTest, SpecialFilesAreRefusedWithoutBlockingLoadsOrTheExit) {
  const fs::path fifo = base / "bundle" / "html" / "pipe.html";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> finished{false}, readerWaited{false};
  std::thread unblock([&] {
    for (int i = 0; i < 150 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (!finished) {
      // Succeeds only while a reader has the FIFO open.
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        readerWaited = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  {
    start({}, Clock::Real);
    EXPECT_FALSE(runtime->readBundleFile("html/pipe.html"));
    bool done = false;
    std::optional<std::vector<uint8_t>> result = bytes("unset");
    runtime->readBundleFileAsync("html/pipe.html", [&](auto data) {
      result = std::move(data);
      done = true;
    });
    bool termsDone = false;
    runtime->readBundleFileAsync("html/terms.html", [&](auto data) { termsDone = data.has_value(); });
    for (int i = 0; i < 5000 && !(done && termsDone); ++i) {
      runtime->step(0.001);
      SDL_Delay(2);
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(termsDone) << "a later read is not held up";
    runtime.reset();
  }
  finished = true;
  unblock.join();
  EXPECT_FALSE(readerWaited) << "a read opened the FIFO and waited for a writer";
  EXPECT_EQ(traces.count("cannot read bundle file 'html/pipe.html': refused: a FIFO, not a regular file"), 2)
      << traces.text();
}

TEST_F(RuntimeTest, OpenUrlAllowsOnlyWebAndBundleFiles) {
  rt::Runtime& r = start();
  std::vector<std::vector<std::string>> launched;
  r.setUrlLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv);
    return true;
  });
  fs::path terms = fs::canonical(base / "bundle" / "html" / "terms.html");
  struct Case {
    std::string url;
    std::string opens;  // empty: refused
  };
  const Case cases[] = {
      {"https://example.com/dorvashterms", "https://example.com/dorvashterms"},
      {"http://example.com/a?b=1", "http://example.com/a?b=1"},
      {"html/terms.html", terms.string()},
      {"file://" + terms.string(), terms.string()},
      {"file://" + (base / "outside.txt").string(), ""},
      {"../outside.txt", ""},
      {(base / "outside.txt").string(), ""},
      {"html/missing.html", ""},
      {"https://example.com/a b", ""},
      {"https://example.com/$(reboot)\n", ""},
      {"itms-apps://itunes.apple.com/app/id1", ""},
      {"javascript:alert(1)", ""},
      {"mailto:a@b.c", ""},
      {"-h", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    launched.clear();
    traces.clear();
    bool ok = r.openURL(c.url);
    if (c.opens.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(launched.empty());
      EXPECT_FALSE(traces.lines().empty());
    } else {
      EXPECT_TRUE(ok);
      ASSERT_EQ(launched.size(), 1u);
      EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.opens}));
    }
  }
}

TEST_F(RuntimeTest, OneRuntimeAtATime) {
  start();
  rt::Options o;
  o.headless = true;
  o.dataDir = (base / "data2").string();
  EXPECT_THROW(rt::Runtime second(o), std::runtime_error);
  runtime.reset();
  EXPECT_EQ(rt::Runtime::current(), nullptr);
}

TEST(DataFolder, FollowsXdgDataHomeElseHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(rt::defaultDataDir("game"), fs::path("/x/data/game"));
  setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules say
  setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(rt::defaultDataDir("game"), fs::path("/home/kid/.local/share/game"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(rt::defaultDataDir("game"), fs::path("/home/kid/.local/share/game"));
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  EXPECT_EQ(rt::defaultBundleDir().filename(), "bundle");
}
