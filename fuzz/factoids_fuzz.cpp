// Fuzzes the reader of the factoid data "factoids": any file must give
// factoid lists (maybe empty) whose elements stay in range and unlock in
// order with the saved marks, without undefined behaviour.
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "fuzz_support.h"
#include "managers/DyksManager.h"
#include "managers/SaveManager.h"
#include "managers/VOControl.h"

using vostrelka::DyksManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vostrelka::Assets::registerBinary(DyksManager::DATA_NAME, std::vector<std::uint8_t>(data, data + size));
  DyksManager::resetForTests();
  vostrelka::SaveManager::close();
  vostrelka::SaveManager::eraseAll();

  for (const char* e : {"china", "egypt", "india", "maya", "rome", ""}) {
    const int32_t n = DyksManager::getDyksLength(e);
    if (n < 0) vkfuzz::fail("a negative factoid count");
    for (int32_t i = 0; i < n && i < 64; ++i) {
      pugi::xml_node f = DyksManager::getDykData(e, i);
      if (!f) vkfuzz::fail("no element inside the count");
      // What the factoid list and dialog read; only a safe id names a voice-over.
      (void)f.attribute("type").as_string();
      (void)f.text().get();
      const std::string id = f.attribute("id").as_string();
      if (vostrelka::VOControl::validId("factoid_" + id) && !DyksManager::isSafeId(id))
        vkfuzz::fail("an unsafe id passes as a voice-over id");
    }
    if (DyksManager::getDykData(e, n)) vkfuzz::fail("an element past the count");
    if (DyksManager::getDykData(e, -1)) vkfuzz::fail("an element before the first");
    const int32_t unlocks = n < 8 ? n : 8;
    for (int32_t i = 0; i < unlocks; ++i)
      if (DyksManager::unlockNextDyk(e) != i) vkfuzz::fail("factoids unlock out of order");
    if (n <= 8 && DyksManager::unlockNextDyk(e) != -1) vkfuzz::fail("an unlock past the last factoid");
    DyksManager::setDykAsRead(e, 0);
    (void)DyksManager::getDykReadStatus(e, 0);
    (void)DyksManager::getDykUnlockedStatus(e, n);
    (void)DyksManager::getRemainingDyks(e);
  }
  return 0;
}
