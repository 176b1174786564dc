#pragma once
// The value of a keyed track at a frame. A pose samples every track of
// every playing animation each step, and playheads move on by less than a
// key's span: the search for the two keys around the frame starts where
// the last one on the same track ended, and most often ends there.
#include <cstdint>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace skel {

// The track's value at `frame`: the first key's before it, the last key's
// after it, else eased between the two keys around it (held by a step
// key); `rest` when the track has no key. `hint` is where the search for
// the key after the frame begins and is left where it ended; any value
// gives the same answer, a stale one only a longer search.
double sampleTrack(const std::vector<Key>& track, double frame, double rest, std::uint32_t& hint);

}  // namespace skel
