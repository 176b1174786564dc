#pragma once
// A page dot of the paged dialogs (instructions, factoids): an active and an
// inactive picture, of which exactly one is shown after activate() or
// deactivate(). A new marker holds both, the inactive one in front. The
// marker owns both pictures for its whole life: the hidden one is detached,
// never disposed, until the marker goes.
#include <memory>

#include "game/utils/TweeningSprite.h"
#include "platform/display/image.h"

namespace vostrelka {

class DYKPaginationMarker : public TweeningSprite {
 public:
  DYKPaginationMarker();
  ~DYKPaginationMarker() override;

  void activate();
  void deactivate();
  bool active() const { return _activeMarker->parent() == this && _inactiveMarker->parent() != this; }

  void dispose() override;

 private:
  disp::ImagePtr _activeMarker, _inactiveMarker;
};

using DYKPaginationMarkerPtr = std::shared_ptr<DYKPaginationMarker>;

}  // namespace vostrelka
