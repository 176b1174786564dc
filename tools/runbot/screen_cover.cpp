#include "screen_cover.h"

#include "ui/Curtains.h"
#include "ui/modal/MapModal.h"

namespace runbot {

bool loadingScreenOnly(const vostrelka::Curtains* curtains) {
  if (!curtains || !curtains->visible() || !curtains->curtain() || curtains->curtain()->alpha() < 1) return false;
  // areOpen() turns false once the closing, the map's arrival with it, has
  // ended. An opening over the map moves it at once; a plain one shows
  // nothing new until the fade has taken its first step.
  return !curtains->areOpen() && !(curtains->opening() && curtains->map());
}

}  // namespace runbot
