#pragma once
// A page dot of the paged dialogs (instructions, factoids):
// "bt/pagination_inactive" or, once activated, "bt/pagination_active" (atlas
// "empire_summary"). Exactly one picture is shown after activate() or
// deactivate(); both calls may be repeated. A new marker holds both, the
// inactive one in front. The marker owns both pictures for its whole life:
// the hidden one is detached, never disposed, until the marker goes.
#include <memory>

#include "game/utils/TweeningSprite.h"
#include "platform/display/image.h"

namespace vostrelka {

class DYKPaginationMarker : public TweeningSprite {
 public:
  DYKPaginationMarker();
  ~DYKPaginationMarker() override;
  static std::shared_ptr<DYKPaginationMarker> create() { return std::make_shared<DYKPaginationMarker>(); }

  void activate();
  void deactivate();
  bool active() const { return _activeMarker->parent() == this && _inactiveMarker->parent() != this; }

  void dispose() override;

 private:
  disp::ImagePtr _activeMarker, _inactiveMarker;
};

using DYKPaginationMarkerPtr = std::shared_ptr<DYKPaginationMarker>;

}  // namespace vostrelka
