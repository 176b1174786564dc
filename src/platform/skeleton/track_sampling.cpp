#include "platform/skeleton/track_sampling.h"

#include <algorithm>

namespace skel {

double sampleTrack(const std::vector<Key>& track, double frame, double rest, std::uint32_t& hint) {
  if (track.empty()) return rest;
  if (frame <= track.front().frame) return track.front().value;
  if (frame >= track.back().frame) return track.back().value;
  const std::size_t n = track.size();
  // The key after `frame` is the first one past it: the one whose
  // predecessor is at or before it.
  auto after = [&](std::size_t i) { return i >= 1 && i < n && track[i - 1].frame <= frame && frame < track[i].frame; };
  std::size_t next = hint;
  if (!after(next)) {
    if (after(next + 1)) {
      ++next;
    } else {
      next = static_cast<std::size_t>(
          std::upper_bound(track.begin(), track.end(), frame, [](double f, const Key& k) { return f < k.frame; }) -
          track.begin());
      if (next >= n) return track.back().value;  // not a number
    }
  }
  hint = static_cast<std::uint32_t>(next);
  const Key& b = track[next];
  const Key& a = track[next - 1];
  if (a.step) return a.value;
  const double span = b.frame - a.frame;
  if (span <= 0) return b.value;
  double t = (frame - a.frame) / span;
  if (a.curve) t = a.curve(t);
  return a.value + (b.value - a.value) * t;
}

}  // namespace skel
