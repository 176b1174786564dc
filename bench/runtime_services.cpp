// The runtime's video plane and web view on the built bundle: decoding the
// start-up film picture by picture (the splash must keep up with 25 pictures
// a second, headless and in software), and drawing a scrolled page of the
// terms of use at the iPad's size.
#include <benchmark/benchmark.h>

#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "platform/runtime/video_plane.h"
#include "platform/runtime/web_view.h"

namespace {

rt::Options headless() {
  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.dataDir = "/tmp/vk-bench-runtime";
  o.bundleDir = VK_BENCH_BUNDLE_DIR;
  return o;
}

// One picture of the film per iteration (played again when it ends).
void BM_FilmPicture(benchmark::State& state) {
  rt::setTraceQuiet(true);
  rt::Runtime r(headless());
  auto stream = std::make_shared<rt::NetStream>(r);
  r.stageVideos()[0]->setViewPort({-171, 0, 1366, 768});
  r.stageVideos()[0]->attachNetStream(stream);
  bool ended = false;
  stream->addStatusListener([&](rt::NetStatusEvent& e) { ended = e.code != rt::NetStream::PLAY_START && e.code != rt::NetStream::BUFFER_FULL; });
  stream->play("videos/dorvas_h.mov");
  for (auto _ : state) {
    if (ended) {
      ended = false;
      stream->play("videos/dorvas_h.mov");
    }
    r.step(1.0 / 25);
  }
}
BENCHMARK(BM_FilmPicture)->Unit(benchmark::kMillisecond);

// A frame that scrolls the page by a few pixels (the page is drawn again).
void BM_PageScrollFrame(benchmark::State& state) {
  rt::setTraceQuiet(true);
  rt::Runtime r(headless());
  rt::StageWebView view(r);
  view.setShown(true);
  view.setViewPort({0, 66, 1024, 702});
  view.loadURL("html/terms.html");
  r.step(1.0 / 60);
  double y = 0;
  for (auto _ : state) {
    y = y + 7 > view.maxScrollY() ? 0 : y + 7;
    view.setScrollY(y);
    r.step(1.0 / 60);
  }
}
BENCHMARK(BM_PageScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
