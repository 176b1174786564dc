#include "ui/modal/DYKPaginationMarker.h"

#include "assets/Assets.h"
#include "ui/AtlasTexture.h"

namespace vostrelka {

DYKPaginationMarker::DYKPaginationMarker() {
  _activeMarker = disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "bt/pagination_active", "DYKPaginationMarker"));
  _inactiveMarker =
      disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "bt/pagination_inactive", "DYKPaginationMarker"));
  addChild(_activeMarker);
  addChild(_inactiveMarker);
}

void DYKPaginationMarker::activate() {
  if (_inactiveMarker->parent()) removeChild(_inactiveMarker);
  if (!_activeMarker->parent()) addChild(_activeMarker);
}

void DYKPaginationMarker::deactivate() {
  if (_activeMarker->parent()) removeChild(_activeMarker);
  if (!_inactiveMarker->parent()) addChild(_inactiveMarker);
}

}  // namespace vostrelka
