/*
 * Keeps two pictures, one per state, and shows a state by which of them hangs on the marker.
 * activate and deactivate detach one without disposing it and attach the other, testing the
 * parents so that a repeated call changes nothing.
 */
#include "ui/modal/DYKPaginationMarker.h"

#include "assets/Assets.h"
#include "ui/AtlasTexture.h"

namespace vostrelka {

namespace {
constexpr const char* WHO = "DYKPaginationMarker";
}

DYKPaginationMarker::DYKPaginationMarker() {
  _activeMarker = disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "bt/pagination_active", WHO));
  _inactiveMarker = disp::Image::create(atlasTexture(Assets::ATLAS_EMPIRE_SUMMARY, "bt/pagination_inactive", WHO));
  addChild(_activeMarker);
  addChild(_inactiveMarker);
}

DYKPaginationMarker::~DYKPaginationMarker() = default;

void DYKPaginationMarker::activate() {
  if (_inactiveMarker->parent()) _inactiveMarker->removeFromParent(false);
  if (!_activeMarker->parent()) addChild(_activeMarker);
}

void DYKPaginationMarker::deactivate() {
  if (_activeMarker->parent()) _activeMarker->removeFromParent(false);
  if (!_inactiveMarker->parent()) addChild(_inactiveMarker);
}

void DYKPaginationMarker::dispose() {
  // The detached picture is disposed with the one on show.
  for (auto& img : {_activeMarker, _inactiveMarker})
    if (!img->parent()) img->dispose();
  // Comes last, because the loop above must still see which picture is attached.
  TweeningSprite::dispose();
}

}  // namespace vostrelka
