/*
 * Lists the known dialogs in a display tree by walking it depth first and testing each object's
 * runtime type against a table of names. A parent is tested before its children, and children in
 * their stored order, so the list ends with the last match of the walk.
 */
#include "dialogs.h"

#include <algorithm>

#include "platform/display/display_object_container.h"
#include "states/menu/DebugMenu.h"
#include "ui/modal/ChallengeEnd.h"
#include "ui/modal/CountdownModal.h"
#include "ui/modal/CrossPromo.h"
#include "ui/modal/DYKModal.h"
#include "ui/modal/GameInstructionsModal.h"
#include "ui/modal/MapModal.h"
#include "ui/modal/PauseModal.h"
#include "ui/modal/WebView.h"

namespace monkey {

namespace {

// True for classes derived from T as well.
template <typename T>
bool is(const disp::DisplayObject& o) {
  return dynamic_cast<const T*>(&o) != nullptr;
}

struct Kind {
  std::string_view name;
  bool (*matches)(const disp::DisplayObject&);
};

// The names are string literals, so the views handed to callers stay valid after the tree has
// changed.
const Kind kKinds[] = {
    {"pause", is<vostrelka::PauseModal>},
    {"instructions", is<vostrelka::GameInstructionsModal>},
    {"countdown", is<vostrelka::CountdownModal>},
    {"result", is<vostrelka::ChallengeEnd>},
    {"factoid", is<vostrelka::DYKModal>},
    {"web", is<vostrelka::WebView>},
    {"crossPromo", is<vostrelka::CrossPromo>},
    {"debug", is<vostrelka::DebugMenu>},
    {"map", is<vostrelka::MapModal>},
};

void walk(const disp::DisplayObject& o, std::vector<std::string_view>& out) {
  for (const auto& k : kKinds) {
    if (!k.matches(o)) continue;
    // A name found again moves to the end: pause, map, pause gives map, pause.
    std::erase(out, k.name);
    out.push_back(k.name);
  }
  if (auto* c = dynamic_cast<const disp::DisplayObjectContainer*>(&o))
    for (const auto& child : c->children()) walk(*child, out);
}

}  // namespace

std::vector<std::string_view> openDialogs(const disp::DisplayObject& root) {
  std::vector<std::string_view> out;
  walk(root, out);
  return out;
}

}  // namespace monkey
