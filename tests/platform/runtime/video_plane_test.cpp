// The video plane: a small film made with the bundle builder's encoder is
// decoded picture by picture (on the main thread under the manual clock, on
// the worker otherwise), its statuses arrive on later frames in order, and
// missing or broken files end in one error status.
#include "platform/runtime/video_plane.h"

#include "platform/runtime/bounded_read.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "video_encode.h"

namespace fs = std::filesystem;

namespace {

// Five pictures at 10 a second: each lasts 0.1 s and the film 0.5 s. The step sizes in the tests
// are chosen to fit these numbers.
constexpr int kW = 64, kH = 36, kFps = 10, kFrames = 5;

// Picture i is one flat colour: red, green, blue, white, black.
const unsigned char kColours[kFrames][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}};

// Encodes the film afresh on each call. A failed encode marks the test as failed but still returns
// the empty bytes, since EXPECT does not stop it. Cairo takes channels from 0 to 1, hence the
// divisions by 255.
std::vector<std::uint8_t> film() {
  bundler::VideoSpec spec;
  spec.width = kW;
  spec.height = kH;
  spec.fps = kFps;
  spec.frames = kFrames;
  std::string error;
  auto bytes = bundler::encodeVideo(spec,
                                    [](cairo_t* cr, int i) {
                                      cairo_set_source_rgb(cr, kColours[i][0] / 255.0, kColours[i][1] / 255.0,
                                                           kColours[i][2] / 255.0);
                                      cairo_paint(cr);
                                    },
                                    error);
  EXPECT_FALSE(bytes.empty()) << error;
  return bytes;
}

// SetUp only writes the files; each test calls start() itself, because the clock and the number of
// planes are fixed when the runtime is built.
class VideoPlane : public ::testing::Test {
 protected:
  void SetUp() override {
    base = vktest::freshScratchDir("video-");
    // An empty base would turn the paths below into relative ones, writing into the working
    // directory.
    ASSERT_FALSE(base.empty());
    fs::create_directories(base / "bundle" / "videos");
    write("videos/film.mov", film());
  }
  // The stream goes before the runtime it was built on, and both before the directory they read
  // from.
  void TearDown() override {
    stream.reset();
    runtime.reset();
    fs::remove_all(base);
  }
  // Replaces the file if it exists; its directory must already be there. Empty bytes leave a file
  // of zero length, which is a case of its own in the error test.
  void write(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(base / "bundle" / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Builds the runtime first, then a stream on it with a listener that records each status code in
  // order of arrival. Codes are not cleared here, so a second start() adds to the same list.
  rt::Runtime& start(bool manual = true, int planes = 1) {
    rt::Options o = vktest::headlessOptions(320, 180, (base / "bundle").string());
    o.manualClock = manual;
    o.stageVideoCount = planes;
    runtime = std::make_unique<rt::Runtime>(o);
    stream = std::make_shared<rt::NetStream>(*runtime);
    stream->addStatusListener([this](rt::NetStatusEvent& e) { codes.push_back(e.code); });
    return *runtime;
  }
  // The colour of the shown picture's centre.
  std::vector<int> centre() const {
    const auto* p = stream->picture();
    if (!p) return {};
    // Four bytes a pixel, row by row: for the 64 x 36 film this is (18 * 64 + 32) * 4 = 4736.
    // Without a picture the result is empty, which near() rejects by its size.
    size_t at = (static_cast<size_t>(p->height / 2) * p->width + p->width / 2) * 4;
    return {p->rgba[at], p->rgba[at + 1], p->rgba[at + 2]};
  }
  // Each channel may be off by up to 24, as encoding and decoding need not give back exact values.
  // Any two of the film's colours differ by 255 in at least one channel, so none passes for
  // another.
  static bool near(const std::vector<int>& got, const unsigned char* want) {
    if (got.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 24) return false;
    return true;
  }

  fs::path base;
  vktest::TraceCapture traces;
  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<rt::NetStream> stream;
  // Declared last, so destroyed first: TearDown has to drop the stream, whose listener appends
  // here, before that happens.
  std::vector<std::string> codes;
};

TEST_F(VideoPlane, PlaysEveryPictureInTimeThenReportsTheEndOnce) {
  rt::Runtime& r = start();
  stream->play("videos/film.mov");
  EXPECT_TRUE(codes.empty()) << "nothing is reported inside play()";
  EXPECT_EQ(stream->picture(), nullptr);
  // The first frame after play() delivers both opening statuses, in this order, and has a picture
  // ready.
  r.step(0.01);
  EXPECT_EQ(codes, (std::vector<std::string>{rt::NetStream::PLAY_START, rt::NetStream::BUFFER_FULL}));
  // Each picture lasts 0.1 s: look at each in the middle of its time.
  r.step(0.05);
  // The steps add up to 0.06 s here and grow by 0.1 s a turn: turn 2 looks at 0.26 s, within
  // blue's 0.2 to 0.3 s. The step ending the last turn reaches 0.56 s, past the film's end, so
  // PLAY_STOP is due only after the loop.
  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(near(centre(), kColours[i]));
    EXPECT_NE(codes.back(), rt::NetStream::PLAY_STOP);
    r.step(0.1);
  }
  EXPECT_EQ(codes.back(), rt::NetStream::PLAY_STOP);
  EXPECT_FALSE(stream->playing());
  // Another second of frames after the end would show a status that repeats.
  for (int k = 0; k < 10; ++k) r.step(0.1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), rt::NetStream::PLAY_STOP), 1);
}

TEST_F(VideoPlane, ThePlaneDrawsTheStreamInItsViewPortOnly) {
  rt::Runtime& r = start();
  ASSERT_EQ(r.stageVideos().size(), 1u);
  auto plane = r.stageVideos()[0];
  // Covers x from 100 to 220 and y from 20 to 88, so (160, 54) is its centre and (20, 54) lies to
  // its left on the same row.
  plane->setViewPort({100, 20, 120, 68});
  plane->attachNetStream(stream);
  stream->play("videos/film.mov");
  r.step(0.01);
  // Reads one pixel back from what the last frame drew; the final 4 is the length of the one-pixel
  // row in bytes, and alpha is left out.
  auto pixel = [&](int x, int y) {
    std::uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(r.renderer(), &rect, SDL_PIXELFORMAT_RGBA32, px, 4);
    return std::vector<int>{px[0], px[1], px[2]};
  };
  EXPECT_TRUE(near(pixel(160, 54), kColours[0])) << "red inside the viewport";
  EXPECT_EQ(pixel(20, 54), (std::vector<int>{0, 0, 0})) << "black outside";
  EXPECT_EQ(plane->uploads(), 1u);
  // Only 0.02 s have passed in all, so the red picture is still the current one.
  r.step(0.01);
  EXPECT_EQ(plane->uploads(), 1u) << "the same picture is not uploaded again";
  stream->close();
  r.step(0.01);
  EXPECT_EQ(pixel(160, 54), (std::vector<int>{0, 0, 0})) << "a closed stream leaves the plane empty";
}

// A plane showing nothing leaves the clear to the layers above it: a layer
// painting every pixel saves the frame's clear (a probe between them sees
// the last frame's picture), and the plane clears once it shows a film.
TEST_F(VideoPlane, APlaneShowingNothingLeavesTheClearToTheLayersAbove) {
  rt::Runtime& r = start();
  auto plane = r.stageVideos()[0];
  plane->setViewPort({100, 20, 120, 68});
  plane->attachNetStream(stream);
  auto pixel = [&](int x, int y) {
    std::uint8_t px[4] = {0, 0, 0, 0};
    SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(r.renderer(), &rect, SDL_PIXELFORMAT_RGBA32, px, 4);
    return std::vector<int>{px[0], px[1], px[2]};
  };
  std::vector<int> seen;  // what the probe finds at (20, 54) before the cover draws
  // Layers draw in rising order, so the probe runs after the plane and before the cover. Its point
  // lies outside the viewport, where the film cannot colour it.
  r.addRenderLayer(rt::LAYER_VIDEO + 1, [&](SDL_Renderer*) { seen = pixel(20, 54); }, /*settlesClear*/ true);
  r.addRenderLayer(
      rt::LAYER_VIDEO + 2,
      [&](SDL_Renderer* renderer) {
        // Announces that this layer covers the whole frame, which the fill below then does;
        // without the fill, old pixels could remain.
        r.settleClear(true);
        SDL_SetRenderDrawColor(renderer, 0, 200, 255, 255);
        SDL_RenderFillRect(renderer, nullptr);
      },
      /*settlesClear*/ true);
  // The first frame only leaves the cover's colour behind. The second lets the probe find it,
  // provided nothing cleared the target in between.
  r.step(0.01);
  r.step(0.01);
  EXPECT_EQ(seen, (std::vector<int>{0, 200, 255})) << "not cleared under a covering layer";
  stream->play("videos/film.mov");
  // The film fills just its viewport, so the rest needs the clear again and the probe reads black,
  // although the cover still paints later in the same frame.
  r.step(0.01);
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 0})) << "cleared around the film";
}

TEST_F(VideoPlane, MissingAndBrokenFilesEndInOneErrorStatus) {
  auto good = film();
  write("videos/noise.mov", std::vector<std::uint8_t>(4096, 0x5a));
  // The container's index is written last: the first half has none.
  write("videos/cut.mov", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2));
  write("videos/empty.mov", {});
  // Far over the limit of a film (sparse: sized, not written): as if missing.
  write("videos/huge.mov", {});
  // One byte over the limit, the smallest size that must be refused.
  fs::resize_file(base / "bundle" / "videos" / "huge.mov", rt::bundleFileLimit("videos/huge.mov") + 1);
  struct Case {
    const char* path;
    const char* code;
  };
  // Paths that yield no readable bundle file, including a directory and an oversized film, give
  // PLAY_STREAM_NOT_FOUND; files that are read but hold no playable film give PLAY_FAILED.
  const Case cases[] = {{"videos/missing.mov", rt::NetStream::PLAY_STREAM_NOT_FOUND},
                        {"../outside.mov", rt::NetStream::PLAY_STREAM_NOT_FOUND},
                        {"videos", rt::NetStream::PLAY_STREAM_NOT_FOUND},
                        {"videos/noise.mov", rt::NetStream::PLAY_FAILED},
                        {"videos/cut.mov", rt::NetStream::PLAY_FAILED},
                        {"videos/empty.mov", rt::NetStream::PLAY_FAILED},
                        {"videos/huge.mov", rt::NetStream::PLAY_STREAM_NOT_FOUND}};
  rt::Runtime& r = start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    codes.clear();
    traces.clear();
    // The same stream serves all cases, so each play() also has to work after a failed one.
    stream->play(c.path);
    for (int k = 0; k < 5; ++k) r.step(0.1);
    // PLAY_START comes even for a missing file, then exactly one error, with no BUFFER_FULL
    // between them.
    EXPECT_EQ(codes, (std::vector<std::string>{rt::NetStream::PLAY_START, c.code}));
    EXPECT_FALSE(stream->playing());
    EXPECT_EQ(stream->picture(), nullptr);
    EXPECT_TRUE(traces.contains("[NetStream]")) << traces.text();
  }
}

TEST_F(VideoPlane, CloseStopsEverythingAlsoFromAStatusListener) {
  rt::Runtime& r = start();
  // The fixture's recorder was added first, so BUFFER_FULL is in the list although this listener
  // closes the stream while it is being delivered.
  stream->addStatusListener([&](rt::NetStatusEvent& e) {
    if (e.code == std::string(rt::NetStream::BUFFER_FULL)) stream->close();
  });
  stream->play("videos/film.mov");
  // Two seconds, four times the film's length: a stream that went on after close() would have
  // reported PLAY_STOP by now.
  for (int k = 0; k < 20; ++k) r.step(0.1);
  EXPECT_EQ(codes, (std::vector<std::string>{rt::NetStream::PLAY_START, rt::NetStream::BUFFER_FULL}));
  EXPECT_EQ(stream->picture(), nullptr);
  EXPECT_FALSE(stream->playing());
  stream->close();  // twice is fine
}

TEST_F(VideoPlane, AListenerMayDropTheLastReferenceToTheStream) {
  rt::Runtime& r = start();
  // The fixture holds the only reference the test knows of, so the stream may be destroyed while
  // its own status is being delivered.
  stream->addStatusListener([&](rt::NetStatusEvent& e) {
    if (e.code == std::string(rt::NetStream::BUFFER_FULL)) stream.reset();
  });
  stream->play("videos/film.mov");
  r.step(0.01);
  EXPECT_EQ(stream, nullptr);
  // Later frames must run without the stream and add no codes.
  for (int k = 0; k < 10; ++k) r.step(0.1);
  EXPECT_EQ(codes, (std::vector<std::string>{rt::NetStream::PLAY_START, rt::NetStream::BUFFER_FULL}));
}

TEST_F(VideoPlane, TheWorkerThreadDecodesToTheEnd) {
  rt::Runtime& r = start(/*manual=*/false);
  stream->play("videos/film.mov");
  // With a worker the number of frames needed is not fixed, so the loop waits on playing(). The
  // deadline turns a hang into a failed check on the last code.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (stream->playing() && std::chrono::steady_clock::now() < deadline) {
    r.step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One more frame, for a status still waiting when playing() turned false.
  r.step(0);
  ASSERT_FALSE(codes.empty());
  // Just the first and last codes are checked, as the run follows real time.
  EXPECT_EQ(codes.front(), rt::NetStream::PLAY_START);
  EXPECT_EQ(codes.back(), rt::NetStream::PLAY_STOP);
}

TEST_F(VideoPlane, PlanesComeWithTheRuntimeAndOutliveItSafely) {
  rt::Runtime& r = start(true, 0);
  EXPECT_TRUE(r.stageVideos().empty());
  // Both are dropped, stream first, so that start() builds a fresh pair with one plane.
  stream.reset();
  runtime.reset();
  start(true, 1);
  auto plane = runtime->stageVideos()[0];
  plane->attachNetStream(stream);
  stream->play("videos/film.mov");
  runtime->step(0.01);
  // The runtime goes first: the plane and the stream forget it.
  runtime.reset();
  // The test still owns the plane and the stream. These calls pass if they return without
  // crashing; no result is checked.
  plane->setViewPort({0, 0, 10, 10});
  stream->play("videos/film.mov");
  stream->close();
  SUCCEED();
}

}  // namespace
