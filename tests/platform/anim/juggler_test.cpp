// The juggler: membership, re-entrant changes during a pass, nesting and
// delayed calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/juggler.h"

namespace {

// An animatable that logs its name on every advance and then runs an action.
class Probe : public anim::IAnimatable {
 public:
  Probe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void advanceTime(double seconds) override {
    total += seconds;
    log_.push_back(name_);
    if (action) action();
    // Touches itself after the action: must still be alive if it was removed.
    ++advances;
  }
  std::function<void()> action;
  double total = 0;
  int advances = 0;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

struct JugglerFixture : ::testing::Test {
  std::vector<std::string> log;
  std::shared_ptr<anim::Juggler> juggler = std::make_shared<anim::Juggler>();
  std::shared_ptr<Probe> probe(const std::string& name) {
    auto p = std::make_shared<Probe>(name, log);
    juggler->add(p);
    return p;
  }
  std::string pass(double dt = 0.1) {
    log.clear();
    juggler->advanceTime(dt);
    std::string out;
    for (auto& s : log) out += s;
    return out;
  }
};

TEST_F(JugglerFixture, AddingTwiceAdvancesOnceInAddOrder) {
  auto a = probe("a");
  auto b = probe("b");
  juggler->add(a);
  juggler->add(nullptr);
  EXPECT_EQ(juggler->size(), 2u);
  EXPECT_EQ(pass(0.25), "ab");
  EXPECT_DOUBLE_EQ(a->total, 0.25);
  EXPECT_DOUBLE_EQ(juggler->elapsedTime(), 0.25);
  juggler->remove(a);
  EXPECT_FALSE(juggler->contains(a));
  EXPECT_EQ(pass(), "b");
}

TEST_F(JugglerFixture, ChangesDuringAPass) {
  // Each case: what the middle object "b" does during the first pass, and
  // the logs of the first two passes.
  struct Case {
    const char* what;
    std::function<void(JugglerFixture&, std::shared_ptr<Probe>&, std::shared_ptr<Probe>&, std::shared_ptr<Probe>&)> act;
    const char* first;
    const char* second;
  };
  const std::vector<Case> cases = {
      {"removes itself", [](JugglerFixture& f, auto&, auto& b, auto&) { f.juggler->remove(b); }, "abc", "ac"},
      {"removes a later one", [](JugglerFixture& f, auto&, auto&, auto& c) { f.juggler->remove(c); }, "ab", "ab"},
      {"removes an earlier one", [](JugglerFixture& f, auto& a, auto&, auto&) { f.juggler->remove(a); }, "abc", "bc"},
      {"purges", [](JugglerFixture& f, auto&, auto&, auto&) { f.juggler->purge(); }, "ab", ""},
      {"re-adds an earlier one it removed",
       [](JugglerFixture& f, auto& a, auto&, auto&) {
         f.juggler->remove(a);
         f.juggler->add(a);
       },
       "abc", "bca"},
  };
  for (const auto& c : cases) {
    juggler->purge();
    auto a = probe("a");
    auto b = probe("b");
    auto cc = probe("c");
    bool once = true;
    auto* self = this;
    b->action = [&, self] {
      if (!once) return;
      once = false;
      c.act(*self, a, b, cc);
    };
    EXPECT_EQ(pass(), c.first) << c.what;
    EXPECT_EQ(pass(), c.second) << c.what;
  }
}

TEST_F(JugglerFixture, ObjectAddedDuringAPassStartsOnTheNextPass) {
  auto a = probe("a");
  auto late = std::make_shared<Probe>("n", log);
  a->action = [&] { juggler->add(late); };
  EXPECT_EQ(pass(), "a");
  a->action = nullptr;
  EXPECT_EQ(pass(), "an");
  // Added after a purge within the same pass: still not advanced in it.
  auto p = probe("p");
  auto q = std::make_shared<Probe>("q", log);
  p->action = [&] {
    juggler->purge();
    juggler->add(q);
  };
  EXPECT_EQ(pass(), "anp");
  EXPECT_EQ(pass(), "q");
}

TEST_F(JugglerFixture, RemovedObjectStaysAliveUntilItsAdvanceReturns) {
  std::weak_ptr<Probe> weak;
  {
    auto a = probe("a");
    weak = a;
    a->action = [this, raw = a.get()] { juggler->remove(raw); };
  }
  EXPECT_EQ(pass(), "a");  // ASan would flag the ++advances on a freed probe
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(juggler->empty());
}

TEST_F(JugglerFixture, NestedJugglers) {
  auto inner = std::make_shared<anim::Juggler>();
  juggler->add(inner);
  auto a = std::make_shared<Probe>("a", log);
  inner->add(a);
  anim::TweenableValue v(0);
  auto tw = std::make_shared<anim::Tween>(v, 0.2);
  tw->animate("value", 1);
  inner->add(tw);
  EXPECT_EQ(pass(0.1), "a");
  EXPECT_EQ(pass(0.1), "a");
  EXPECT_DOUBLE_EQ(v.value, 1);
  EXPECT_FALSE(inner->contains(tw));  // the finished tween left the inner juggler
  EXPECT_TRUE(juggler->contains(inner));
  EXPECT_NEAR(inner->elapsedTime(), 0.2, 1e-12);
  juggler->remove(inner);  // detached: nothing below it runs
  EXPECT_EQ(pass(), "");
}

TEST_F(JugglerFixture, DelayedCallRunsOnceAndLeaves) {
  int calls = 0;
  auto dc = juggler->delayCall([&] { ++calls; }, 0.3);
  pass(0.2);
  EXPECT_EQ(calls, 0);
  pass(0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(juggler->contains(dc));
  EXPECT_TRUE(dc->isComplete());
  pass(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(JugglerFixture, RemovedDelayedCallNeverRuns) {
  int calls = 0;
  auto dc = juggler->delayCall([&] { ++calls; }, 0.3);
  pass(0.2);
  juggler->remove(dc);
  pass(1.0);
  EXPECT_EQ(calls, 0);
}

TEST_F(JugglerFixture, RepeatingDelayedCall) {
  int calls = 0;
  auto dc = juggler->delayCall([&] { ++calls; }, 0.1);
  dc->setRepeatCount(3);
  pass(0.25);  // two intervals fall into one long frame
  EXPECT_EQ(calls, 2);
  pass(0.1);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(juggler->contains(dc));

  // Forever, until its own call removes it: a long frame stops at that call.
  calls = 0;
  std::shared_ptr<anim::DelayedCall> forever;
  forever = juggler->delayCall(
      [&] {
        if (++calls == 2) juggler->remove(forever);
      },
      0.1);
  forever->setRepeatCount(0);
  pass(1.0);
  EXPECT_EQ(calls, 2);
  forever.reset();
}

TEST_F(JugglerFixture, DelayedCallRescheduledFromItsOwnCall) {
  // A call that schedules itself again (a polling loop) runs once per delay.
  int calls = 0;
  std::function<void()> loop = [&] {
    ++calls;
    juggler->delayCall(loop, 0.02);
  };
  juggler->delayCall(loop, 0.02);
  for (int i = 0; i < 5; ++i) pass(0.02);
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(juggler->size(), 1u);
}

TEST_F(JugglerFixture, RemoveAndContainTweensByTarget) {
  anim::TweenableValue a, b;
  auto ta1 = juggler->tween(a, 1, {.to = {{"value", 1}}});
  auto ta2 = juggler->tween(&a, 1, {.to = {{"value", 2}}, .delay = 1});
  auto tb = juggler->tween(b, 1, {.to = {{"value", 3}}});
  auto dc = juggler->delayCall([] {}, 1);
  // Made apart and handed over as a plain animatable: still a tween of b.
  std::shared_ptr<anim::IAnimatable> apart = std::make_shared<anim::Tween>(&b, 1);
  juggler->add(apart);
  EXPECT_TRUE(juggler->containsTweens(a));
  juggler->removeTweens(a);
  EXPECT_FALSE(juggler->containsTweens(a));
  EXPECT_FALSE(juggler->contains(ta1));
  EXPECT_FALSE(juggler->contains(ta2));
  EXPECT_TRUE(juggler->contains(apart));
  EXPECT_TRUE(juggler->contains(tb));
  EXPECT_TRUE(juggler->contains(dc));
  pass(0.5);
  EXPECT_EQ(a.value, 0);
  EXPECT_DOUBLE_EQ(b.value, 1.5);
  juggler->removeTweens(b);
  EXPECT_FALSE(juggler->contains(apart));
  EXPECT_FALSE(juggler->contains(tb));
  EXPECT_TRUE(juggler->contains(dc));

  // A destroyed target is not found any more.
  auto c = std::make_unique<anim::TweenableValue>();
  juggler->tween(*c, 1, {.to = {{"value", 1}}});
  anim::TweenTarget ref(*c);
  EXPECT_TRUE(juggler->containsTweens(ref));
  c.reset();
  EXPECT_FALSE(juggler->containsTweens(ref));
}

TEST_F(JugglerFixture, TweensAreFoundByTargetWhereverTheirSlotsMoved) {
  // Tweens among other objects, holes closed by a pass, slots removed and
  // added during a pass, a purge during a pass: removeTweens and
  // containsTweens must find exactly the target's tweens each time.
  anim::TweenableValue a, b;
  auto first = probe("p");
  auto ta = juggler->tween(a, 1, {.to = {{"value", 1}}});
  auto tb = juggler->tween(b, 1, {.to = {{"value", 1}}});
  auto second = probe("q");
  juggler->remove(first);
  pass();  // closes the hole: every slot moves down
  EXPECT_TRUE(juggler->containsTweens(a));
  EXPECT_TRUE(juggler->containsTweens(b));
  juggler->removeTweens(b);
  EXPECT_FALSE(juggler->containsTweens(b));
  EXPECT_TRUE(juggler->contains(ta));
  EXPECT_TRUE(juggler->contains(second));

  std::shared_ptr<anim::Tween> late;
  second->action = [&] {
    juggler->removeTweens(a);
    late = juggler->tween(b, 1, {.to = {{"value", 2}}});  // into a new slot during the pass
  };
  pass();
  second->action = nullptr;
  EXPECT_FALSE(juggler->containsTweens(a));
  EXPECT_TRUE(juggler->containsTweens(b));
  juggler->remove(late);
  EXPECT_FALSE(juggler->containsTweens(b)) << "a removed tween is not found";

  juggler->tween(a, 1, {.to = {{"value", 3}}});
  second->action = [&] {
    juggler->purge();
    juggler->tween(b, 1, {.to = {{"value", 4}}});
  };
  pass();
  EXPECT_FALSE(juggler->containsTweens(a)) << "purged";
  EXPECT_TRUE(juggler->containsTweens(b)) << "added after the purge";
  pass();
  juggler->removeTweens(b);
  EXPECT_TRUE(juggler->empty());
}

TEST_F(JugglerFixture, PurgeDropsTweensAndCalls) {
  anim::TweenableValue v;
  int calls = 0;
  juggler->tween(v, 1, {.to = {{"value", 1}}, .onComplete = [&] { ++calls; }});
  juggler->delayCall([&] { ++calls; }, 0.5);
  pass(0.25);
  juggler->purge();
  pass(2);
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(v.value, 0.25);  // stays where it was
  EXPECT_TRUE(juggler->empty());
}

TEST_F(JugglerFixture, RemovalsFindTheirObjectAfterCompaction) {
  std::vector<std::shared_ptr<Probe>> p;
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) p.push_back(probe(n));
  juggler->remove(p[1]);
  juggler->remove(p[3]);
  EXPECT_EQ(pass(), "acef");  // the holes are closed after this pass
  juggler->remove(p[4]);
  juggler->add(p[1]);
  EXPECT_EQ(pass(), "acfb");
  juggler->remove(p[0]);
  juggler->remove(p[5]);
  EXPECT_EQ(pass(), "cb");
  EXPECT_EQ(juggler->size(), 2u);
}

TEST_F(JugglerFixture, RestartingATargetsTweensFromACallback) {
  // A callback stops the running tweens of a rectangle and starts a new one,
  // as a power bar does when it is drained.
  anim::TweenableProperties rect;
  rect.set("width", 0);
  juggler->tween(rect, 1, {.to = {{"width", 100}}});
  juggler->delayCall(
      [&] {
        juggler->removeTweens(rect);
        juggler->tween(rect, 0.5, {.to = {{"width", 0}}});
      },
      0.25);
  juggler->tween(rect, 1, {.to = {{"width", 100}}, .delay = 0.1});  // after the call: not stepped
  pass(0.5);
  EXPECT_DOUBLE_EQ(rect.get("width"), 50);  // set by the first tween before the call
  EXPECT_TRUE(juggler->containsTweens(rect));
  pass(0.25);
  EXPECT_DOUBLE_EQ(rect.get("width"), 25);  // the drain from 50, halfway
  pass(0.25);
  EXPECT_DOUBLE_EQ(rect.get("width"), 0);
  EXPECT_TRUE(juggler->empty());
}

}  // namespace

namespace {

// An animatable that takes itself off a juggler when it is destroyed.
class SelfRemoving : public anim::IAnimatable {
 public:
  explicit SelfRemoving(anim::Juggler* j) : juggler_(j) {}
  ~SelfRemoving() override { juggler_->remove(this); }
  void advanceTime(double) override {}

 private:
  anim::Juggler* juggler_;
};

TEST(JugglerLifetime, DestructorsThatRemoveThemselvesAreSafe) {
  auto j = std::make_unique<anim::Juggler>();
  j->add(std::make_shared<SelfRemoving>(j.get()));
  j->add(std::make_shared<SelfRemoving>(j.get()));
  j->advanceTime(0.1);
  j->purge();
  j->add(std::make_shared<SelfRemoving>(j.get()));
  j.reset();  // ASan: no use of freed bookkeeping
}

}  // namespace
