// Display tree: bounds, hit tests, events and the tree's own events.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/anim/juggler.h"
#include "platform/anim/tween.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"

using namespace disp;

namespace {

// The tolerance absorbs rounding from sines, cosines and square roots in rotated and skewed
// bounds. A failure is reported in here and not at the calling line, so loops over cases set a
// SCOPED_TRACE to tell which case it was.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}

}  // namespace

TEST(Bounds, PivotRotationNegativeScaleInParentSpace) {
  struct Case {
    const char* name;
    double pivotX, pivotY, rotation, scaleX, scaleY;
    Rectangle expected;  // bounds of a 10 x 20 quad at (100, 50) in the parent
  };
  const double pi = std::numbers::pi;
  // Each expected box follows from moving the pivot to (100, 50) after scale and rotation. For the
  // last case the local x range 0..10 minus pivot 5 is -5..5, times -2 gives 10..-10, so x runs
  // 90..110; y is 0..20 times 0.5, so 50..60. A quarter turn takes (x, y) to (-y, x), which is why
  // the second box of that kind runs 90..110 and 45..55.
  const Case cases[] = {
      {"plain", 0, 0, 0, 1, 1, {100, 50, 10, 20}},
      {"pivot", 5, 10, 0, 1, 1, {95, 40, 10, 20}},
      {"quarter turn", 0, 0, pi / 2, 1, 1, {80, 50, 20, 10}},
      {"quarter turn about the centre", 5, 10, pi / 2, 1, 1, {90, 45, 20, 10}},
      {"mirrored", 0, 0, 0, -1, 1, {90, 50, 10, 20}},
      {"mirrored with pivot and scale", 5, 0, 0, -2, 0.5, {90, 50, 20, 10}},
  };
  {
    // skewX leans the y axis: (0, 20) goes to (-20 sin, 20 cos)
    auto parent = Sprite::create();
    auto q = Quad::create(10, 20);
    q->setPosition(100, 50);
    q->setSkewX(std::numbers::pi / 4);
    parent->addChild(q);
    // At 45 degrees sine and cosine are equal, so one number (about 14.14) is both how far the
    // bottom edge moves left and how tall the box becomes. The top edge stays at 100..110, hence
    // the width 10 + h.
    const double h = 20 / std::sqrt(2.0);
    expectRect(q->getBounds(parent.get()), 100 - h, 50, 10 + h, h);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = Sprite::create();
    auto q = Quad::create(10, 20);
    q->setPosition(100, 50);
    q->setPivotX(c.pivotX);
    q->setPivotY(c.pivotY);
    q->setRotation(c.rotation);
    q->setScaleX(c.scaleX);
    q->setScaleY(c.scaleY);
    parent->addChild(q);
    // The quad must already be a child of the parent here, since the parent's space is reached
    // through that link.
    expectRect(q->getBounds(parent.get()), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // own space is untouched by the transformation
    expectRect(q->getBounds(q.get()), 0, 0, 10, 20);
  }
}

TEST(Bounds, ContainersIncludeTransparentChildrenAndNestedTransforms) {
  auto root = Sprite::create();
  auto group = Sprite::create();
  group->setPosition(10, 10);
  group->setScale(2);
  root->addChild(group);
  auto a = Quad::create(5, 5);
  auto b = Quad::create(5, 5);
  b->setPosition(20, -3);
  b->setAlpha(0);  // transparent children still take room
  group->addChild(a);
  group->addChild(b);
  // In the group's own space a covers 0..5 on both axes and b covers x 20..25, y -3..2, so the
  // union is (0, -3) with size 25 x 8. Scaling by 2 and moving by 10 gives x 10, y 10 - 6 = 4 and
  // size 50 x 16. Leaving out the transparent b would shrink this to 10 x 10.
  expectRect(group->getBounds(root.get()), 10, 4, 50, 16);
  expectRect(group->getBounds(group.get()), 0, -3, 25, 8);
  // seen from a sibling's space
  auto other = Sprite::create();
  // This position is the top left corner of the group's box in the root, so in the sibling's space
  // the same box starts at 0, 0. The size stays 50 x 16 because the sibling itself is not scaled.
  other->setPosition(10, 4);
  root->addChild(other);
  expectRect(group->getBounds(other.get()), 0, 0, 50, 16);
  // an empty container is a point at its origin
  auto empty = Sprite::create();
  empty->setPosition(7, 8);
  root->addChild(empty);
  expectRect(empty->getBounds(root.get()), 7, 8, 0, 0);
}

TEST(Bounds, WidthSetterScalesAndAlignPivot) {
  auto parent = Sprite::create();
  auto q = Quad::create(40, 10);
  parent->addChild(q);
  // Setting a size changes the scale and leaves the 40 x 10 geometry alone: 80 / 40 gives 2, and
  // the height below gives 5 / 10 = 0.5.
  q->setWidth(80);
  EXPECT_DOUBLE_EQ(q->scaleX(), 2);
  EXPECT_DOUBLE_EQ(q->width(), 80);
  q->setHeight(5);
  EXPECT_DOUBLE_EQ(q->scaleY(), 0.5);
  // Pivots are in unscaled local units. The quad now shows as 80 x 5, yet the right bottom corner
  // is still (40, 10).
  q->alignPivot("right", "bottom");
  EXPECT_DOUBLE_EQ(q->pivotX(), 40);
  EXPECT_DOUBLE_EQ(q->pivotY(), 10);
  // Without arguments the pivot goes to the centre, half of 40 x 10.
  q->alignPivot();
  EXPECT_DOUBLE_EQ(q->pivotX(), 20);
  EXPECT_DOUBLE_EQ(q->pivotY(), 5);
  // a collapsed object keeps its scale instead of dividing by zero
  auto flat = Quad::create(0, 10);
  parent->addChild(flat);
  flat->setWidth(30);
  EXPECT_DOUBLE_EQ(flat->scaleX(), 1);
}

TEST(Bounds, ClipRectLimitsSpriteBounds) {
  auto root = Sprite::create();
  auto s = Sprite::create();
  root->addChild(s);
  s->addChild(Quad::create(100, 100));
  // The rectangle is in the sprite's own space. It lies wholly inside the 100 x 100 child, and the
  // sprite sits untransformed at the root's origin, so the bounds equal the rectangle itself.
  s->setClipRect(Rectangle(10, 20, 30, 40));
  expectRect(s->getBounds(root.get()), 10, 20, 30, 40);
  // clipRect() hands out the live rectangle, not a copy: a write through it must show in the next
  // bounds. The tween test at the end relies on the same thing.
  s->clipRect()->width = 5;  // tweened in place
  expectRect(s->getBounds(root.get()), 10, 20, 5, 40);
}

TEST(HitTest, VisibleAndTouchableCountAlphaDoesNot) {
  auto stage = Stage::create(200, 200);
  auto back = Quad::create(100, 100);
  auto front = Quad::create(50, 50);
  front->setPosition(25, 25);
  stage->addChild(back);
  stage->addChild(front);
  // The point lies in both quads, back covering 0..100 and front 25..75. The child added later is
  // on top and wins.
  EXPECT_EQ(stage->hitTest({30, 30}, true), front.get());
  front->setAlpha(0);  // transparent touch areas still catch touches
  EXPECT_EQ(stage->hitTest({30, 30}, true), front.get());
  front->setVisible(false);
  EXPECT_EQ(stage->hitTest({30, 30}, true), back.get());
  // Visibility is restored first, so that the touchable flag alone explains why the next hit falls
  // through to the quad behind.
  front->setVisible(true);
  front->setTouchable(false);
  EXPECT_EQ(stage->hitTest({30, 30}, true), back.get());
  // an untouchable container hides its whole subtree
  auto group = Sprite::create();
  auto inner = Quad::create(10, 10);
  group->addChild(inner);
  stage->addChild(group);
  // The group was added last, so its 10 x 10 child lies over the back quad at (5, 5). The
  // container itself is not the answer, the leaf inside it is.
  EXPECT_EQ(stage->hitTest({5, 5}, true), inner.get());
  group->setTouchable(false);
  EXPECT_EQ(stage->hitTest({5, 5}, true), back.get());
  // without the touch flag visibility is ignored too
  group->setTouchable(true);
  group->setVisible(false);
  EXPECT_EQ(stage->hitTest({5, 5}, false), inner.get());
  // a child collapsed to zero scale has no area to hit
  group->setVisible(true);
  auto flat = Quad::create(10, 10);
  flat->setScaleX(0);
  stage->addChild(flat);
  // The flat quad is the topmost child and its edge passes through (0, 0), but a zero scale has no
  // inverse to bring the point into its space. It has to be skipped, which leaves the inner quad
  // below it.
  EXPECT_EQ(stage->hitTest({0, 0}, true), inner.get());
  EXPECT_EQ(stage->hitTest({150, 150}, true), stage.get());
  // nothing hit inside the stage: the stage; outside: nothing
  EXPECT_EQ(stage->hitTest({150, 150}, true), stage.get());
  EXPECT_EQ(stage->hitTest({250, 10}, true), nullptr);
}

TEST(HitTest, TransformedChildrenAndClipRect) {
  auto stage = Stage::create(200, 200);
  auto s = Sprite::create();
  s->setPosition(100, 100);
  // With this turn a local point (x, y) lands at (100 - y, 100 + x) on the stage. Going back,
  // stage point (95, 130) is local (30, 5), inside the 40 x 10 quad, while (110, 105) is local (5,
  // -10), outside it.
  s->setRotation(std::numbers::pi / 2);
  stage->addChild(s);
  auto q = Quad::create(40, 10);
  s->addChild(q);
  // the quad now covers x 90..100, y 100..140
  EXPECT_EQ(stage->hitTest({95, 130}, true), q.get());
  EXPECT_EQ(stage->hitTest({110, 105}, true), stage.get());
  s->setClipRect(Rectangle(0, 0, 20, 10));  // local: the first half only
  // This point is local (10, 5), inside the clip's x range 0..20. The next one is local (30, 5):
  // still on the quad but clipped away, so the touch goes to the stage.
  EXPECT_EQ(stage->hitTest({95, 110}, true), q.get());
  EXPECT_EQ(stage->hitTest({95, 130}, true), stage.get());
}

TEST(Events, BubblingAndStopping) {
  auto stage = Stage::create(10, 10);
  auto mid = Sprite::create();
  auto leaf = Quad::create(1, 1);
  stage->addChild(mid);
  mid->addChild(leaf);
  std::vector<std::string> log;
  // The target stays the object that dispatched, while the current target changes with each link
  // on the way up. Comparing the two tells a direct call from a bubbled one.
  auto record = [&](const char* who, Event& e) {
    log.push_back(std::string(who) + ":" + (e.currentTarget() == e.target() ? "self" : "up"));
  };
  leaf->addEventListener("ping", [&](Event& e) { record("leaf", e); });
  mid->addEventListener("ping", [&](Event& e) { record("mid", e); });
  stage->addEventListener("ping", [&](Event& e) { record("stage", e); });

  leaf->dispatchEventWith("ping", true);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:self", "mid:up", "stage:up"}));

  log.clear();
  leaf->dispatchEventWith("ping", false);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:self"}));

  // stopPropagation lets the current object's other listeners run
  log.clear();
  // The returned id is kept because it is the handle for taking this one listener off again below.
  // Listeners run in the order they were added, so mid's recorder still logs before this one.
  auto stopper = mid->addEventListener("ping", [&](Event& e) {
    log.push_back("mid-stop");
    e.stopPropagation();
  });
  mid->addEventListener("ping", [&](Event&) { log.push_back("mid-after"); });
  leaf->dispatchEventWith("ping", true);
  // There is no "stage:up" at the end: the stop takes effect only between objects, after mid has
  // run its remaining listeners.
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:self", "mid:up", "mid-stop", "mid-after"}));

  // stopImmediatePropagation ends at once
  log.clear();
  // With the stopper gone, mid would log "mid:up" and "mid-after" for any event that got there.
  // The one-entry log below therefore shows that the immediate stop ends the bubbling as well as
  // leaf's own later listeners.
  mid->removeEventListener("ping", stopper);
  leaf->addEventListener("ping", [&](Event& e) { e.stopImmediatePropagation(); });
  leaf->addEventListener("ping", [&](Event&) { log.push_back("never"); });
  leaf->dispatchEventWith("ping", true);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf:self"}));
}

TEST(Events, ABubblingEventReachesItsOnlyListenerWhereverItIsOnTheWayUp) {
  // Four links; the one listener of "ping" sits on one of them, the others
  // listen to other types or had a "ping" listener removed.
  struct Case {
    int listener;  // 0: the leaf ... 3: the stage
    int removedAt;  // a removed "ping" listener here (-1: none)
  };
  // The removed listener is tried below, above and just under the live one. A link whose "ping"
  // listener was taken off must act like one that never had any, and must not end the climb early.
  for (Case c : {Case{0, -1}, Case{1, 0}, Case{2, 3}, Case{3, -1}, Case{3, 2}}) {
    SCOPED_TRACE(testing::Message() << "listener at " << c.listener << ", removed at " << c.removedAt);
    auto stage = Stage::create(10, 10);
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    auto leaf = Quad::create(1, 1);
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
    // The order from leaf to stage gives the case numbers their meaning, so it must not change
    // without them. The raw pointers stay valid because the owning pointers above live for the
    // whole iteration.
    const std::vector<DisplayObject*> links = {leaf.get(), inner.get(), outer.get(), stage.get()};
    // Every link thus has some listener, so a link with listeners is not the same as a link that
    // listens to "ping".
    for (auto* l : links) l->addEventListener("pong", [](Event&) { ADD_FAILURE() << "another type"; });
    if (c.removedAt >= 0) {
      auto id = links[c.removedAt]->addEventListener("ping", [](Event&) { ADD_FAILURE() << "removed"; });
      links[c.removedAt]->removeEventListener("ping", id);
    }
    std::vector<const EventDispatcher*> heard;
    links[c.listener]->addEventListener("ping", [&](Event& e) {
      heard.push_back(e.currentTarget());
      EXPECT_EQ(e.target(), leaf.get());
    });
    leaf->dispatchEventWith("ping", true);
    // Comparing the whole list checks both that the listener ran once and that the current target
    // was its own link.
    EXPECT_EQ(heard, std::vector<const EventDispatcher*>{links[c.listener]});
    leaf->dispatchEventWith("ping", false);
    // The list is not cleared between the two dispatches. A listener on the leaf hears both and
    // ends at 2, one higher up keeps the single entry from the bubbling event.
    EXPECT_EQ(heard.size(), c.listener == 0 ? 2u : 1u) << "without bubbling only the leaf hears it";
  }
}

TEST(Events, AddingAndRemovingDuringDispatch) {
  auto q = Quad::create(1, 1);
  std::vector<int> calls;
  // The ids are declared ahead because the first listener needs them, its own included, and they
  // are known only once addEventListener returns. It captures them by reference and reads them at
  // dispatch time, when both are set.
  ListenerId second = 0, self = 0;
  self = q->addEventListener("e", [&](Event&) {
    calls.push_back(1);
    // The lambda still reads its captures on the next lines, so the dispatcher has to keep the
    // running callable alive after it removed itself.
    q->removeEventListener("e", self);    // itself
    q->removeEventListener("e", second);  // a later one: not called any more
    q->addEventListener("e", [&](Event&) { calls.push_back(4); });  // from the next dispatch on
  });
  second = q->addEventListener("e", [&](Event&) { calls.push_back(2); });
  q->addEventListener("e", [&](Event&) { calls.push_back(3); });
  q->dispatchEventWith("e");
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  calls.clear();
  q->dispatchEventWith("e");
  // The first listener removed itself during the first dispatch, so it added the fourth only once
  // and the list has a single 4.
  EXPECT_EQ(calls, (std::vector<int>{3, 4}));
  // a removed id of another type is left alone
  calls.clear();
  ListenerId other = q->addEventListener("f", [&](Event&) { calls.push_back(5); });
  // Removal needs both the type and the id to match. Here the id belongs to an "f" listener, so
  // asking under "e" must leave it in place.
  q->removeEventListener("e", other);
  q->dispatchEventWith("f");
  EXPECT_EQ(calls, (std::vector<int>{5}));
  // once-listeners run once
  calls.clear();
  q->addEventListenerOnce("g", [&](Event&) { calls.push_back(6); });
  q->dispatchEventWith("g");
  q->dispatchEventWith("g");
  EXPECT_EQ(calls, (std::vector<int>{6}));
}

TEST(Events, CustomDataAndPayload) {
  auto q = Quad::create(1, 1);
  std::string seen;
  int payload = 0;
  q->addEventListener("custom", [&](Event& e) {
    seen = e.data()["empire"].toString();
    // any_cast throws std::bad_any_cast unless the held type is exactly int, which the literal 42
    // below provides.
    payload = std::any_cast<int>(e.payload);
  });
  Event e("custom", false, val::Value::object({{"empire", "rome"}}));
  // The payload is set on the event object itself, which is why this test builds the event by
  // hand. The listener gets that same object by reference.
  e.payload = 42;
  q->dispatchEvent(e);
  EXPECT_EQ(seen, "rome");
  EXPECT_EQ(payload, 42);
}

TEST(Events, TreeEventsAndRemovalFromAListener) {
  auto stage = Stage::create(10, 10);
  auto holder = Sprite::create();
  auto child = Sprite::create();
  auto grandchild = Quad::create(1, 1);
  // The pair is joined before any listener is attached, so this step leaves no entry in the log.
  child->addChild(grandchild);
  std::vector<std::string> log;
  for (auto* o : std::vector<DisplayObject*>{child.get(), grandchild.get()}) {
    // The name, type and object are copied into each listener, because these loop variables are
    // gone by the time the events fire.
    std::string n = o == child.get() ? "child" : "grand";
    for (const char* t : {events::ADDED, events::ADDED_TO_STAGE, events::REMOVED, events::REMOVED_FROM_STAGE})
      o->addEventListener(t, [&log, n, t, o](Event& e) {
        if (e.currentTarget() == o) log.push_back(n + ":" + t + (e.target() == o ? "" : "(bubbled)"));
      });
  }
  holder->addChild(child);  // not on a stage yet
  // The grandchild logs nothing: "added" is sent to the object that was added and travels up from
  // there, never down into its subtree.
  EXPECT_EQ(log, (std::vector<std::string>{"child:added"}));
  log.clear();
  stage->addChild(holder);  // the subtree reaches the stage
  // Now holder is the object being added, so child gets no "added" of its own. The stage event
  // goes to each object in the subtree instead, parent before child.
  EXPECT_EQ(log, (std::vector<std::string>{"child:addedToStage", "grand:addedToStage"}));
  EXPECT_EQ(grandchild->stage(), stage.get());
  log.clear();
  child->removeFromParent();
  // "removed" comes first, then the stage event for the whole subtree. The checks below show both
  // links cleared once the call has returned.
  EXPECT_EQ(log, (std::vector<std::string>{"child:removed", "child:removedFromStage", "grand:removedFromStage"}));
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(grandchild->stage(), nullptr);

  // a "removedFromStage" listener that drops the last reference
  auto temp = Sprite::create();
  // The weak pointer watches the sprite's lifetime without adding an owner, so it can show that
  // nothing else kept the sprite.
  std::weak_ptr<Sprite> weak = temp;
  bool told = false;
  // temp is captured by reference, so the reset inside drops the test's own reference in the
  // middle of the dispatch. The removal has to hold the sprite itself until the listener has
  // returned, and let go of it afterwards.
  temp->addEventListener(events::REMOVED_FROM_STAGE, [&](Event&) {
    told = true;
    temp.reset();
  });
  stage->addChild(temp);
  // holder is still on the stage as well, so the last index is what picks temp.
  stage->removeChildAt(stage->numChildren() - 1, true);
  EXPECT_TRUE(told);
  EXPECT_TRUE(weak.expired());
}

TEST(Events, TreeEventsReachTheirListenersWhereverTheySit) {
  // A piece with a child is added to a holder and taken off again; the
  // listeners of the four tree events sit on one link of the chain. Where
  // nobody listens no event is built, so each place must still be heard.
  enum Where { HOLDER, PIECE, BELOW };
  struct Case {
    Where where;
    bool onStage;
    std::vector<std::string> added, removed;
  };
  // The table states the routes. "added" and "removed" climb from the piece to the holder but
  // never reach down. The stage events go to the piece and to what is below it, do not bubble to
  // the holder, and are not sent at all when the holder is off the stage.
  const Case cases[] = {
      {HOLDER, true, {"holder:added(bubbled)"}, {"holder:removed(bubbled)"}},
      {HOLDER, false, {"holder:added(bubbled)"}, {"holder:removed(bubbled)"}},
      {PIECE, true, {"piece:added", "piece:addedToStage"}, {"piece:removed", "piece:removedFromStage"}},
      {PIECE, false, {"piece:added"}, {"piece:removed"}},
      {BELOW, true, {"below:addedToStage"}, {"below:removedFromStage"}},
      {BELOW, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "listener on " << c.where << (c.onStage ? ", on a stage" : ", off stage"));
    auto stage = Stage::create(10, 10);
    auto holder = Sprite::create();
    auto piece = Sprite::create();
    auto below = Sprite::create();
    auto leaf = Quad::create(1, 1);
    if (c.onStage) stage->addChild(holder);
    // The subtree is complete before the listeners go on, so only the later add and removal of the
    // piece can appear in the log.
    piece->addChild(below);
    below->addChild(leaf);
    const std::pair<DisplayObject*, const char*> links[] = {{holder.get(), "holder"}, {piece.get(), "piece"},
                                                            {below.get(), "below"}};
    std::vector<std::string> log;
    auto [o, n] = links[c.where];
    for (const char* t : {events::ADDED, events::ADDED_TO_STAGE, events::REMOVED, events::REMOVED_FROM_STAGE})
      o->addEventListener(t, [&log, n = std::string(n), t, o = o](Event& e) {
        log.push_back(n + ":" + t + (e.target() == o ? "" : "(bubbled)"));
      });
    holder->addChild(piece);
    EXPECT_EQ(log, c.added);
    log.clear();
    piece->removeFromParent();
    EXPECT_EQ(log, c.removed);
  }

  // A listener that an earlier tree event adds is heard by the next event
  // of the same change.
  auto stage = Stage::create(10, 10);
  auto holder = Sprite::create();
  auto piece = Sprite::create();
  auto below = Quad::create(1, 1);
  stage->addChild(holder);
  piece->addChild(below);
  std::vector<std::string> log;
  // "added" bubbles from the piece to the holder before the stage events go out. The listener that
  // it puts on below must count, so whether anybody listens has to be looked up for each event and
  // not once at the start of the change.
  holder->addEventListener(events::ADDED, [&](Event&) {
    below->addEventListener(events::ADDED_TO_STAGE, [&](Event&) { log.push_back("below:addedToStage"); });
  });
  holder->addEventListener(events::REMOVED, [&](Event&) {
    below->addEventListener(events::REMOVED_FROM_STAGE, [&](Event&) { log.push_back("below:removedFromStage"); });
  });
  holder->addChild(piece);
  // The same path in reverse: "removed" reaches the holder first and its listener prepares below
  // for "removedFromStage".
  piece->removeFromParent();
  EXPECT_EQ(log, (std::vector<std::string>{"below:addedToStage", "below:removedFromStage"}));
}

TEST(Tree, ChildOrderOperations) {
  auto s = Sprite::create();
  auto a = Quad::create(1, 1), b = Quad::create(1, 1), c = Quad::create(1, 1);
  s->addChild(a);
  s->addChild(b);
  // The order from here on: c a b after this line, a c b after the swap, c b a after a goes to
  // index 2, and c a b once b is added again. Adding a child it already has moves it, so the count
  // stays 3.
  s->addChildAt(c, 0);
  EXPECT_EQ(s->getChildIndex(c.get()), 0);
  s->swapChildren(a, c);
  EXPECT_EQ(s->getChildAt(0), a);
  s->setChildIndex(a, 2);
  EXPECT_EQ(s->getChildAt(2), a);
  s->addChild(b);  // re-adding moves to the top
  EXPECT_EQ(s->getChildAt(2), b);
  EXPECT_EQ(s->numChildren(), 3);
  // With three children index 9 is past the end. A refusal is reported by a null result, and a
  // successful add returns the child.
  EXPECT_EQ(s->addChildAt(Quad::create(1, 1), 9), nullptr);  // refused, no crash
  auto other = Sprite::create();
  other->addChild(b);  // taken from its old parent
  EXPECT_EQ(s->numChildren(), 2);
  EXPECT_EQ(b->parent(), other.get());
  EXPECT_EQ(other->addChild(other), nullptr);
  // Nor an ancestor into its descendant (the tree stays as it was).
  auto inner = Sprite::create();
  other->addChild(inner);
  // other already holds inner, so this would close a ring, and a walk up the parents would never
  // end. The checks that follow make sure that a refusal leaves both parent links and the child
  // count untouched.
  EXPECT_EQ(inner->addChild(other), nullptr);
  EXPECT_EQ(inner->addChildAt(other, 0), nullptr);
  EXPECT_EQ(other->parent(), nullptr);
  EXPECT_EQ(inner->parent(), other.get());
  EXPECT_EQ(inner->numChildren(), 0);
  EXPECT_EQ(inner->addChild(s), s) << "an unrelated container may go in";
  s->removeChildren();
  EXPECT_EQ(s->numChildren(), 0);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(Tween, PropertiesByName) {
  auto q = Quad::create(10, 10);
  auto parent = Sprite::create();
  parent->addChild(q);
  // The value 0.25 is exact in binary and lies within the range of every property here, alpha
  // included, so it can be read back unchanged.
  for (const char* n : {"x", "y", "scaleX", "scaleY", "rotation", "alpha", "pivotX", "pivotY", "skewX", "skewY"}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(q->setTweenProperty(n, 0.25));
    // This start value differs from the expected one, so a getter that returns true without
    // writing is caught.
    double v = -1;
    EXPECT_TRUE(q->getTweenProperty(n, v));
    EXPECT_DOUBLE_EQ(v, 0.25);
  }
  // Alpha is limited to at most 1, also when it is set by name, so an overshooting tween cannot
  // leave the range.
  q->setTweenProperty("alpha", 3);
  EXPECT_DOUBLE_EQ(q->alpha(), 1);
  double unknown;
  EXPECT_FALSE(q->getTweenProperty("glow", unknown));
  Rectangle r(1, 2, 3, 4);
  // A rectangle takes properties by name just as a display object does, which is what lets a
  // juggler tween a clip rectangle.
  r.setTweenProperty("width", 9);
  EXPECT_DOUBLE_EQ(r.width, 9);
}

TEST(Tween, JugglerDrivesObjectsAndClipRectangles) {
  anim::Juggler juggler;
  auto s = Sprite::create();
  s->setClipRect(Rectangle(0, 0, 0, 10));
  // Only the end values are given, the start values are read from the objects: x from 0 to 100 and
  // width from 0 to 50. Half of the one second gives 50 and 25.
  juggler.tween(s, 1.0, {.to = {{"x", 100}}});
  // The tween gets the sprite's live rectangle, so the clip must be set before this line.
  juggler.tween(s->clipRect(), 1.0, {.to = {{"width", 50}}});
  juggler.advanceTime(0.5);
  EXPECT_DOUBLE_EQ(s->x(), 50);
  EXPECT_DOUBLE_EQ(s->clipRect()->width, 25);
}
