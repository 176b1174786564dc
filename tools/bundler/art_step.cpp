// The `art` step: texture atlases and bitmap fonts.
#include <cstdio>

#include "art/atlas.h"
#include "step.h"

BUNDLE_STEP(runArt, "art", "draw the texture atlases and bitmap fonts (content/art, content/fonts)") {
  int problems = bundler::buildArt(ctx.content, ctx.out);
  if (problems) std::fprintf(stderr, "bundle art: %d problem(s)\n", problems);
  return problems ? 1 : 0;
}
