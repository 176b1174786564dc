#pragma once
// A page dot of the paged dialogs: "bt/pagination_inactive" or, once
// activated, "bt/pagination_active" (atlas "empire_summary"). The marker
// owns both pictures for its whole life; exactly one is shown after
// activate() or deactivate() (a new marker holds both, the inactive one in
// front). Both calls may be repeated.
#include <memory>

#include "game/utils/TweeningSprite.h"
#include "platform/display/image.h"

namespace vostrelka {

class DYKPaginationMarker : public TweeningSprite {
 public:
  DYKPaginationMarker();
  static std::shared_ptr<DYKPaginationMarker> create() { return std::make_shared<DYKPaginationMarker>(); }

  void activate();
  void deactivate();
  bool active() const { return _activeMarker->parent() && !_inactiveMarker->parent(); }

 private:
  disp::ImagePtr _activeMarker, _inactiveMarker;
};

using DYKPaginationMarkerPtr = std::shared_ptr<DYKPaginationMarker>;

}  // namespace vostrelka
