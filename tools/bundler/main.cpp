// vostrelka-bundle STEP --content DIR --out DIR [args...]
// Builds one part of the application bundle from the sources in content/.
#include <cstdio>
#include <cstring>
#include <string>

#include "step.h"

// Command line front of the bundler: it reads the step name and the folders into a Context, then
// runs the registered step whose name matches. Wrong usage, a missing folder or an unknown step
// gives 2, --help gives 0, and otherwise the step's own result is the exit code.
static void usage() {
  std::fprintf(stderr, "usage: vostrelka-bundle STEP --content DIR --out DIR [args...]\nsteps:\n");
  for (const auto& s : bundler::steps()) std::fprintf(stderr, "  %-12s %s\n", s.name.c_str(), s.help.c_str());
}

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    usage();
    return argc < 2 ? 2 : 0;
  }
  std::string name = argv[1];
  bundler::Context ctx;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // The test on i + 1 keeps a trailing option without a value from reading past argv.
    if (a == "--content" && i + 1 < argc) {
      ctx.content = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      ctx.out = argv[++i];
    } else {
      ctx.args.push_back(a);
    }
  }
  if (ctx.content.empty() || ctx.out.empty()) {
    usage();
    return 2;
  }
  for (const auto& s : bundler::steps()) {
    if (s.name == name) return s.run(ctx);
  }
  std::fprintf(stderr, "vostrelka-bundle: unknown step '%s'\n", name.c_str());
  usage();
  return 2;
}
