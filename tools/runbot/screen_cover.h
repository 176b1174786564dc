#pragma once
// Whether the frame just drawn showed the player only the loading screen:
// the curtain closed over the whole stage, with the loading indicator or
// the empire's map at rest on it. The frames of the curtain's fades, and of
// the map's arrival and exit, are seen as part of the screens they leave
// and reach; so is any frame of a closing begun during an opening until the
// curtain is whole again.
namespace vostrelka {
class Curtains;
}

namespace runbot {

bool loadingScreenOnly(const vostrelka::Curtains* curtains);

}  // namespace runbot
