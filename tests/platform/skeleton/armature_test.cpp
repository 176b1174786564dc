// Armatures: child armatures, listeners, display, factory and world clock.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"
#include "platform/display/image.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/world_clock.h"
#include "test_support.h"

namespace {

TEST(Armature, NestedChildArmaturesByBoneNameAdvanceWithTheirParent) {
  auto factory = skeltest::makeFactory();
  auto guide = factory->buildArmature("guide");
  ASSERT_TRUE(guide);
  skel::ArmaturePtr eyes = guide->getBone("Head.eyes")->childArmature();
  ASSERT_TRUE(eyes);
  EXPECT_EQ(eyes->name(), "eyes");
  EXPECT_EQ(eyes->parentArmature(), guide.get());
  skel::ArmaturePtr pupil1 = eyes->getBone("Head.eyes.pupil1")->childArmature();
  skel::ArmaturePtr pupil2 = eyes->childArmature("Head.eyes.pupil2");
  ASSERT_TRUE(pupil1);
  ASSERT_TRUE(pupil2);
  EXPECT_NE(pupil1, pupil2);  // each slot has its own armature
  // The full path from the top finds the same bone.
  EXPECT_EQ(guide->getBone("Head.eyes.pupil1"), eyes->getBone("Head.eyes.pupil1"));
  EXPECT_EQ(guide->getBone("Head"), guide->bones()[0].get());
  EXPECT_EQ(guide->getBone("Head.nose"), nullptr);
  EXPECT_EQ(guide->childArmature("Head"), nullptr);  // a bone without one

  pupil1->animation().gotoAndPlay("left", 0);
  skeltest::Recorder events;
  events.attach(*pupil1);
  guide->advanceTime(0.5);
  EXPECT_DOUBLE_EQ(pupil1->getBone("p")->pose().x, 5);
  EXPECT_DOUBLE_EQ(pupil2->getBone("p")->pose().x, 0);  // not playing
  guide->advanceTime(0.5);
  EXPECT_EQ(events.count("complete"), 1);

  // The pupil's dot is drawn where the bones put it: guide Head (0, -100)
  // > Head.eyes (5, 0) > pupil1 (-10, 0) > p (10, 0).
  auto dot = pupil1->getSlot("dot")->display();
  disp::Point at = dot->localToGlobal(disp::Point(0, 0));
  EXPECT_NEAR(at.x, 5, 1e-9);
  EXPECT_NEAR(at.y, -100, 1e-9);
}

TEST(Armature, ChildArmatureStartsItsDeclaredAnimation) {
  auto hero = skeltest::makeFactory()->buildArmature("hero");
  auto head = hero->childArmature("head");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->animation().lastAnimationName(), "default");
  EXPECT_TRUE(head->animation().isPlaying());
}

TEST(Armature, ListenerForOneFiringRunsOnceAndTokensRemove) {
  auto hero = skeltest::makeFactory()->buildArmature("hero");
  int once = 0, always = 0, removed = 0;
  hero->addEventListenerOnce("loopComplete", [&](disp::Event&) { ++once; });
  hero->addEventListener("loopComplete", [&](disp::Event&) { ++always; });
  disp::ListenerId id = hero->addEventListener("loopComplete", [&](disp::Event&) { ++removed; });
  hero->removeEventListener("loopComplete", id);
  hero->animation().gotoAndPlay("run", 0);
  hero->advanceTime(3.5);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(always, 3);
  EXPECT_EQ(removed, 0);
}

TEST(Armature, ListenersMayPlayAnimationsOrDisposeTheArmature) {
  auto factory = skeltest::makeFactory();
  auto hero = factory->buildArmature("hero");
  std::string label;
  hero->addEventListener("animationFrameEvent", [&](disp::Event& e) {
    label = e.data()["frameLabel"].toString();
  });
  hero->addEventListener("complete", [&](disp::Event& e) {
    auto& ae = dynamic_cast<skel::AnimationEvent&>(e);
    EXPECT_EQ(ae.animationName(), "jump");
    ae.armature()->animation().gotoAndPlay("run", 0);
  });
  hero->animation().gotoAndPlay("jump", 0);
  hero->advanceTime(1.0);
  EXPECT_EQ(hero->animation().lastAnimationName(), "run");
  hero->advanceTime(0.6);
  EXPECT_EQ(label, "stepR");

  // Disposing from a listener stops the remaining events; the last owner
  // may go away inside the dispatch.
  int after = 0;
  skel::Armature* raw = hero.get();
  hero->addEventListener("loopComplete", [&](disp::Event&) {
    raw->dispose();
    hero.reset();
  });
  raw->addEventListener("animationFrameEvent", [&](disp::Event&) { ++after; });
  after = 0;
  raw->advanceTime(0.6);  // 1.6 -> 2.2: loopComplete, then stepL of the next pass
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(hero);
}

TEST(Armature, DisplayPlacesImagesFromBonesAndFlipsWithNegativeScale) {
  auto hero = skeltest::makeFactory()->buildArmature("hero");
  auto sprite = hero->display();
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->touchable());
  // The body picture (20 x 40, pivot at its bottom centre) stands on the
  // body bone at (0, -50); the head has no picture.
  disp::Rectangle b = sprite->getBounds(sprite.get());
  EXPECT_NEAR(b.x, -10, 1e-9);
  EXPECT_NEAR(b.y, -90, 1e-9);
  EXPECT_NEAR(b.width, 20, 1e-9);
  EXPECT_NEAR(b.height, 40, 1e-9);

  auto parent = disp::Sprite::create();
  parent->addChild(sprite);
  sprite->setScaleX(-2);
  sprite->setX(100);
  disp::Rectangle flipped = sprite->getBounds(parent.get());
  EXPECT_NEAR(flipped.x, 80, 1e-9);
  EXPECT_NEAR(flipped.width, 40, 1e-9);
  // Same bounds every frame of a pose that does not move.
  hero->animation().gotoAndPlay("three", 0);
  for (int i = 0; i < 5; ++i) {
    hero->advanceTime(0.3);
    disp::Rectangle again = sprite->getBounds(parent.get());
    EXPECT_NEAR(again.x, 80, 1e-9);
    EXPECT_NEAR(again.y, -90, 1e-9);
  }
  // A touch on the picture finds the armature's display tree.
  EXPECT_NE(sprite->hitTest(disp::Point(0, -60), true), nullptr);
  EXPECT_EQ(sprite->hitTest(disp::Point(0, 10), true), nullptr);
}

TEST(Armature, RotatedAndScaledBonesCompose) {
  auto data = std::make_shared<skel::SkeletonData>("r", 10);
  auto& a = data->addArmature("arm");
  a.addBone("base", "", {.rotation = 90, .scaleX = 2});
  a.addBone("tip", "base", {.x = 10});
  a.addSlot("tip", "tip").image("dot", {.pivotX = 0, .pivotY = 0});
  auto f = skel::Factory::create();
  f->addTextureAtlas(skeltest::makeAtlas(), "r");
  f->addSkeletonData(data);
  auto arm = f->buildArmature();
  // tip at x 10 in base space: scaled by 2, turned 90 degrees clockwise -> (0, 20).
  auto dot = arm->getSlot("tip")->display();
  disp::Point p = dot->getTransformationMatrix(arm->display().get()).transform(disp::Point(0, 0));
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, 20, 1e-9);
  // The picture's x axis points down and is twice as long.
  disp::Point q = dot->getTransformationMatrix(arm->display().get()).transform(disp::Point(1, 0));
  EXPECT_NEAR(q.x - p.x, 0, 1e-9);
  EXPECT_NEAR(q.y - p.y, 2, 1e-9);
}

TEST(Factory, BuildsANewArmatureEachCallAndDisposeSparesTheAtlas) {
  auto factory = skeltest::makeFactory();
  auto a = factory->buildArmature();  // the first armature of the data
  auto b = factory->buildArmature();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "hero");
  EXPECT_NE(a->display(), b->display());

  auto parent = disp::Sprite::create();
  parent->addChild(a->display());
  auto image = std::dynamic_pointer_cast<disp::Image>(a->getSlot("body")->display());
  ASSERT_TRUE(image);
  disp::TexturePtr tex = image->texture();
  a->dispose();
  a->dispose();  // twice is fine
  EXPECT_TRUE(a->disposed());
  EXPECT_EQ(parent->numChildren(), 0);
  a->advanceTime(1);  // does nothing

  disp::TextureAtlasPtr atlas = factory->getTextureAtlas("test");
  ASSERT_TRUE(atlas);
  EXPECT_TRUE(atlas->hasRegion("body"));
  EXPECT_FALSE(atlas->texture()->disposed());
  EXPECT_FALSE(tex->disposed());
  auto c = factory->buildArmature("hero");
  ASSERT_TRUE(c);
  auto cImage = std::dynamic_pointer_cast<disp::Image>(c->getSlot("body")->display());
  ASSERT_TRUE(cImage && cImage->texture());
  EXPECT_EQ(cImage->texture()->width(), 20);
  // b, built before, still animates.
  b->animation().gotoAndPlay("run", 0);
  b->advanceTime(0.5);
  EXPECT_DOUBLE_EQ(b->getBone("body")->pose().x, 5);

  // A factory dispose forgets, but does not dispose, the shared atlas.
  factory->dispose();
  EXPECT_FALSE(atlas->texture()->disposed());
  vktest::TraceCapture quiet;
  EXPECT_EQ(factory->buildArmature(), nullptr);
}

TEST(Factory, UnknownNamesAndMissingPicturesAreReportedNotFatal) {
  vktest::TraceCapture traces;
  auto factory = skeltest::makeFactory();
  EXPECT_EQ(factory->buildArmature("nobody"), nullptr);
  EXPECT_EQ(factory->buildArmature("hero", "no-data"), nullptr);
  EXPECT_FALSE(traces.lines().empty());

  auto data = skeltest::makeData();
  data->armatures().front().addSlot("ghost", "body").image("no-region").armature("no-armature");
  auto loop = &data->addArmature("loop");
  loop->addBone("b");
  loop->addSlot("self", "b").armature("loop");  // contains itself
  auto f = skel::Factory::create();
  f->addTextureAtlas(skeltest::makeAtlas());
  f->addSkeletonData(data);
  traces.clear();
  auto hero = f->buildArmature("hero");
  ASSERT_TRUE(hero);
  ASSERT_EQ(traces.lines().size(), 2u);  // each unusable display once, at build time
  EXPECT_NE(traces.lines()[0].find("no-region"), std::string::npos);
  EXPECT_NE(traces.lines()[1].find("no-armature"), std::string::npos);
  EXPECT_EQ(hero->getSlot("ghost")->displayCount(), 2);
  EXPECT_TRUE(f->buildArmature("loop"));  // cut after a few levels
}

// Every armature of a build, the armature itself and its children at every level.
int countArmatures(const skel::Armature& a) {
  int n = 1;
  for (const auto& slot : a.slots())
    for (int i = 0; i < slot->displayCount(); ++i)
      if (auto child = slot->childArmatureAt(i)) n += countArmatures(*child);
  return n;
}

TEST(Factory, AnArmatureShowingItselfInSeveralSlotsBuildsABoundedNumber) {
  // Four slots that show the armature itself: within the depth limit alone
  // one build would make 4^0 + 4^1 + ... + 4^8 armatures.
  auto data = std::make_shared<skel::SkeletonData>("fan");
  auto& fan = data->addArmature("fan");
  fan.addBone("b");
  for (const char* slot : {"s1", "s2", "s3", "s4"}) fan.addSlot(slot, "b").armature("fan");
  auto f = skel::Factory::create();
  f->addSkeletonData(data);
  vktest::TraceCapture traces;
  auto built = f->buildArmature("fan");
  ASSERT_TRUE(built);
  EXPECT_EQ(countArmatures(*built), 256);
  EXPECT_EQ(traces.count("more than 256 armatures in one build"), 1) << traces.text();
  // The limit is per build: the next one makes as many again.
  auto again = f->buildArmature("fan");
  ASSERT_TRUE(again);
  EXPECT_EQ(countArmatures(*again), 256);
}

TEST(WorldClock, AdvancesItsArmaturesAndTheirChildren) {
  skel::WorldClock& clock = skel::WorldClock::clock;
  clock.clear();
  auto factory = skeltest::makeFactory();
  auto guide = factory->buildArmature("guide");
  auto hero = factory->buildArmature("hero");
  clock.add(guide);
  clock.add(hero);
  clock.add(hero);
  EXPECT_EQ(clock.size(), 2u);
  EXPECT_TRUE(clock.contains(hero.get()));
  auto pupil = guide->childArmature("Head.eyes.pupil1");
  pupil->animation().gotoAndPlay("left", 0);
  hero->animation().gotoAndPlay("run", 0);
  clock.advanceTime(0.25);
  EXPECT_DOUBLE_EQ(pupil->getBone("p")->pose().x, 2.5);
  EXPECT_DOUBLE_EQ(hero->getBone("body")->pose().x, 2.5);

  clock.remove(hero.get());
  EXPECT_FALSE(clock.contains(hero.get()));
  clock.advanceTime(0.25);
  EXPECT_DOUBLE_EQ(hero->getBone("body")->pose().x, 2.5);
  EXPECT_DOUBLE_EQ(pupil->getBone("p")->pose().x, 5);

  // A listener that clears the clock mid-advance is safe.
  auto other = factory->buildArmature("hero");
  clock.add(hero);
  clock.add(other);
  guide->addEventListener("start", [&](disp::Event&) { clock.clear(); });
  guide->animation().gotoAndPlay("loop", 0);
  clock.advanceTime(0.25);
  EXPECT_EQ(clock.size(), 0u);
  EXPECT_DOUBLE_EQ(hero->getBone("body")->pose().x, 2.5);  // removed before its turn

  // Disposed armatures drop out.
  clock.add(other);
  other->dispose();
  clock.advanceTime(0.1);
  EXPECT_EQ(clock.size(), 0u);
}

TEST(WorldClock, MinusOneAdvancesByTheRuntimesElapsedTime) {
  vktest::TraceCapture quiet;
  auto runtime = std::make_unique<rt::Runtime>(vktest::headlessOptions());
  skel::WorldClock clock;
  auto hero = skeltest::makeFactory()->buildArmature("hero");
  hero->animation().gotoAndPlay("run", 0);
  clock.add(hero);
  clock.advanceTime(-1);  // the first call: nothing elapsed yet
  EXPECT_DOUBLE_EQ(hero->getBone("body")->pose().x, 0);
  runtime->step(0.25);
  clock.advanceTime(-1);
  EXPECT_DOUBLE_EQ(hero->getBone("body")->pose().x, 2.5);
  runtime->step(0.125);
  clock.advanceTime(0.5);  // an explicit time also resets the real-time mark
  runtime->step(0.125);
  clock.advanceTime(-1);
  EXPECT_DOUBLE_EQ(hero->getBone("body")->pose().x, 2.5 + 5 + 1.25);
  clock.clear();
  runtime.reset();
}

}  // namespace
