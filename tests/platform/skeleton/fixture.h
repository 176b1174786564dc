#pragma once
// Shared content for the skeleton tests: a small skeleton built in code.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/skeleton/armature.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_data.h"

namespace skeltest {

// Frame rate 10, so frame f is at f / 10 s and 10 frames last 1 s.
//  "hero": bones root > body (y -50) > head (y -40); slot "body" shows the
//    region "body" (20 x 40, pivot at its bottom centre), slot "head" the
//    child armature "head" playing "default".
//    Animations (all on body.x): "run" 0 -> 10 over 10 frames, for ever,
//    labels "stepL" at 0 and "stepR" at 5; "jump" x 100 for 10 frames, once;
//    "three" 10 frames, 3 times; "pose" (no length), once; "fadey" 10
//    frames with its own fade-in of 0.5 s; "swap" display index 0 -> 1 at 5.
//  "guide": bones "Head" > "Head.eyes"; slot "eyes" shows "eyes".
//  "eyes": bones "Head.eyes.pupil1", "Head.eyes.pupil2", each with a slot
//    showing "pupil"; animation "blink".
//  "pupil": bone "p" with the region "dot"; animation "left": p.x 0 -> 10
//    over 10 frames, once.
//  "head": bone "skull"; animations "default" and "scream".
inline std::shared_ptr<skel::SkeletonData> makeData() {
  auto data = std::make_shared<skel::SkeletonData>("test", 10);
  auto& hero = data->addArmature("hero");
  hero.addBone("root");
  hero.addBone("body", "root", {.y = -50});
  hero.addBone("head", "body", {.y = -40});
  hero.addSlot("body", "body").image("body", {.pivotX = 10, .pivotY = 40}).image("dot");
  hero.addSlot("head", "head").armature("head", "default");
  auto& run = hero.addAnimation("run", 10, {.playTimes = 0});
  run.key("body", 0, {.x = 0}).key("body", 10, {.x = 10});
  run.label(0, "stepL").label(5, "stepR");
  hero.addAnimation("jump", 10).key("body", 0, {.x = 100});
  hero.addAnimation("three", 10, {.playTimes = 3}).key("body", 0, {.x = 0});
  hero.addAnimation("pose").key("body", 0, {.y = -60}).label(0, "only");
  hero.addAnimation("fadey", 10, {.fadeInTime = 0.5}).key("body", 0, {.x = 50});
  hero.addAnimation("swap", 10).key("body", 0, {.displayIndex = 0}).key("body", 5, {.displayIndex = 1});

  auto& guide = data->addArmature("guide");
  guide.addBone("Head", "", {.y = -100});
  guide.addBone("Head.eyes", "Head", {.x = 5});
  guide.addSlot("eyes", "Head.eyes").armature("eyes");
  guide.addAnimation("loop", 10, {.playTimes = 0});

  auto& eyes = data->addArmature("eyes");
  eyes.addBone("Head.eyes.pupil1", "", {.x = -10});
  eyes.addBone("Head.eyes.pupil2", "", {.x = 10});
  eyes.addSlot("pupil1", "Head.eyes.pupil1").armature("pupil");
  eyes.addSlot("pupil2", "Head.eyes.pupil2").armature("pupil");
  eyes.addAnimation("blink", 4);

  auto& pupil = data->addArmature("pupil");
  pupil.addBone("p");
  pupil.addSlot("dot", "p").image("dot", {.pivotX = 0, .pivotY = 0});
  pupil.addAnimation("left", 10).key("p", 0, {.x = 0}).key("p", 10, {.x = 10});

  auto& head = data->addArmature("head");
  head.addBone("skull");
  head.addAnimation("default", 10, {.playTimes = 0});
  head.addAnimation("scream", 10);
  return data;
}

inline disp::TextureAtlasPtr makeAtlas() {
  auto atlas = disp::TextureAtlas::create(disp::Texture::empty(64, 64));
  atlas->addRegion("body", disp::Rectangle(0, 0, 20, 40));
  atlas->addRegion("dot", disp::Rectangle(20, 0, 4, 4));
  return atlas;
}

inline skel::FactoryPtr makeFactory() {
  auto f = skel::Factory::create();
  f->addTextureAtlas(makeAtlas(), "test");
  f->addSkeletonData(makeData(), "test");
  return f;
}

// Records the events of an armature as "type:label" (label only for frame events).
struct Recorder {
  std::vector<std::string> seen;
  void attach(skel::Armature& a) {
    for (const char* t : {"start", "complete", "loopComplete", "animationFrameEvent"})
      a.addEventListener(t, [this](disp::Event& e) {
        auto* ae = dynamic_cast<skel::AnimationEvent*>(&e);
        std::string s = e.type();
        if (ae && !ae->frameLabel().empty()) s += ":" + ae->frameLabel();
        seen.push_back(s);
      });
  }
  int count(const std::string& s) const {
    int n = 0;
    for (auto& e : seen) n += e == s;
    return n;
  }
};

}  // namespace skeltest
