// The game's process: the runtime with its native display list, then the
// root Vostrelka_iOS, which starts the game.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/StateManager.h"
#include "core/Vostrelka.h"
#include "core/Vostrelka_iOS.h"
#include "native/NativeExtensions.h"
#include "platform/display/scene_graph.h"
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
  try {
    rt::Runtime runtime(parsed.options);
    // The native halves of the device's extensions (none on a desktop).
    vostrelka::native::registerDeviceExtensions(runtime);
    int code = 0;
    {
      // The framework object carries the native display list from the start;
      // its stage is set up and started by the StageManager after the splash.
      disp::SceneGraph framework(runtime, runtime.screenWidth(), runtime.screenHeight());
      auto root = std::make_shared<vostrelka::Vostrelka_iOS>(runtime, framework);
      framework.nativeStage()->addChild(root);
      code = runtime.run();
      rt::tracef("[Vostrelka] exit in state ", vostrelka::StateManager::stateName().empty()
                                                  ? std::string("(none)")
                                                  : vostrelka::StateManager::stateName());
      vostrelka::Vostrelka::shutdown();
      root->removeFromParent(true);
    }
    return code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), e.what());
    return 1;
  }
}
