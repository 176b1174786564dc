#pragma once
// The physics kit over Chipmunk2D. So far it only creates and frees spaces;
// the world's bodies, shapes and listeners are added as the runner needs them.
#include <memory>

struct cpSpace;

namespace phys {

struct SpaceDeleter {
  void operator()(cpSpace* space) const;
};
using SpacePtr = std::unique_ptr<cpSpace, SpaceDeleter>;

// A new, empty space. Debian's Chipmunk is built in debug mode and prints a
// banner on standard output the first time a space is made; that banner is
// kept out of the game's output.
SpacePtr newSpace();

}  // namespace phys
