// A dozen armatures of 16 bones (with a child armature each) on the world
// clock, cross-fading between two animations, advanced at 60 frames per
// second. One iteration is one frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/display/texture.h"
#include "platform/display/texture_atlas.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/world_clock.h"

namespace {

// Builds the skeleton both benchmarks share. `bones` counts the root, so 10 gives root plus b1 to
// b9. It has to be at least 4, because the display keys below name b3.
std::shared_ptr<skel::SkeletonData> makeRunner(int bones) {
  auto data = std::make_shared<skel::SkeletonData>("runner", 24);
  auto& a = data->addArmature("runner");
  a.addBone("root");
  // Apart from b1, which hangs on root, bone i hangs on bone i / 2, which gives a binary tree: b2
  // and b3 under b1, b4 and b5 under b2. The parent's index is always the lower one, so a parent
  // is added before its children.
  for (int i = 1; i < bones; ++i)
    a.addBone("b" + std::to_string(i), i == 1 ? "root" : "b" + std::to_string(i / 2),
              {.x = 3.0 * i, .y = -10.0, .rotation = 2.0 * i});
  for (int i = 1; i < bones; ++i)
    a.addSlot("s" + std::to_string(i), "b" + std::to_string(i)).image("part").image("part2");
  a.addSlot("head", "b1").armature("head", "default");
  // Both animations get the same keys and differ only in name, so a switch between them changes no
  // workload.
  for (const char* name : {"run", "jump"}) {
    auto& anim = a.addAnimation(name, 16, {.playTimes = 0, .fadeInTime = 0.2});
    for (int i = 1; i < bones; ++i) {
      std::string b = "b" + std::to_string(i);
      // The key at 16 repeats the one at 0, so the pose meets itself at the end of a pass: for b2,
      // x goes 6, 8, 6.
      anim.key(b, 0, {.x = 3.0 * i, .rotation = -10, .scaleX = 1}, "easeInOut")
          .key(b, 8, {.x = 3.0 * i + 2, .rotation = 10, .scaleX = 1.1}, "easeInOut")
          .key(b, 16, {.x = 3.0 * i, .rotation = -10, .scaleX = 1});
    }
    anim.key("b3", 0, {.displayIndex = 0}).key("b3", 8, {.displayIndex = 1});
    anim.label(0, "stepL").label(8, "stepR");
  }
  // The slot "head" above refers to this armature by name, so the two strings must stay equal.
  auto& head = data->addArmature("head");
  head.addBone("skull");
  head.addBone("jaw", "skull", {.y = 10});
  head.addSlot("skull", "skull").image("part");
  head.addSlot("jaw", "jaw").image("part2");
  head.addAnimation("default", 12, {.playTimes = 0}).key("jaw", 0, {.y = 10}).key("jaw", 6, {.y = 14}).key("jaw", 12, {.y = 10});
  return data;
}

// All building happens before the timed loop. The region names must match the images named in
// makeRunner, and the atlas and the skeleton data are registered under the same name.
void BM_DozenArmaturesFrame(benchmark::State& state) {
  const int bones = static_cast<int>(state.range(0));
  auto atlas = disp::TextureAtlas::create(disp::Texture::empty(128, 128));
  atlas->addRegion("part", disp::Rectangle(0, 0, 16, 32));
  atlas->addRegion("part2", disp::Rectangle(16, 0, 16, 32));
  auto factory = skel::Factory::create();
  factory->addTextureAtlas(atlas, "runner");
  factory->addSkeletonData(makeRunner(bones), "runner");
  skel::WorldClock clock;
  std::vector<skel::ArmaturePtr> armatures;
  int frames = 0;
  for (int i = 0; i < 12; ++i) {
    auto arm = factory->buildArmature();
    arm->addEventListener("animationFrameEvent", [&frames](disp::Event&) { ++frames; });
    arm->animation().gotoAndPlay("run", 0);
    clock.add(arm);
    armatures.push_back(arm);
  }
  int frame = 0;
  for (auto _ : state) {
    // The count is raised before the test, so the first switch comes in frame 30, to "jump" (30 %
    // 60 is not 0), the next in frame 60, back to "run".
    if (++frame % 30 == 0)  // a cross-fade every half second on every armature
      for (auto& a : armatures) a->animation().gotoAndPlay(frame % 60 ? "jump" : "run");
    clock.advanceTime(1.0 / 60);
  }
  benchmark::DoNotOptimize(frames);
  // Repeats the bound of the building loop above; change both together.
  state.counters["armatures"] = 12;
}
BENCHMARK(BM_DozenArmaturesFrame)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// The armature is dropped within the iteration, so letting go of it is timed along with building
// it.
void BM_BuildArmature(benchmark::State& state) {
  auto atlas = disp::TextureAtlas::create(disp::Texture::empty(128, 128));
  atlas->addRegion("part", disp::Rectangle(0, 0, 16, 32));
  atlas->addRegion("part2", disp::Rectangle(16, 0, 16, 32));
  auto factory = skel::Factory::create();
  factory->addTextureAtlas(atlas, "runner");
  factory->addSkeletonData(makeRunner(20), "runner");
  for (auto _ : state) benchmark::DoNotOptimize(factory->buildArmature());
}
BENCHMARK(BM_BuildArmature)->Unit(benchmark::kMicrosecond);

}  // namespace
