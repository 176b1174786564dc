// Step "video": the start-up film, videos/dorvas_h.mov: the game's title card
// over a dusk sky, animated for a few seconds (the five empires' landmarks
// rise, the title springs in, the hero runs across, then a fade to black).
// 16:9, so that it fills the splash's 16:9 viewport without distortion.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "art/draw.h"
#include "step.h"
#include "video_encode.h"

namespace {

constexpr int kWidth = 960, kHeight = 540, kFps = 25;
constexpr double kSeconds = 3.2;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Progress of an animation running from `start` for `length` seconds.
double phase(double t, double start, double length) { return clamp01((t - start) / length); }
double easeOut(double p) { return 1 - (1 - p) * (1 - p) * (1 - p); }
// Overshoots a little, then settles (a spring-in).
double easeOutBack(double p) {
  const double c = 1.7;
  return 1 + (c + 1) * std::pow(p - 1, 3) + c * std::pow(p - 1, 2);
}

// Draws `layers` (art recipe layers) with the given opacity.
void layersWithAlpha(cairo_t* cr, const nlohmann::json& layers, double alpha, const bundler::Palette& palette) {
  if (alpha <= 0) return;
  std::string error;
  cairo_push_group(cr);
  bundler::drawLayers(cr, layers, kWidth, kHeight, palette, error);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

void drawTitleCard(cairo_t* cr, int index) {
  using nlohmann::json;
  const bundler::Palette palette("ui");
  const double t = static_cast<double>(index) / kFps;
  const double W = kWidth, H = kHeight;

  // Sky and a rising sun.
  std::string error;
  bundler::drawLayers(cr, json::array({{{"op", "gradient"}, {"top", "#23306b"}, {"bottom", "#f29a4a"}}}), W, H,
                      palette, error);
  double sunY = H * (0.78 - 0.28 * easeOut(phase(t, 0, 2.0)));
  cairo_arc(cr, W * 0.5, sunY, H * 0.2, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1.0, 0.92, 0.55, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, W * 0.5, sunY, H * 0.13, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1.0, 0.86, 0.4);
  cairo_fill(cr);

  // The empires' landmarks rise one after the other, inside the middle 4:3
  // of the picture (what a 4:3 screen shows of it).
  const char* kinds[] = {"pyramid", "colosseum", "stepped_pyramid", "pagoda", "temple"};
  const double safeW = H * 4 / 3, safeX = (W - safeW) / 2;
  for (int i = 0; i < 5; ++i) {
    double rise = easeOut(phase(t, 0.1 + 0.12 * i, 0.6));
    double bw = safeW / 5, bh = H * 0.3;
    double x = safeX + i * bw, y = H - bh * 0.92 * rise - H * 0.08 + (1 - rise) * H * 0.1;
    bundler::drawLayers(
        cr, json::array({{{"op", "silhouette"}, {"kind", kinds[i]}, {"color", "#2a1f3d"}, {"box", {x, y, bw, bh}}}}),
        W, H, palette, error);
  }
  // The ground.
  cairo_rectangle(cr, 0, H * 0.9, W, H * 0.1);
  cairo_set_source_rgb(cr, 0.16, 0.12, 0.24);
  cairo_fill(cr);

  // The hero runs across the ground.
  double run = phase(t, 0.8, 2.0);
  if (run > 0 && run < 1) {
    double hx = -60 + run * (W + 120);
    double bob = std::abs(std::sin(t * 14)) * 8;
    bundler::drawLayers(cr,
                        json::array({{{"op", "icon"},
                                      {"icon", "runner"},
                                      {"color", "gold"},
                                      {"box", {hx - 45, H * 0.9 - 94 - bob, 90, 90}}}}),
                        W, H, palette, error);
  }

  // The title springs in, the line under it fades in.
  double title = phase(t, 0.45, 0.7);
  if (title > 0) {
    double s = std::max(0.01, easeOutBack(title));
    cairo_save(cr);
    cairo_translate(cr, W / 2, H * 0.3);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -W / 2, -H * 0.3);
    layersWithAlpha(cr,
                    json::array({{{"op", "text"},
                                  {"text", "Vostrelka"},
                                  {"color", "gold"},
                                  {"outline", "#3a1d00"},
                                  {"size", 100},
                                  {"face", "display"},
                                  {"box", {0, H * 0.3 - 80, W, 160}}}}),
                    clamp01(title * 3), palette);
    cairo_restore(cr);
  }
  layersWithAlpha(cr,
                  json::array({{{"op", "text"},
                                {"text", "Run through five empires!"},
                                {"color", "white"},
                                {"outline", "#2a1f3d"},
                                {"size", 34},
                                {"face", "heavy"},
                                {"box", {0, H * 0.3 + 70, W, 60}}}}),
                  phase(t, 1.3, 0.5), palette);

  // Fade to black at the end: the game's first screen follows on black.
  double fade = phase(t, kSeconds - 0.4, 0.4);
  if (fade > 0) {
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_set_source_rgba(cr, 0, 0, 0, fade);
    cairo_fill(cr);
  }
}

}  // namespace

BUNDLE_STEP(videoStep, "video", "draw and encode the start-up film (-> videos/dorvas_h.mov)") {
  bundler::VideoSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.fps = kFps;
  spec.frames = static_cast<int>(std::lround(kSeconds * kFps));
  std::string error;
  auto bytes = bundler::encodeVideo(spec, drawTitleCard, error);
  if (bytes.empty()) {
    std::fprintf(stderr, "video: videos/dorvas_h.mov: %s\n", error.c_str());
    return 1;
  }
  return bundler::writeFileIfChanged(ctx.out / "videos" / "dorvas_h.mov", bytes) ? 0 : 1;
}
