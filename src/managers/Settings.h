#pragma once
// Names of the stored settings (SaveManager::getSetting / setSetting).
#include <string>

namespace vostrelka {

class Settings {
 public:
  static inline const std::string DEBUG_UNLOCK_DYKS = "debug.unlock_dyks";
  static inline const std::string DEBUG_UNLOCK_EMPIRES = "debug.unlock_empires";
  static inline const std::string DEBUG_INVINCIBLE = "debug.invincible";
  static inline const std::string UI_INSTRUCTIONS_DISPLAYED = "uiInstructions";
  // Prefix: followed by the empire id ("vo.intro.egypt").
  static inline const std::string VO_EMPIRE_INTRO = "vo.intro.";
  static inline const std::string GAME_INSTRUCTIONS_DISPLAYED = "gameInstructions";
  static inline const std::string SESSION_COUNT = "sessionCount";
  static inline const std::string GAME_RATED = "gameRated";
  static inline const std::string USER_DASHED = "userDashed";
};

}  // namespace vostrelka
