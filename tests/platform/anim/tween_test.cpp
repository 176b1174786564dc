// Tweens: late start values, repeats, reverse, chaining, rounding, callback
// order and destroyed targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/juggler.h"
#include "platform/runtime/trace.h"

namespace {

using anim::Juggler;
using anim::Tween;
using anim::TweenableProperties;
using anim::TweenableValue;

TEST(Tween, DelayedTweenReadsItsStartValueWhenItStarts) {
  Juggler j;
  TweenableValue v(0);
  auto tw = std::make_shared<Tween>(v, 1.0);
  tw->animate("value", 10).setDelay(1.0);
  j.add(tw);
  j.advanceTime(0.5);
  EXPECT_EQ(v.value, 0);  // still in the delay: untouched
  v.value = 6;            // changed before the tween starts
  j.advanceTime(0.75);    // 0.25 s into the tween
  EXPECT_DOUBLE_EQ(v.value, 6 + (10 - 6) * 0.25);
  j.advanceTime(1.0);
  EXPECT_DOUBLE_EQ(v.value, 10);
}

TEST(Tween, StartValueIsReadAfterOnStart) {
  Juggler j;
  TweenableValue v(0);
  auto tw = j.tween(v, 1.0, {.to = {{"value", 10}}, .onStart = [&] { v.value = 8; }});
  j.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(v.value, 9);
}

TEST(Tween, MoveScaleFadeAndTransition) {
  Juggler j;
  TweenableProperties p;
  for (const char* n : {"x", "y", "scaleX", "scaleY", "alpha"}) p.set(n, 0);
  auto tw = std::make_shared<Tween>(p, 2.0, "easeIn");
  tw->moveTo(8, -8).scaleTo(2).fadeTo(1);
  j.add(tw);
  j.advanceTime(1.0);  // easeIn(0.5) = 0.125
  EXPECT_DOUBLE_EQ(p.get("x"), 1);
  EXPECT_DOUBLE_EQ(p.get("y"), -1);
  EXPECT_DOUBLE_EQ(p.get("scaleY"), 0.25);
  EXPECT_DOUBLE_EQ(p.get("alpha"), 0.125);
  EXPECT_DOUBLE_EQ(tw->progress(), 0.125);
  EXPECT_DOUBLE_EQ(tw->ratio(), 0.5);
  // A Penner function as the transition.
  TweenableValue v;
  j.tween(v, 1.0, {.to = {{"value", 4}}, .transitionFunc = anim::penner::Quad::easeOut});
  j.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(v.value, 3);
}

TEST(Tween, RepeatAndReverse) {
  Juggler j;
  TweenableValue v(0);
  int repeats = 0, completes = 0;
  auto tw = j.tween(v, 1.0,
                    {.to = {{"value", 10}},
                     .repeatCount = 3,
                     .repeatDelay = 0.5,
                     .reverse = true,
                     .onRepeat = [&] { ++repeats; },
                     .onComplete = [&] { ++completes; }});
  struct Step {
    double dt;
    double value;
    int repeats;
  };
  const std::vector<Step> steps = {
      {0.5, 5, 0},   // forwards
      {0.5, 10, 1},  // end of round 1
      {0.25, 10, 1}, // in the repeat delay: unchanged
      {0.5, 7.5, 1}, // backwards, 0.25 s in
      {0.75, 0, 2},  // end of round 2, back at the start
      {1.0, 5, 2},   // 0.5 s delay, then 0.5 s forwards again
  };
  for (const auto& s : steps) {
    j.advanceTime(s.dt);
    EXPECT_DOUBLE_EQ(v.value, s.value) << "after " << j.elapsedTime();
    EXPECT_EQ(repeats, s.repeats);
  }
  EXPECT_EQ(completes, 0);
  j.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(v.value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(j.contains(tw));
}

TEST(Tween, LongAdvanceCarriesIntoLaterRounds) {
  Juggler j;
  TweenableValue v(0);
  int repeats = 0;
  j.tween(v, 1.0, {.to = {{"value", 10}}, .repeatCount = 0, .onRepeat = [&] { ++repeats; }});
  j.advanceTime(2.5);
  EXPECT_EQ(repeats, 2);
  EXPECT_DOUBLE_EQ(v.value, 5);
}

TEST(Tween, NextTweenStartsOnTheFollowingPassFromWhereTheFirstEnded) {
  Juggler j;
  TweenableValue v(0);
  auto second = std::make_shared<Tween>(v, 1.0);
  second->animate("value", 0);
  auto first = j.tween(v, 1.0, {.to = {{"value", 10}}, .nextTween = second});
  j.advanceTime(1.5);  // the rest of this pass is not handed on
  EXPECT_DOUBLE_EQ(v.value, 10);
  EXPECT_FALSE(j.contains(first));
  EXPECT_TRUE(j.contains(second));
  EXPECT_EQ(second->currentTime(), 0);
  j.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(v.value, 5);
}

TEST(Tween, RoundToIntRoundsHalfUp) {
  Juggler j;
  TweenableValue v(0);
  j.tween(v, 1.0, {.to = {{"value", -5}}, .roundToInt = true});
  j.advanceTime(0.5);  // -2.5 -> -2
  EXPECT_EQ(v.value, -2);
  j.advanceTime(0.2);  // -3.5 -> -3
  EXPECT_EQ(v.value, -3);
}

TEST(Tween, CallbackOrderAndFinalValueBeforeOnComplete) {
  Juggler j;
  TweenableValue v(0);
  std::vector<std::string> events;
  std::shared_ptr<Tween> tw;
  tw = j.tween(v, 1.0,
               {.to = {{"value", 1}},
                .delay = 0.5,
                .onStart = [&] { events.push_back("start"); },
                .onUpdate = [&] { events.push_back("update " + std::to_string(v.value).substr(0, 3)); },
                .onComplete = [&] {
                  events.push_back("complete " + std::to_string(v.value).substr(0, 3) +
                                   (j.contains(tw) ? " in" : " out") + (tw->isComplete() ? " done" : ""));
                }});
  j.advanceTime(0.5);  // only the delay
  j.advanceTime(0.5);
  j.advanceTime(0.7);
  j.advanceTime(0.5);  // nothing more
  const std::vector<std::string> expected = {"start", "update 0.5", "update 1.0", "complete 1.0 out done"};
  EXPECT_EQ(events, expected);
}

TEST(Tween, OnCompleteMayResetAndReAddTheTween) {
  Juggler j;
  TweenableValue v(0);
  int rounds = 0;
  auto tw = std::make_shared<Tween>(v, 1.0);
  std::function<void()> again = [&] {
    if (++rounds == 2) return;
    tw->reset(v, 1.0, "linear");
    tw->animate("value", 0);
    tw->onComplete = again;
    j.add(tw);
  };
  tw->animate("value", 10);
  tw->onComplete = again;
  j.add(tw);
  j.advanceTime(1.0);
  EXPECT_DOUBLE_EQ(v.value, 10);
  EXPECT_TRUE(j.contains(tw));
  j.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(v.value, 5);
  j.advanceTime(0.5);
  EXPECT_EQ(rounds, 2);
  EXPECT_FALSE(j.contains(tw));
}

TEST(Tween, TweensOfOneTargetDoNotCancelEachOther) {
  Juggler j;
  TweenableValue v(0);
  int done = 0;
  j.tween(v, 1.0, {.to = {{"value", 10}}, .onComplete = [&] { ++done; }});
  j.tween(v, 0.5, {.to = {{"value", -10}}, .onComplete = [&] { ++done; }});
  // The later one is stepped last and wins; it starts from the value the
  // first one has just set (2.5).
  j.advanceTime(0.25);
  EXPECT_DOUBLE_EQ(v.value, 2.5 + (-10 - 2.5) * 0.5);
  j.advanceTime(0.25);
  EXPECT_DOUBLE_EQ(v.value, -10);
  j.advanceTime(0.5);  // the first one was not cancelled
  EXPECT_DOUBLE_EQ(v.value, 10);
  EXPECT_EQ(done, 2);
}

TEST(Tween, DestroyedTargetIsNotTouchedButCallbacksStillRun) {
  Juggler j;
  auto v = std::make_unique<TweenableValue>(0);
  int completes = 0, updates = 0;
  auto tw = j.tween(*v, 1.0, {.to = {{"value", 1}}, .onUpdate = [&] { ++updates; }, .onComplete = [&] { ++completes; }});
  j.advanceTime(0.5);
  v.reset();  // ASan reports any later access
  EXPECT_EQ(tw->target(), nullptr);
  j.advanceTime(0.6);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(j.empty());

  // An endless tween of a destroyed target leaves its juggler.
  auto w = std::make_unique<TweenableValue>(0);
  int repeats = 0;
  j.tween(*w, 0.1, {.to = {{"value", 1}}, .repeatCount = 0, .onRepeat = [&] { ++repeats; }});
  j.advanceTime(0.25);
  EXPECT_EQ(repeats, 2);
  w.reset();
  j.advanceTime(0.25);
  EXPECT_EQ(repeats, 2);
  EXPECT_TRUE(j.empty());
}

TEST(Tween, TargetDestroyedFromItsOwnCallback) {
  Juggler j;
  auto v = std::make_unique<TweenableValue>(0);
  j.tween(*v, 1.0, {.to = {{"value", 1}}, .onStart = [&] { v.reset(); }});
  j.advanceTime(0.5);  // the properties are skipped after onStart freed the target
  EXPECT_EQ(v, nullptr);
}

TEST(Tween, UnknownPropertyTracesOnceAndTheOthersStillMove) {
  Juggler j;
  TweenableValue v(0);
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  j.tween(v, 1.0, {.to = {{"glow", 3}, {"value", 2}}});
  j.advanceTime(0.5);
  j.advanceTime(0.25);
  rt::setTraceSink({});
  EXPECT_DOUBLE_EQ(v.value, 1.5);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("glow"), std::string::npos);
}

TEST(Tween, ZeroDurationCompletesOnFirstAdvance) {
  Juggler j;
  TweenableValue v(0);
  bool done = false;
  j.tween(v, 0.0, {.to = {{"value", 7}}, .onComplete = [&] { done = true; }});
  j.advanceTime(1.0 / 60);
  EXPECT_EQ(v.value, 7);
  EXPECT_TRUE(done);
}

TEST(Tween, AdvancedDirectlyWithoutAJuggler) {
  TweenableValue v(0);
  auto next = std::make_shared<Tween>(v, 1.0);
  Tween tw(v, 1.0);
  tw.animate("value", 4).setNextTween(next);
  tw.advanceTime(0.25);
  EXPECT_DOUBLE_EQ(v.value, 1);
  tw.advanceTime(1.0);
  EXPECT_TRUE(tw.isComplete());
  EXPECT_DOUBLE_EQ(v.value, 4);
}

}  // namespace

// On a clock of whole 1/60 s frames, a tween, a repeating tween's round and
// a delayed call of n frames' time end on the n-th frame: the frames' sum
// falls a hair short of 0.1, 0.2, 0.25, 0.5, 1.5, 2 and 3 s (twelve make
// 0.19999999999999998), and each of these would end a frame late.
TEST(Tween, FramesOfASixtiethEndTheirTimeOnTheLastFrame) {
  constexpr double kFrame = 1.0 / 60;
  for (int frames : {6, 9, 12, 15, 18, 30, 60, 90, 120, 180}) {
    const double seconds = frames / 60.0;
    SCOPED_TRACE(seconds);
    Juggler j;
    TweenableValue v(0);
    int tweenEnd = 0, roundEnd = 0, callEnd = 0, n = 0;
    j.tween(v, seconds, {.to = {{"value", 1}}, .onComplete = [&] { tweenEnd = n; }});
    TweenableValue r(0);
    j.tween(r, seconds, {.to = {{"value", 1}}, .repeatCount = 2, .onRepeat = [&] { roundEnd = n; }});
    j.delayCall([&] { callEnd = n; }, seconds);
    for (n = 1; n <= frames + 1; ++n) j.advanceTime(kFrame);
    EXPECT_EQ(tweenEnd, frames);
    EXPECT_EQ(roundEnd, frames);
    EXPECT_EQ(callEnd, frames);
    EXPECT_EQ(v.value, 1);
  }
}
