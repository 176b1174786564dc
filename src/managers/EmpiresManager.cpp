/*
 * Parses the challenge file once and answers questions about empire order, challenge settings and
 * locks from it. Queries call init first, directly or through empiresList and empireElement, so
 * callers need no set-up step. File order is the unlock order: stars saved for one empire are
 * compared with the need of the one after it. Totals run over the same list, taking saved counts
 * from SaveManager and factoid counts from DyksManager.
 */
#include "managers/EmpiresManager.h"

#include <algorithm>

#include "assets/Assets.h"
#include "managers/DyksManager.h"
#include "managers/SaveManager.h"
#include "managers/Settings.h"
#include "platform/runtime/trace.h"
#include "platform/value/value.h"

namespace vostrelka {

// Holds no function until one is installed, and calling it then would throw, so getCoinAssetName
// tests it first.
std::function<std::string()> EmpiresManager::currentSceneEmpire;

namespace {

struct State {
  // Also the sign that loading succeeded: once set, init returns at once and the document is not
  // replaced, which keeps handed-out nodes valid.
  std::shared_ptr<pugi::xml_document> challenges;  // null until loaded
  std::vector<std::string> empireList;
  // The bytes that last failed to load, so a broken file is reported once.
  Assets::ByteArray failedBytes;
  bool reportedMissing = false;
};

State& state() {
  static State s;
  return s;
}

// Needs no null test: pugixml gives empty text for a missing attribute and even for a null node,
// as when the empire is unknown.
int32_t attributeInt(const pugi::xml_node& node, const char* name) {
  return val::doubleToInt32(val::stringToNumber(node.attribute(name).value()));
}

bool settingSet(const std::string& name) { return SaveManager::getSetting(name).toBoolean(); }

}  // namespace

void EmpiresManager::init() {
  State& s = state();
  if (s.challenges) return;
  Assets::ByteArray bytes = Assets::getBinary(DATA_NAME);
  if (!bytes) {
    if (!s.reportedMissing)
      rt::tracef("[EmpiresManager] challenge data \"", DATA_NAME, "\" is not loaded; no empires");
    s.reportedMissing = true;
    return;
  }
  // The same broken bytes are not parsed again, though init runs on nearly every query; different
  // bytes get a new try.
  if (bytes == s.failedBytes) return;
  auto doc = std::make_shared<pugi::xml_document>();
  pugi::xml_parse_result result = doc->load_buffer(bytes->data(), bytes->size());
  if (!result || !doc->document_element()) {
    rt::tracef("[EmpiresManager] challenge data \"", DATA_NAME, "\" is malformed (",
               result ? "no root element" : result.description(), " at byte ", result.offset,
               "); no empires");
    s.failedBytes = bytes;
    return;
  }
  s.challenges = doc;
  s.empireList.clear();
  for (pugi::xml_node e : doc->document_element().children("empire"))
    s.empireList.emplace_back(e.attribute("name").value());
}

bool EmpiresManager::loaded() { return state().challenges != nullptr; }

const std::vector<std::string>& EmpiresManager::empiresList() {
  init();
  return state().empireList;
}

pugi::xml_node EmpiresManager::empireElement(const std::string& empire) {
  init();
  if (!state().challenges) return {};
  // The first element with the name wins if the file repeats it.
  for (pugi::xml_node e : state().challenges->document_element().children("empire"))
    if (empire == e.attribute("name").value()) return e;
  return {};
}

pugi::xml_node EmpiresManager::getChallengeConfig(const std::string& empire, const std::string& challenge,
                                                  int32_t star) {
  init();
  // Without a challenge name there is no element name to search for, so the answer is a null node.
  if (!state().challenges || challenge.empty()) return {};
  for (pugi::xml_node e : state().challenges->document_element().children("empire")) {
    if (empire != e.attribute("name").value()) continue;
    // Looks through each group of that name, and through later empire elements of the same name if
    // the first has no match. The star is compared as a double and not cut to an integer, so a
    // star of 2.5 in the file does not match 2.
    for (pugi::xml_node group : e.children(challenge.c_str()))
      for (pugi::xml_node c : group.children("challenge"))
        if (val::stringToNumber(c.attribute("star").value()) == static_cast<double>(star)) return c;
  }
  return {};
}

std::string EmpiresManager::getCoinAssetName(const std::string& empire) {
  init();
  std::string id = empire;
  if (id.empty() && currentSceneEmpire) id = currentSceneEmpire();
  return empireElement(id).attribute("coinAsset").value();
}

std::optional<std::string> EmpiresManager::getNextEmpire(const std::string& empire) {
  const auto& list = empiresList();
  auto it = std::find(list.begin(), list.end(), empire);
  // The order of the tests matters: it + 1 may be formed only once it is known not to be the end.
  // An unknown empire and the last one both have no next.
  if (it == list.end() || it + 1 == list.end()) return std::nullopt;
  return *(it + 1);
}

std::optional<std::string> EmpiresManager::getPreviousEmpire(const std::string& empire) {
  const auto& list = empiresList();
  auto it = std::find(list.begin(), list.end(), empire);
  if (it == list.end() || it == list.begin()) return std::nullopt;
  return *(it - 1);
}

int32_t EmpiresManager::getEmpireStarsNeeded(const std::string& empire) {
  return attributeInt(empireElement(empire), "starsToUnlock");
}

// An empire opens with the stars of the one before it, not with the total. If it needs 6 and the
// previous empire holds 5 it is locked, and with 6 it is open.
bool EmpiresManager::isEmpireLocked(const std::string& empire) {
  const auto& list = empiresList();
  // The first empire is open whatever its starsToUnlock says, as there is no earlier one to earn
  // stars in.
  if (!list.empty() && list.front() == empire) return false;
  const auto previous = getPreviousEmpire(empire);
  const int32_t held = previous ? SaveManager::getEmpireTotalStars(*previous) : 0;
  // The setting is read only when the stars fall short, and it then opens the empire.
  if (held < getEmpireStarsNeeded(empire)) return !settingSet(Settings::DEBUG_UNLOCK_EMPIRES);
  return false;
}

bool EmpiresManager::isNextEmpireLocked(const std::string& empire, int32_t extraStars) {
  const auto& list = empiresList();
  // With nothing after it, the last empire answers true before stars or the debug setting are
  // looked at.
  if (!list.empty() && list.back() == empire) return true;
  const auto next = getNextEmpire(empire);
  const int32_t needed = next ? getEmpireStarsNeeded(*next) : 0;
  // Summed in 64 bits so that a large saved count plus extraStars cannot overflow. With 7 held and
  // 8 needed, extraStars of 1 gives 8 and the next empire is open.
  if (static_cast<int64_t>(SaveManager::getEmpireTotalStars(empire)) + extraStars >= needed) return false;
  return !settingSet(Settings::DEBUG_UNLOCK_EMPIRES);
}

// A fixed nine for each listed empire, not counted from the file: 4 empires give 36, and no data
// gives 0.
int32_t EmpiresManager::getTotalStars() { return 9 * static_cast<int32_t>(empiresList().size()); }

int32_t EmpiresManager::getTotalDyks() {
  int32_t sum = 0;
  for (const auto& e : empiresList()) sum += DyksManager::getDyksLength(e);
  return sum;
}

int32_t EmpiresManager::getTotalStarsUnlocked() {
  int64_t sum = 0;
  for (const auto& e : empiresList()) sum += SaveManager::getEmpireTotalStars(e);
  // The 64-bit sum is capped at INT32_MAX, so oversized saved counts cannot wrap to a negative
  // total.
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

int32_t EmpiresManager::getTotalDyksUnlocked() {
  int64_t sum = 0;
  for (const auto& e : empiresList()) sum += SaveManager::getEmpireDyksUnlocked(e);
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Releases the document too, so nodes from getChallengeConfig must not be used after this call.
// currentSceneEmpire is not part of State and stays installed.
void EmpiresManager::resetForTests() { state() = State{}; }

}  // namespace vostrelka
