/*
 * Parses the factoid file into one list of XML nodes per empire and answers queries by empire and
 * index. Queries about the data load it on first need through ensureLoaded, while unlocked and
 * read marks are kept by SaveManager under the same indexes. The order of factoids in the file is
 * therefore part of the saved state. Nodes are handles into a parsed document, so documents are
 * kept even after a newer parse replaces them.
 */
#include "managers/DyksManager.h"

#include <map>
#include <memory>
#include <vector>

#include "assets/Assets.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/runtime/trace.h"

namespace vostrelka {

namespace {

struct State {
  std::shared_ptr<pugi::xml_document> dyksDictionary;  // null until loaded
  Assets::ByteArray bytes;                             // what dyksDictionary was parsed from
  // The nodes own nothing: they are usable only while the document they came from lives, here in
  // dyksDictionary or in retired.
  std::map<std::string, std::vector<pugi::xml_node>, std::less<>> factoids;
  // Documents replaced by a later parse, kept so that their elements stay
  // valid for whoever still holds them.
  std::vector<std::shared_ptr<pugi::xml_document>> retired;
  // Data that last failed to parse. Each query calls init while nothing is loaded, and this stops
  // it from parsing and tracing the same failure every time.
  Assets::ByteArray failedBytes;
  bool reportedMissing = false;
};

State& state() {
  static State s;
  return s;
}

// The id as a trace line may show it.
std::string printable(const std::string& s) {
  // Bytes outside printable ASCII become \x and two hex digits, so a newline (0x0A) shows as \x0a
  // and cannot break the trace line.
  std::string out;
  // Unsigned, because a negative char would give a negative index into hex.
  for (unsigned char ch : s) {
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
    } else {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

// Loads only when there is no document yet; data that changed later is picked up by a direct call
// to init.
void ensureLoaded() {
  if (!state().dyksDictionary) DyksManager::init();
}

// Null for an unknown empire. The pointer goes into the map, which a new parse clears, so it is
// used at once and not kept.
const std::vector<pugi::xml_node>* factoidsOf(const std::string& empire) {
  ensureLoaded();
  auto it = state().factoids.find(empire);
  return it == state().factoids.end() ? nullptr : &it->second;
}

}  // namespace

// Works byte by byte, so any non-ASCII letter fails on its UTF-8 bytes. An empty id has no byte to
// fail and passes.
bool DyksManager::isSafeId(const std::string& id) {
  for (unsigned char ch : id) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                    ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

void DyksManager::init() {
  State& s = state();
  Assets::ByteArray bytes = Assets::getBinary(DATA_NAME);
  if (!bytes) {
    if (!s.reportedMissing) rt::tracef("[DyksManager] factoid data \"", DATA_NAME, "\" is not loaded; no factoids");
    s.reportedMissing = true;
    return;
  }
  if (bytes == s.bytes && s.dyksDictionary) return;  // the same data: the parse would give the same
  if (bytes == s.failedBytes) return;
  auto doc = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result result = doc->load_buffer(bytes->data(), bytes->size());
  if (!result || !doc->document_element()) {
    rt::tracef("[DyksManager] factoid data \"", DATA_NAME, "\" is malformed (",
               result ? "no root element" : result.description(), " at byte ", result.offset, "); no factoids");
    s.failedBytes = bytes;
    return;
  }
  // Must come before the assignment below, which would otherwise free the old document under nodes
  // already handed out.
  if (s.dyksDictionary) s.retired.push_back(s.dyksDictionary);
  s.dyksDictionary = doc;
  s.bytes = bytes;
  s.factoids.clear();
  for (pugi::xml_node e : doc->document_element().children("empire")) {
    const std::string name = e.attribute("name").value();
    // An empire without factoids still gets an empty list, and two elements with the same name
    // append to one list in file order.
    auto& list = s.factoids[name];
    for (pugi::xml_node f : e.children("factoid")) {
      const std::string id = f.attribute("id").value();
      // The factoid keeps its place whatever its id: saved marks are keyed by
      // index, so leaving it out would move every later factoid's marks.
      if (!isSafeId(id))
        rt::tracef("[DyksManager] factoid ", list.size(), " of ", printable(name), " has the unsafe id \"",
                   printable(id), "\" (letters, digits, \"_\" and \"-\" only): its page shows, its voice-over is refused");
      list.push_back(f);
    }
  }
}

bool DyksManager::loaded() { return state().dyksDictionary != nullptr; }

int32_t DyksManager::getDyksLength(const std::string& empire) {
  const auto* list = factoidsOf(empire);
  return list ? static_cast<int32_t>(list->size()) : 0;
}

pugi::xml_node DyksManager::getDykData(const std::string& empire, int32_t index) {
  const auto* list = factoidsOf(empire);
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return {};
  return (*list)[static_cast<std::size_t>(index)];
}

bool DyksManager::getDykUnlockedStatus(const std::string& empire, int32_t index) {
  // The debug setting shows every index as unlocked without changing the saved marks, so the
  // counts below stay as saved.
  return SaveManager::getEmpireDykUnlockedStatus(empire, index) ||
         SaveManager::getSetting(Settings::DEBUG_UNLOCK_DYKS).toBoolean();
}

bool DyksManager::getDykReadStatus(const std::string& empire, int32_t index) {
  return SaveManager::getEmpireDykReadStatus(empire, index);
}

void DyksManager::setDykAsRead(const std::string& empire, int32_t index) {
  SaveManager::setEmpireDykRead(empire, index);
}

int32_t DyksManager::getDyksUnlocked(const std::string& empire) { return SaveManager::getEmpireDyksUnlocked(empire); }

int32_t DyksManager::unlockNextDyk(const std::string& empire) {
  // The number unlocked doubles as the index of the next one: with 3 of 5 unlocked, index 3 is
  // marked and returned; with 5 of 5 the answer is -1. This relies on marks being set in order
  // from 0.
  const int32_t n = SaveManager::getEmpireDyksUnlocked(empire);
  if (n < getDyksLength(empire)) {
    SaveManager::setEmpireDykUnlocked(empire, n);
    return n;
  }
  return -1;
}

uint32_t DyksManager::getRemainingDyks(const std::string& empire) {
  // The save may count more than the data holds: 5 factoids with 7 unlocked give -2, which is
  // returned as 0 and not as a huge unsigned number.
  const int64_t left = static_cast<int64_t>(getDyksLength(empire)) - getDyksUnlocked(empire);
  return left > 0 ? static_cast<uint32_t>(left) : 0u;
}

// Frees the retired documents as well, so nodes handed out before this call must not be used after
// it.
void DyksManager::resetForTests() { state() = State{}; }

}  // namespace vostrelka
