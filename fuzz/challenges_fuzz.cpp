// Fuzzes the reader of the challenge data "challenges-config": any file must
// give an empire list (maybe empty) and answers to every question the scenes
// and the world ask of it, with the saved stars, without undefined
// behaviour; no empire comes after the last or before the first.
#include <algorithm>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "fuzz_support.h"
#include "managers/EmpiresManager.h"
#include "managers/SaveManager.h"

using vostrelka::EmpiresManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vostrelka::Assets::registerBinary(EmpiresManager::DATA_NAME, std::vector<std::uint8_t>(data, data + size));
  EmpiresManager::resetForTests();
  // Saved progress in memory: a few stars so that the lock rules have work.
  vostrelka::SaveManager::close();
  vostrelka::SaveManager::eraseAll();

  const std::vector<std::string> empires = EmpiresManager::empiresList();
  std::vector<std::string> asked = empires;
  if (asked.size() > 16) asked.resize(16);
  for (const char* id : {"china", "egypt", "", "atlantis"}) asked.emplace_back(id);
  for (std::size_t k = 0; k < asked.size(); ++k) {
    const std::string& e = asked[k];
    if (k % 2 == 0) vostrelka::SaveManager::setEmpireStar(e, "kill", 1);
    (void)EmpiresManager::getCoinAssetName(e);
    (void)EmpiresManager::getEmpireStarsNeeded(e);
    (void)EmpiresManager::isEmpireLocked(e);
    (void)EmpiresManager::isNextEmpireLocked(e);
    auto next = EmpiresManager::getNextEmpire(e);
    auto previous = EmpiresManager::getPreviousEmpire(e);
    // Names given once: nothing after the last, nothing before the first.
    if (std::count(empires.begin(), empires.end(), e) == 1) {
      if (e == empires.back() && next) vkfuzz::fail("an empire after the last");
      if (e == empires.front() && previous) vkfuzz::fail("an empire before the first");
    }
    for (const char* challenge : {"champion", "kill", "survive", "nothing"}) {
      for (int star : {-1, 0, 1, 2, 3, 4, 2147483647}) {
        pugi::xml_node c = EmpiresManager::getChallengeConfig(e, challenge, star);
        if (!c) continue;
        // What the game scene and the challenge button read.
        for (const char* a : {"length", "sectionsType", "hideBreakables", "championSpeed", "enemiesToKill",
                              "enemiesTotal", "enemiesRandomSpeedIncrease", "enemiesStandingOdds"}) {
          (void)c.attribute(a).as_double();
          (void)c.attribute(a).as_int();
          (void)c.attribute(a).as_string();
        }
      }
    }
  }
  (void)EmpiresManager::getTotalStars();
  (void)EmpiresManager::getTotalStarsUnlocked();
  (void)EmpiresManager::getTotalDyks();
  (void)EmpiresManager::getTotalDyksUnlocked();
  return 0;
}
