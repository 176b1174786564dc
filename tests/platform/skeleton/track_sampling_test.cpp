// Track sampling with the search carried from one sample to the next: the
// values must be the ones a fresh search gives, wherever the playhead goes
// (on by small steps, round a loop, back, far ahead, past either end).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/transitions.h"
#include "platform/skeleton/track_sampling.h"

namespace {

skel::Key key(double frame, double value, bool step = false) {
  skel::Key k;
  k.frame = frame;
  k.value = value;
  k.step = step;
  return k;
}

// Keys at 0, 10, 10 again (the later one counts from there on), a step key
// at 20 that holds until 30, an eased way from 30 to 40.
std::vector<skel::Key> track() {
  std::vector<skel::Key> t = {key(0, 0), key(10, 10), key(10, 20), key(20, 7, true), key(30, 5), key(40, 15)};
  t[4].curve = anim::Transitions::easeIn;
  return t;
}

double freshSample(const std::vector<skel::Key>& t, double frame) {
  std::uint32_t nowhere = 0xFFFFFFF0u;
  return skel::sampleTrack(t, frame, -1, nowhere);
}

TEST(TrackSampling, KnownValuesAroundEveryKindOfKey) {
  const auto t = track();
  struct Row {
    double frame, value;
  };
  const Row rows[] = {{-5, 0},  {0, 0},   {5, 5},  {9.5, 9.5}, {10, 20}, {15, 13.5},
                      {20, 7},  {29.9, 7}, {30, 5}, {35, 5 + 10 * anim::Transitions::easeIn(0.5)},
                      {40, 15}, {99, 15}};
  for (const Row& r : rows) EXPECT_NEAR(freshSample(t, r.frame), r.value, 1e-12) << "frame " << r.frame;
  std::uint32_t hint = 0;
  EXPECT_EQ(skel::sampleTrack({}, 3, -1, hint), -1) << "no key: the rest value";
  const std::vector<skel::Key> one = {key(4, 8)};
  EXPECT_EQ(skel::sampleTrack(one, 0, -1, hint), 8);
  EXPECT_EQ(skel::sampleTrack(one, 9, -1, hint), 8);
}

TEST(TrackSampling, ACarriedSearchGivesWhatAFreshOneGives) {
  const auto t = track();
  struct Walk {
    std::string name;
    std::vector<double> frames;
  };
  std::vector<Walk> walks = {
      {"back to the start", {35, 12, 0, 3}},
      {"back by one key", {25, 15, 12, 9, 5}},
      {"far ahead and past the end", {1, 38, 60, 2}},
      {"on the keys", {0, 10, 10, 20, 30, 40, 30, 20, 10, 0}},
      {"before the start and back in", {-3, 31, -3, 11}},
  };
  Walk ahead{"on by small steps, round a loop twice", {}};
  for (int pass = 0; pass < 2; ++pass)
    for (double f = 0; f <= 40; f += 0.7) ahead.frames.push_back(f);
  walks.push_back(ahead);
  for (const Walk& w : walks) {
    std::uint32_t hint = 0;
    for (double f : w.frames)
      ASSERT_EQ(skel::sampleTrack(t, f, -1, hint), freshSample(t, f)) << w.name << ", frame " << f;
  }
}

}  // namespace
