#include "liking.h"

#include "managers/EmpiresManager.h"
#include "platform/display/display_object_container.h"
#include "platform/display/text_field.h"
#include "states/menu/DebugMenu.h"
#include "states/scene/EmpireSummary.h"
#include "states/scene/EmpiresSelect.h"
#include "states/scene/End.h"
#include "states/scene/Story.h"
#include "ui/buttons/EmpireSummaryChallengeButton.h"
#include "ui/buttons/EmpiresSelectButton.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/CrossPromo.h"
#include "ui/modal/DYKModal.h"
#include "ui/modal/GameInstructionsModal.h"
#include "ui/modal/PauseModal.h"
#include "ui/modal/WebView.h"

namespace monkey {

namespace {

using disp::DisplayObject;
using namespace vostrelka;

template <typename T>
const T* nearest(const DisplayObject& o) {
  for (const DisplayObject* a = &o; a; a = a->parent())
    if (auto* t = dynamic_cast<const T*>(a)) return t;
  return nullptr;
}

// The object is the owner's part (or inside it), the part read through
// the owner's accessor.
template <typename Owner, typename Ptr>
bool part(const DisplayObject& o, const Ptr& (Owner::*get)() const) {
  const Owner* owner = nearest<Owner>(o);
  if (!owner) return false;
  const DisplayObject* p = (owner->*get)().get();
  for (const DisplayObject* a = &o; p && a && a != owner; a = a->parent())
    if (a == p) return true;
  return false;
}

// The game is one star from its end, where the debug menu's fill leaves
// it: the child goes for that star and leaves the developer's buttons
// alone, as a later visit's reset would erase the fill before the star is
// won.
bool oneStarLeft() {
  return EmpiresManager::loaded() &&
         EmpiresManager::getTotalStarsUnlocked() == EmpiresManager::getTotalStars() - 1;
}

// What is all won draws a child less than what is left to win: a card
// whose count reads full ("9/9"), a row with all its stars.
double card(const DisplayObject& o) {
  const auto* c = nearest<EmpiresSelectButton>(o);
  if (!c) return 0;
  if (c->isLocked()) return 1;  // it only bounces
  const auto& count = c->starsText();
  if (count && count->text() == "9/9") return 2;
  return c->empireID() == kFavouriteEmpire ? 18 : 6;
}

double row(const DisplayObject& o) {
  const auto* r = nearest<EmpireSummaryChallengeButton>(o);
  if (!r) return 0;
  if (r->totalStars() >= EmpireSummaryChallengeButton::MAX_STARS) return 2;
  return r->levelID() == kFavouriteEmpire && r->challengeID() == kFavouriteChallenge ? 24 : 8;
}

bool debugReset(const DisplayObject& o) {
  const auto* menu = nearest<DebugMenu>(o);
  const auto reset = menu ? menu->buttonWithLabel("menus/txt_debug_reset") : nullptr;
  for (const DisplayObject* a = &o; reset && a && a != menu; a = a->parent())
    if (a == reset.get()) return true;
  return false;
}

struct Like {
  double weight;
  bool (*is)(const DisplayObject&);
  double weightOneStarLeft = 0;  // 0: the same
};

// The first that matches gives the weight.
const Like kLikes[] = {
    // On to a run.
    {4, [](const DisplayObject& o) { return part(o, &EmpiresSelect::playButton); }},
    {3, [](const DisplayObject& o) { return part(o, &Story::skipButton); }},
    {5, [](const DisplayObject& o) { return part(o, &ChallengeEnd::nextButton); }},
    {3, [](const DisplayObject& o) { return part(o, &ChallengeEnd::replayButton); }},
    {2, [](const DisplayObject& o) { return part(o, &ChallengeEnd::homeButton); }},
    {4, [](const DisplayObject& o) { return part(o, &GameInstructionsModal::closeButton); }},
    {2, [](const DisplayObject& o) { return part(o, &GameInstructionsModal::nextButton); }},
    {3, [](const DisplayObject& o) { return part(o, &PauseModal::resumeButton); }},
    // Out of the pages that lead nowhere.
    {4, [](const DisplayObject& o) { return part(o, &WebView::closeButton); }},
    {4, [](const DisplayObject& o) { return part(o, &CrossPromo::closeButton); }},
    {3, [](const DisplayObject& o) { return part(o, &DYKModal::closeButton); }},
    {3, [](const DisplayObject& o) { return part(o, &End::closeButton); }},
    // The developer's way (its button shows once the switch is drawn).
    {6, [](const DisplayObject& o) { return part(o, &EmpiresSelect::debugButton); }, 0.1},
    {3, [](const DisplayObject& o) { return part(o, &EmpireSummary::debugButton); }, 0.1},
    {8, debugReset, 0.1},
    {3, [](const DisplayObject& o) { return part(o, &DebugMenu::closeButton); }, 8},
};

}  // namespace

double liking(const DisplayObject& object) {
  if (double w = card(object)) return w;
  if (double w = row(object)) return w;
  for (const auto& like : kLikes)
    if (like.is(object)) return like.weightOneStarLeft && oneStarLeft() ? like.weightOneStarLeft : like.weight;
  return 1;
}

}  // namespace monkey
