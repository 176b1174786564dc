#pragma once
// The pictures and skeletons of a run: the element and backdrop atlases of
// each empire (drawn from content/run/names.json) and the characters'
// armatures, all drawn with Cairo.
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"
#include "step.h"

namespace bundler::run {

// One picture of an atlas: its name, the drawer's kind and its 1x size.
// `colour` is a "#rrggbb" for the kinds that take one (vases); `frame` and
// `frames` number the pictures of a frame sequence.
struct Picture {
  std::string name;
  std::string kind;
  int width = 0, height = 0;
  std::string colour;
  int frame = 0, frames = 1;
};

// Draws one picture of `empire` in a width x height box at the origin.
// False (with a reason) for an unknown kind.
bool drawPicture(cairo_t* cr, const Picture& p, const std::string& empire, std::string& error);

// Kinds whose pictures are mostly transparent at the top (backdrops): the
// atlas stores only their visible part, with a frame of the full size.
bool trimmedKind(const std::string& kind);

// A character's pictures (names without the skeleton's prefix) with their
// drawers.
struct FigurePicture {
  std::string name;
  int width = 0, height = 0;
  std::function<void(cairo_t*)> draw;
};

// role: "hero", "enemy", "champion" or "dragon".
std::vector<FigurePicture> figurePictures(const std::string& empire, const std::string& role);

// The skeleton data of one character (armature `name` first, then its child
// armatures).
skel::SkeletonData figureSkeleton(const std::string& name, const std::string& empire, const std::string& role);

// The `run-<empire>` step: the empire's atlases and skeletons into ctx.out,
// then the checks; 0 when all is well, else 1 (problems go to stderr).
int buildEmpire(const Context& ctx, const std::string& empire);

// The developer preview: every armature of the table, read back from the
// built bundle, posed in every animation (six moments each, keys joined
// linearly), one PNG per skeleton into `dir`. Returns 0 when all were drawn.
int preview(const std::filesystem::path& content, const std::filesystem::path& bundle,
            const std::filesystem::path& dir);

}  // namespace bundler::run
