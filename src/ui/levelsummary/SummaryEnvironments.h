#pragma once
// The five empires' summary backdrops: the guide standing in a still
// landscape of his empire (a tiled sky, distant scenery, a wall, a tiled
// ground strip, a shadow at his feet). Each builds its landscape in its
// constructor from its empire's summary atlas ("environment/<name>",
// "characters/male/shadow") and its guide armature ("<empire>-summary-male");
// build them with EmpireSummaryEnvironment::make<T>() or forEmpire(id).
// The backdrop's origin is the middle of the landscape; the summary moves
// the whole backdrop with setX.
#include "ui/levelsummary/EmpireSummaryEnvironment.h"

namespace vostrelka {

class ChinaSummaryEnvironment : public EmpireSummaryEnvironment {
 public:
  ChinaSummaryEnvironment();
};

class EgyptSummaryEnvironment : public EmpireSummaryEnvironment {
 public:
  EgyptSummaryEnvironment();
};

class IndiaSummaryEnvironment : public EmpireSummaryEnvironment {
 public:
  IndiaSummaryEnvironment();
};

class MayaSummaryEnvironment : public EmpireSummaryEnvironment {
 public:
  MayaSummaryEnvironment();
};

// Its empire id is the current scene's "empire" when that is set (the
// summary of another empire may borrow it), else "rome".
class RomeSummaryEnvironment : public EmpireSummaryEnvironment {
 public:
  RomeSummaryEnvironment();
};

}  // namespace vostrelka
