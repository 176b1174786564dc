// Fuzzes the store links "apps.xml": the cross-promotion dialog's address
// and the rate-the-game page are read from any file for every store, and
// only an http or https address without control characters is ever handed
// to the browser.
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "core/Config.h"
#include "fuzz_runtime.h"
#include "fuzz_support.h"
#include "managers/SaveManager.h"
#include "ui/modal/CrossPromo.h"
#include "utils/RateMeAlert.h"

using vostrelka::Config;

namespace {
std::vector<std::vector<std::string>>* opened = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  opened = new std::vector<std::vector<std::string>>;
  vkfuzz::ScratchRuntime::get("apps-fuzz").runtime().setUrlLauncher([](const std::vector<std::string>& argv) {
    opened->push_back(argv);
    return true;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& world = vkfuzz::ScratchRuntime::get("apps-fuzz");
  vostrelka::Assets::registerBinary("apps", std::vector<std::uint8_t>(data, data + size));
  vostrelka::SaveManager::close();
  vostrelka::SaveManager::eraseAll();
  const std::string store = Config::store;
  for (const std::string* s : {&Config::STORE_APPLE, &Config::STORE_GOOGLE, &Config::STORE_AMAZON}) {
    Config::store = *s;
    (void)vostrelka::CrossPromo::readStoreLink(std::span<const std::uint8_t>(data, size), *s);
    opened->clear();
    vostrelka::QVAlertEvent rate(vostrelka::QVAlertEvent::ALERT_BUTTON_CLICKED);
    rate.buttonIndex = 1;
    vostrelka::RateMeAlert::onAlertButtonClicked(rate);
    world.runtime().step(1.0 / 60);
    for (const auto& argv : *opened)
      if (argv.size() != 2 || !vostrelka::RateMeAlert::isWebAddress(argv[1]))
        vkfuzz::fail("the browser was handed something other than a web address");
  }
  Config::store = store;
  return 0;
}
