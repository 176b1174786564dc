// Display kit costs: drawing a stage of many images (batched into few
// draw calls), bitmap text layout and touch hit tests.
#include <benchmark/benchmark.h>

#include <memory>

#include "test_support.h"
#include "platform/display/bitmap_font.h"
#include "platform/display/image.h"
#include "platform/display/picture_cache.h"
#include "platform/display/quad.h"
#include "platform/display/scene_graph.h"
#include "platform/display/sprite.h"
#include "platform/display/texture_atlas.h"
#include "platform/runtime/runtime.h"

namespace {

// Builds each scene or font outside the timed loop, so that the loop pays only for drawing, layout
// or hit testing. The two rendering benchmarks hang images on the stage of a started scene graph
// and step the runtime once per iteration, then read draw and picture counts from the graph.
// Layout and hit testing are called directly, without a runtime.
std::unique_ptr<rt::Runtime> makeRuntime() {
  return std::make_unique<rt::Runtime>(vktest::headlessOptions(1024, 768));
}

void BM_RenderImages(benchmark::State& state) {
  auto runtime = makeRuntime();
  disp::SceneGraph graph(*runtime, 1024, 768);
  graph.start();
  auto atlasTexture = disp::Texture::fromColor(256, 256, 0xFFFFFFFF);
  disp::TextureAtlas atlas(atlasTexture);
  // Sixteen cells of 64 x 64 fill the 256 x 256 atlas in rows of four: region 5 lies at (64, 64).
  // All images draw from this one texture, which lets them share draw calls.
  for (int i = 0; i < 16; ++i) atlas.addRegion("r" + std::to_string(i), disp::Rectangle((i % 4) * 64, (i / 4) * 64, 64, 64));
  auto layer = disp::Sprite::create();
  graph.stage()->addChild(layer);
  for (int i = 0; i < state.range(0); ++i) {
    auto img = disp::Image::create(atlas.getTexture("r" + std::to_string(i % 16)));
    img->setPosition((i * 37) % 1000, (i * 53) % 740);
    img->setRotation(i * 0.01);
    img->setAlpha(0.8);
    layer->addChild(img);
  }
  // steady state: the software renderer's turned pictures made
  for (int i = 0; i < 30; ++i) runtime->step(1.0 / 60);
  // Taken after the warm-up, so that picturesMade counts only what the timed frames make.
  const auto made0 = graph.pictures().made();
  for (auto _ : state) runtime->step(1.0 / 60);
  state.counters["drawCalls"] = graph.lastDrawCalls();
  state.counters["pictures"] = graph.pictures().size();
  state.counters["pictureMpx"] = graph.pictures().pixels() / 1e6;
  state.counters["picturesMade"] =
      benchmark::Counter(static_cast<double>(graph.pictures().made() - made0), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderImages)->Arg(100)->Arg(400)->Arg(700)->Arg(1000)->Arg(1300)->Unit(benchmark::kMillisecond);

// A turned picture zooming in while it fades, as the result dialog's banners
// arrive: a new scale every frame, so the software renderer's picture is
// made anew each frame (its visible part, up to the whole 2048x1536 screen
// at the largest scale).
void BM_ZoomingPicture(benchmark::State& state) {
  auto runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions(2048, 1536));
  disp::SceneGraph graph(*runtime, 2048, 1536);
  graph.start();
  auto img = disp::Image::create(disp::Texture::fromColor(840, 220, 0xFFC08040));
  img->alignPivot();
  img->setPosition(1704, 548);
  img->setRotation(-0.5235987755982988);
  graph.stage()->addChild(img);
  int frame = 0;
  for (auto _ : state) {
    // t runs from 0 to 29/30 and starts over every 30 frames, so a run of any length repeats the
    // same zoom: frame 15 gives t 0.5, scale 2.5 and alpha 0.6.
    const double t = (frame++ % 30) / 30.0;
    img->setScale(4 - 3 * t);
    img->setAlpha(0.2 + 0.8 * t);
    runtime->step(1.0 / 60);
  }
  // No frame has run before the loop, so the totals need no starting count taken off.
  state.counters["picturesMade"] =
      benchmark::Counter(static_cast<double>(graph.pictures().made()), benchmark::Counter::kAvgIterations);
  state.counters["tilesMade"] =
      benchmark::Counter(static_cast<double>(graph.pictures().tilesMade()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ZoomingPicture)->Unit(benchmark::kMillisecond);

void BM_TextLayout(benchmark::State& state) {
  std::string fnt = "<font><info face=\"F\" size=\"20\"/><common lineHeight=\"24\"/><chars>";
  for (int c = 32; c < 127; ++c)
    fnt += "<char id=\"" + std::to_string(c) + "\" x=\"0\" y=\"0\" width=\"10\" height=\"18\" xoffset=\"1\" yoffset=\"2\" xadvance=\"12\"/>";
  fnt += "</chars></font>";
  auto font = disp::BitmapFont::create(disp::Texture::empty(256, 256), fnt);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "The quick brown fox jumps over the lazy dog. ";
  disp::TextLayoutOptions o;
  // At the font's own size 29 advances of 12 px fit this width, so the 1800 characters wrap into
  // more than 60 lines; the height has room for 83 lines of 24 px.
  o.width = 350;
  o.height = 2000;
  for (auto _ : state) benchmark::DoNotOptimize(font->layout(text, o).chars.size());
}
BENCHMARK(BM_TextLayout);

void BM_HitTest(benchmark::State& state) {
  auto stage = disp::Stage::create(1024, 768);
  for (int i = 0; i < 500; ++i) {
    auto s = disp::Sprite::create();
    s->setPosition(i % 1000, (i * 7) % 700);
    s->addChild(disp::Quad::create(20, 20));
    stage->addChild(s);
  }
  // The point lies on none of the quads, so no early match shortens the search: only sprites 493
  // to 499 span x 512, and their y starts at 651 or more.
  for (auto _ : state) benchmark::DoNotOptimize(stage->hitTest({512, 384}, true));
}
BENCHMARK(BM_HitTest);

}  // namespace
