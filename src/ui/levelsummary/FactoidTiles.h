#pragma once
// What the factoid dialog reads of the empire summary: the factoid list's
// tiles (entry i is the tile of factoid i of the empire) and, from the
// summary scene (the list's grandparent on the display list), the voice-over
// player of its host. The summary's list and scene implement these.
#include <memory>
#include <vector>

#include "managers/VOControl.h"
#include "ui/buttons/FactoidIconButton.h"

namespace vostrelka {

class FactoidTiles {
 public:
  virtual ~FactoidTiles() = default;
  virtual const std::vector<FactoidIconButtonPtr>& factoidBtns() const = 0;
  // True while the list is being dragged (a tap on a tile is then no tap).
  virtual bool isScrolling() const { return false; }
};

class VoiceOverOwner {
 public:
  virtual ~VoiceOverOwner() = default;
  virtual std::shared_ptr<VOControl> voControl() const = 0;
};

}  // namespace vostrelka
