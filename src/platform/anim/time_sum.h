#pragma once
// A time summed frame by frame falls a few units in the last place short
// of the total the frames make: twelve steps of 1/60 s add up to
// 0.19999999999999998, so a 0.2 s tween or delayed call would end a frame
// late on a fixed-step clock. A sum this close below its total has
// reached it.
namespace anim {

// Seconds: far above the error of any sum of frame times, far below the
// clocks' microsecond.
constexpr double kTimeTolerance = 1e-9;

// `time`, or `total` where `time` lies within the tolerance below it.
constexpr double reaching(double time, double total) {
  return time < total && time >= total - kTimeTolerance ? total : time;
}

}  // namespace anim
