#pragma once
// How much a child likes pressing an object, as a weight among what can be
// pressed on the screen (1 for most things): what leads on to a run is
// liked more than the small print (the home screen's cards and its play
// button, the summary's challenge rows, the result's next button, the
// buttons that close a page), and so is the developer menu's reset. A
// child also has a favourite: the first empire and its champion
// challenge, played again and again (it is also where the developer
// menu's fill leaves the game's last star).
#include "platform/display/display_object.h"

namespace monkey {

inline constexpr const char* kFavouriteEmpire = "egypt";
inline constexpr const char* kFavouriteChallenge = "champion";

double liking(const disp::DisplayObject& object);

}  // namespace monkey
