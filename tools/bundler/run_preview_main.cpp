// vostrelka-run-preview CONTENT BUNDLE OUTDIR
// Poses every armature of the run in every animation and writes one PNG per
// skeleton into OUTDIR, to look at the characters without running the game.
#include <cstdio>

#include "run/run_art.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vostrelka-run-preview CONTENT BUNDLE OUTDIR\n");
    return 2;
  }
  return bundler::run::preview(argv[1], argv[2], argv[3]);
}
