#pragma once
// The player's progress and persistent switches, in the store object
// "kelzVostrelka":
//
//   empires.<empire>.coins                 int, coins over all runs
//   empires.<empire>.total                 int, star marks held
//   empires.<empire>.<challenge>.<star>    true per earned star ("1".."3")
//   dyks.<empire>.total                    factoids unlocked (highest index + 1)
//   dyks.<empire>.unlocked.<index>         true per unlocked factoid
//   dyks.<empire>.read.<index>             true per factoid page seen
//   settings.<name>                        flag, number or string
//
// Every writer writes the store through at once, except inside batch(),
// which makes the writes of one step (a finished run) a single write; a
// failed write is traced and the tree in memory stays authoritative (the
// next write tries again).
// The save file is outside input: readers answer their neutral default (0,
// false, null) for anything missing or of the wrong kind (a non-record where
// a record belongs, a non-number or an out-of-range number where a count
// belongs) and never throw; writers replace such branches with fresh records.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/value/value.h"

namespace rt {
class SharedObject;
}

namespace vostrelka {

class SaveManager {
 public:
  static inline const std::string STORE_NAME = "kelzVostrelka";

  // The open store object (null until the first operation).
  static std::shared_ptr<rt::SharedObject> sharedObject;

  // Opens the store object; with `clear`, reopens and erases it and sets the
  // master volume back to 1.
  static void initSO(bool clear = false);
  // Writes the store through; false (with a trace line) when the write failed.
  // Inside batch() it only asks for the batch's write (and answers true).
  static bool flush();
  // Runs `changes` (calls of the writers) with their writes held back, then
  // writes the store once: a kill leaves all of the changes on disk or none.
  // A batch inside a batch writes with the outer one. False (with a trace
  // line) when the write failed; memory holds the changes either way.
  static bool batch(const std::function<void()>& changes);

  static val::Value getSetting(const std::string& name);
  // A null or undefined value removes the key.
  static void setSetting(const std::string& name, const val::Value& value);

  static void increaseEmpireCoins(const std::string& empire, int32_t coins);
  static int32_t getEmpireCoins(const std::string& empire);
  static void setEmpireStar(const std::string& empire, const std::string& challenge, int32_t star);
  static bool getEmpireStar(const std::string& empire, const std::string& challenge, int32_t star);
  static int32_t getEmpireTotalStars(const std::string& empire);

  static int32_t getEmpireDyksUnlocked(const std::string& empire);
  static bool getEmpireDykUnlockedStatus(const std::string& empire, int32_t index);
  static bool getEmpireDykReadStatus(const std::string& empire, int32_t index);
  static void setEmpireDykUnlocked(const std::string& empire, int32_t index);
  static void setEmpireDykRead(const std::string& empire, int32_t index);

  static void eraseAll();
  // Nearly complete progress for the debug menu: every empire complete but
  // the first, which keeps its champion star 1 and its last factoid unearned.
  static void debugWriteAll();

  // Called by initSO(true) to put the master volume back to 1; the sound
  // manager installs it (nothing happens until then).
  static std::function<void()> resetMasterVolume;

  // The game's end: the open store object let go, so that the next
  // operation opens it again from disk, as a new launch would (a game started
  // later in the same process reads and writes its own data folder's save).
  static void close();
};

}  // namespace vostrelka
