// The game's process: the runtime, then the game on it (GameProcess: the
// framework with its native display list and the root Vostrelka_iOS).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/GameProcess.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

int main(int argc, char** argv) {
  std::string program = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "vostrelka";
  rt::ParseResult parsed = rt::parseOptions(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(), rt::usage(program).c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(rt::usage(program).c_str(), stdout);
    return 0;
  }
  rt::setTraceQuiet(parsed.options.quiet);
  parsed.options.appName = "vostrelka";
  parsed.options.lockDataDir = true;
  try {
    rt::Runtime runtime(parsed.options);
    int code = 0;
    {
      vostrelka::GameProcess game(runtime);
      code = runtime.run();
    }
    return code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    return 1;
  }
}
