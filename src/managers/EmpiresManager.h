#pragma once
// Reader of the challenge data "challenges-config": empire order, stars to
// unlock each empire, coin image per empire, and the settings of every
// challenge and star; combined with the saved stars into lock states.
//
// The data file is outside input: when it is missing or malformed a trace
// line is written and every answer is its neutral default (no empires, null
// elements, 0 counts, empty names, unlocked).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace vostrelka {

class EmpiresManager {
 public:
  static inline const std::string DATA_NAME = "challenges-config";

  // Loads the challenge data once (retried on later calls while it is not
  // available).
  static void init();
  static bool loaded();

  static const std::vector<std::string>& empiresList();

  // The first `challenge` element with star = `star` inside the `challenge`
  // element of the empire; a null node when there is none. The node stays
  // valid for the life of the process.
  static pugi::xml_node getChallengeConfig(const std::string& empire, const std::string& challenge,
                                           int32_t star);
  // An empty empire means the empire of the current scene's vars.
  static std::string getCoinAssetName(const std::string& empire = "");
  static std::optional<std::string> getNextEmpire(const std::string& empire);
  static std::optional<std::string> getPreviousEmpire(const std::string& empire);
  static int32_t getEmpireStarsNeeded(const std::string& empire);
  static bool isEmpireLocked(const std::string& empire);
  // With extraStars: as it would answer once the empire holds that many more
  // stars (the result dialog asks before it records a new star).
  static bool isNextEmpireLocked(const std::string& empire, int32_t extraStars = 0);
  static int32_t getTotalStars();
  static int32_t getTotalDyks();
  static int32_t getTotalStarsUnlocked();
  static int32_t getTotalDyksUnlocked();

  // The empire of the current scene's vars, used by getCoinAssetName(""); the
  // state machine installs it (empty answer until then).
  static std::function<std::string()> currentSceneEmpire;

  // Test hook: forgets the parsed data so that the next call reads it again.
  static void resetForTests();

 private:
  static pugi::xml_node empireElement(const std::string& empire);
};

}  // namespace vostrelka
