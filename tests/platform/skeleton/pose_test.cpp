// Pose evaluation: easing between keys, layers, rotation blending, alpha.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "platform/anim/transitions.h"

namespace {

skel::ArmaturePtr build(const std::shared_ptr<skel::SkeletonData>& data) {
  auto f = skel::Factory::create();
  f->addTextureAtlas(skeltest::makeAtlas());
  f->addSkeletonData(data);
  return f->buildArmature();
}

TEST(Pose, KeysInterpolateWithTheirEase) {
  struct Row {
    const char* ease;
    double t;  // seconds into the 1 s way from 0 to 10
    double x;
  };
  const Row rows[] = {{"", 0.25, 2.5},
                      {"linear", 0.5, 5},
                      {"step", 0.9, 0},
                      {"easeIn", 0.5, 10 * anim::Transitions::easeIn(0.5)},
                      {"easeOutBack", 0.3, 10 * anim::Transitions::easeOutBack(0.3)}};
  for (const Row& r : rows) {
    auto data = std::make_shared<skel::SkeletonData>("e", 10);
    auto& a = data->addArmature("a");
    a.addBone("b", "", {.x = -7});
    a.addAnimation("m", 20).key("b", 0, {.x = 0}, r.ease).key("b", 10, {.x = 10});
    auto arm = build(data);
    EXPECT_DOUBLE_EQ(arm->getBone("b")->pose().x, -7) << "rest pose before any animation";
    arm->animation().gotoAndPlay("m", 0);
    arm->advanceTime(r.t);
    EXPECT_NEAR(arm->getBone("b")->pose().x, r.x, 1e-9) << r.ease;
    arm->advanceTime(1.5 - r.t);  // after the last key: the last value holds
    EXPECT_NEAR(arm->getBone("b")->pose().x, 10, 1e-9) << r.ease;
  }
}

TEST(Pose, LayersRotationAndAlpha) {
  auto data = std::make_shared<skel::SkeletonData>("l", 10);
  auto& a = data->addArmature("a");
  a.addBone("b", "", {.rotation = 0});
  a.addBone("other", "", {.x = 3});
  a.addSlot("s", "b").image("dot");
  a.addAnimation("base", 10, {.playTimes = 0})
      .key("b", 0, {.x = 10, .rotation = 170, .alpha = 1})
      .key("other", 0, {.x = 30});
  a.addAnimation("top", 10, {.playTimes = 0}).key("b", 0, {.x = 20, .rotation = -170, .alpha = 0});
  auto arm = build(data);
  arm->animation().gotoAndPlay("base", 0);
  skel::AnimationState* top = arm->animation().gotoAndPlay("top", 0, -1, NAN, 1);
  arm->advanceTime(0.1);
  // The upper layer at full weight hides the lower one for its bone; the
  // bone it does not animate keeps the lower layer's pose.
  EXPECT_DOUBLE_EQ(arm->getBone("b")->pose().x, 20);
  EXPECT_DOUBLE_EQ(arm->getBone("other")->pose().x, 30);
  top->setWeight(0.5);
  arm->advanceTime(0.1);
  EXPECT_DOUBLE_EQ(arm->getBone("b")->pose().x, 15);
  // 170 and -170 meet at 180 (the short way), not at 0.
  EXPECT_NEAR(std::abs(std::remainder(arm->getBone("b")->pose().rotation, 360)), 180, 1e-9);
  EXPECT_NEAR(arm->getSlot("s")->display()->alpha(), 0.5, 1e-9);
}

}  // namespace
