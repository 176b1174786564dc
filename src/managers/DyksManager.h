#pragma once
// Reader of the factoid data "factoids": the did-you-know pages of each
// empire in their unlock order, combined with the saved factoid marks.
//
// A factoid's id later names its voice-over file: a factoid whose id holds
// anything but letters, digits, "_" and "-" keeps its place and its page
// (saved marks are keyed by index), with a trace line; the voice-over player
// refuses such an id.
// A missing or malformed data file gives a trace line and no factoids.
#include <cstdint>
#include <string>

#include <pugixml.hpp>

namespace vostrelka {

class DyksManager {
 public:
  static inline const std::string DATA_NAME = "factoids";

  // Parses the factoid data. Elements handed out earlier stay valid.
  static void init();
  static bool loaded();

  static int32_t getDyksLength(const std::string& empire);
  // The index-th factoid element of the empire; a null node when out of range.
  static pugi::xml_node getDykData(const std::string& empire, int32_t index);
  static bool getDykUnlockedStatus(const std::string& empire, int32_t index);
  static bool getDykReadStatus(const std::string& empire, int32_t index);
  static void setDykAsRead(const std::string& empire, int32_t index);
  static int32_t getDyksUnlocked(const std::string& empire);
  // Unlocks the next factoid in order: its index, or -1 when all are unlocked.
  static int32_t unlockNextDyk(const std::string& empire);
  static uint32_t getRemainingDyks(const std::string& empire);

  // Whether an id may name a file: letters, digits, "_" and "-" only.
  static bool isSafeId(const std::string& id);

  // Test hook: forgets the parsed data.
  static void resetForTests();
};

}  // namespace vostrelka
