/*
 * Keeps the player's progress as one tree of records and reads or writes it by path. The readers
 * and writers first have initSO() open the store, then walk down from root(): readers go through
 * member(), which answers undefined at a gap, while writers go through ensureRecord(), which fills
 * the gap, and finish with flush(). When the store can't be opened, the same walk lands in a tree
 * held by this process. flush() and batch() share two variables, so a writer runs the same way
 * inside a batch and outside one.
 */
#include "managers/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "managers/DyksManager.h"
#include "managers/EmpiresManager.h"
#include "managers/Settings.h"
#include "platform/runtime/shared_object.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

std::shared_ptr<rt::SharedObject> SaveManager::sharedObject;
std::function<void()> SaveManager::resetMasterVolume;

namespace {

using val::Value;

// Open batches, and whether a write was asked for inside them.
int batchDepth = 0;
bool batchWrite = false;

// The tree in memory when the store could not be opened at all.
Value& fallbackRoot() {
  static Value root = Value::object();
  return root;
}

// Returned by value, yet writers change the stored tree through it: copies of a record share its
// members, and ensureRecord() relies on that too. A store whose top is not a record gets an empty
// one first, so callers can use get and set on the result without a check.
Value root() {
  if (SaveManager::sharedObject) {
    Value& data = SaveManager::sharedObject->data();
    if (!data.isObject()) data = Value::object();
    return data;
  }
  return fallbackRoot();
}

// A member of a record; undefined when `parent` is not a record.
Value member(const Value& parent, const std::string& key) {
  if (!parent.isObject()) return Value();
  return parent.get(key);
}

// The record under `key`, made (or remade, when the file held something
// else there) on the way down.
Value ensureRecord(Value parent, const std::string& key, const char* path) {
  Value v = parent.get(key);
  if (v.isObject()) return v;
  // Values that read as false, such as a missing one, are replaced silently; one that reads as
  // true may have been real data, so its loss is traced.
  if (v.toBoolean())
    rt::tracef("[SaveManager] replacing ", path, " \"", key, "\": a ", val::kindName(v.kind()),
               " where a record belongs");
  v = Value::object();
  parent.set(key, v);
  return v;
}

// A stored count: a number that is a signed 32-bit integer once its fraction
// is dropped. Anything else (text, records, NaN, huge values) reads as missing.
int32_t readInt(const Value& v, const char* what, bool allowNegative) {
  if (v.isNullish()) return 0;
  double d;
  if (v.isInt()) {
    d = v.asInt();
  } else if (v.isDouble()) {
    d = std::trunc(v.asDouble());
  } else {
    if (v.toBoolean())
      rt::tracef("[SaveManager] ignoring ", what, ": a ", val::kindName(v.kind()), " where a number belongs");
    return 0;
  }
  // A negated in-range test, so that NaN, which fails both comparisons, is rejected too. The
  // fraction is already gone here: 2147483647.9 has become 2147483647 and passes, while 2147483648
  // does not.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()) ||
      (!allowNegative && d < 0)) {
    rt::tracef("[SaveManager] ignoring ", what, ": ", val::numberToString(v.asDouble()), " is out of range");
    return 0;
  }
  return static_cast<int32_t>(d);
}

// A stored mark: set when its value is truthy; a record there counts as
// missing.
bool readMark(const Value& v) {
  if (v.isObject() || v.isArray() || v.isBytes()) return false;
  return v.toBoolean();
}

Value empireRecord(const std::string& empire) { return member(member(root(), "empires"), empire); }
Value dykRecord(const std::string& empire) { return member(member(root(), "dyks"), empire); }

}  // namespace

// Returns at once when the store is open, so operations can call it first every time. After a
// failed open sharedObject stays null and the next operation tries again. With clear, the tree
// that root() would hand out is the one emptied, and the volume hook runs with or without a store.
void SaveManager::initSO(bool clear) {
  if (sharedObject && !clear) return;
  try {
    sharedObject = rt::SharedObject::getLocal(STORE_NAME);
  } catch (const std::exception& e) {
    rt::tracef("[SaveManager] cannot open the saved progress: ", e.what());
    sharedObject = nullptr;
  }
  if (!sharedObject) rt::trace("[SaveManager] no store object; progress is kept in memory only");
  if (clear) {
    if (sharedObject) {
      sharedObject->clear();
    } else {
      fallbackRoot() = Value::object();
    }
    if (resetMasterVolume) resetMasterVolume();
  }
}

bool SaveManager::flush() {
  // Tested before the store, so inside a batch the answer is true even when there is no store; the
  // outermost batch() returns the real result.
  if (batchDepth > 0) {
    batchWrite = true;
    return true;
  }
  if (!sharedObject) return false;
  bool ok = false;
  try {
    ok = sharedObject->flush();
  } catch (const std::exception& e) {
    rt::tracef("[SaveManager] write failed: ", e.what());
    ok = false;
  }
  if (!ok) rt::trace("[SaveManager] could not write the saved progress; it stays in memory until the next write");
  return ok;
}

bool SaveManager::batch(const std::function<void()>& changes) {
  struct Depth {
    Depth() { ++batchDepth; }
    ~Depth() { --batchDepth; }
  };
  {
    // The destructor lowers the depth even when changes() throws. The block must end before the
    // test below, so that the outermost batch calls flush() at depth 0 and really writes. Of two
    // nested batches, the inner one leaves at depth 1 and returns true, with its request still
    // held in batchWrite.
    Depth inside;
    changes();
  }
  if (batchDepth > 0 || !batchWrite) return true;
  batchWrite = false;
  return flush();
}

Value SaveManager::getSetting(const std::string& name) {
  initSO(false);
  Value v = member(member(root(), "settings"), name);
  // Undefined and null both become null, so callers have one case for a setting that is not
  // stored.
  if (v.isNullish()) return Value::null();
  return v;
}

void SaveManager::setSetting(const std::string& name, const Value& value) {
  initSO(false);
  Value settings = ensureRecord(root(), "settings", "");
  if (value.isNullish()) {
    settings.remove(name);
  } else {
    settings.set(name, value);
  }
  flush();
}

void SaveManager::increaseEmpireCoins(const std::string& empire, int32_t coins) {
  initSO(false);
  Value rec = ensureRecord(ensureRecord(root(), "empires", ""), empire, "empires");
  // Added in 64 bits because a 32-bit sum could overflow: 2147483000 + 1000 gives 2147484000,
  // which is stored as 2147483647. Negative coins lower the count, and it may fall below 0.
  const int64_t sum = static_cast<int64_t>(readInt(rec.get("coins"), "coins", true)) + coins;
  const int64_t clamped = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
  rec.set("coins", Value(static_cast<int32_t>(clamped)));
  flush();
}

int32_t SaveManager::getEmpireCoins(const std::string& empire) {
  initSO(false);
  return readInt(member(empireRecord(empire), "coins"), "coins", true);
}

void SaveManager::setEmpireStar(const std::string& empire, const std::string& challenge, int32_t star) {
  initSO(false);
  Value rec = ensureRecord(ensureRecord(root(), "empires", ""), empire, "empires");
  Value ch = ensureRecord(rec, challenge, "challenge");
  ch.set(std::to_string(star), Value(true));
  // Counted afresh from the marks instead of raised by one, so earning a star again changes
  // nothing and a wrong stored total is corrected. With champion 1, kill 1 and kill 2 held,
  // setting kill 2 again still gives 3.
  int64_t total = 0;
  if (const auto* entries = rec.entries()) {
    for (const auto& [key, v] : *entries) {
      if (!v.isObject()) continue;  // coins and total add nothing
      // Each key of a challenge record is a star mark; one whose value does
      // not read as set (a damaged file) is not counted.
      if (const auto* marks = v.entries())
        for (const auto& [star, mark] : *marks) total += readMark(mark) ? 1 : 0;
    }
  }
  rec.set("total", Value(static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()))));
  flush();
}

bool SaveManager::getEmpireStar(const std::string& empire, const std::string& challenge, int32_t star) {
  initSO(false);
  return readMark(member(member(empireRecord(empire), challenge), std::to_string(star)));
}

int32_t SaveManager::getEmpireTotalStars(const std::string& empire) {
  initSO(false);
  return readInt(member(empireRecord(empire), "total"), "total stars", false);
}

int32_t SaveManager::getEmpireDyksUnlocked(const std::string& empire) {
  initSO(false);
  return readInt(member(dykRecord(empire), "total"), "factoid total", false);
}

bool SaveManager::getEmpireDykUnlockedStatus(const std::string& empire, int32_t index) {
  initSO(false);
  return readMark(member(member(dykRecord(empire), "unlocked"), std::to_string(index)));
}

bool SaveManager::getEmpireDykReadStatus(const std::string& empire, int32_t index) {
  initSO(false);
  return readMark(member(member(dykRecord(empire), "read"), std::to_string(index)));
}

void SaveManager::setEmpireDykUnlocked(const std::string& empire, int32_t index) {
  initSO(false);
  Value rec = ensureRecord(ensureRecord(root(), "dyks", ""), empire, "dyks");
  ensureRecord(rec, "unlocked", "factoids").set(std::to_string(index), Value(true));
  // The highest index decides, not the number of marks: with a total of 3, index 4 makes it 5, and
  // index 1 after that leaves it at 5. Adding 1 as a double keeps the largest int32 index from
  // overflowing.
  const double total = std::max<double>(getEmpireDyksUnlocked(empire), static_cast<double>(index) + 1);
  rec.set("total", Value(total));
  flush();
}

// Leaves the unlocked marks and the total as they are; reading and unlocking are stored
// independently.
void SaveManager::setEmpireDykRead(const std::string& empire, int32_t index) {
  initSO(false);
  Value rec = ensureRecord(ensureRecord(root(), "dyks", ""), empire, "dyks");
  ensureRecord(rec, "read", "factoids").set(std::to_string(index), Value(true));
  flush();
}

void SaveManager::eraseAll() { initSO(true); }

void SaveManager::debugWriteAll() {
  EmpiresManager::init();
  const std::vector<std::string> empires = EmpiresManager::empiresList();
  static const char* const kStars[][2] = {{"champion", "2"}, {"champion", "3"}, {"kill", "1"},
                                          {"kill", "2"},     {"kill", "3"},     {"survive", "1"},
                                          {"survive", "2"},  {"survive", "3"}};
  batch([&] {
    for (std::size_t k = 0; k < empires.size(); ++k) {
      const std::string& empire = empires[k];
      // kStars holds the other eight stars, so the first empire is given 8 and the later ones 9.
      if (k > 0) setEmpireStar(empire, "champion", 1);
      for (const auto& s : kStars) setEmpireStar(empire, s[0], s[1][0] - '0');
      // One factoid is held back for the first empire. If it had none, n would be -1 and the loop
      // below would not run.
      const int n = DyksManager::getDyksLength(empire) - (k == 0 ? 1 : 0);
      for (int i = 0; i < n; ++i) DyksManager::unlockNextDyk(empire);
      setSetting(Settings::GAME_INSTRUCTIONS_DISPLAYED, Value(true));
      setSetting(Settings::UI_INSTRUCTIONS_DISPLAYED, Value(true));
    }
  });
}

// Does not write: the writers have already called flush() themselves.
void SaveManager::close() { sharedObject.reset(); }

}  // namespace vostrelka
