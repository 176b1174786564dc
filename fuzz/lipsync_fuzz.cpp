// Fuzzes the lip-sync track reader: the voice-over player reads any track
// file "vo/<id>.xml" and plays its clip to the end, driving the host's
// armatures frame by frame, without undefined behaviour. The player runs on
// a headless runtime with the manual clock over a bundle of one clip.
#include <memory>
#include <vector>

#include "fuzz_runtime.h"
#include "fuzz_support.h"
#include "managers/IVOHost.h"
#include "managers/VOControl.h"
#include "platform/runtime/runtime.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_data.h"

using vostrelka::VOControl;

namespace {

// A host whose armatures know the mouth and body animations by name.
class Host : public vostrelka::IVOHost {
 public:
  Host() {
    auto data = std::make_shared<skel::SkeletonData>("vo", 24);
    auto add = [&](const char* name, std::initializer_list<const char*> anims) {
      auto& a = data->addArmature(name);
      a.addBone("root");
      for (const char* n : anims) a.addAnimation(n, 10);
    };
    add("body", {"loop", "excited1", "conversational1", "thumbsUp", "lecturing"});
    add("face", {"regular", "frown", "blink", "really", "left", "center"});
    add("mouth", {"Ai", "E", "O", "UWQ", "FV", "L", "smile", "constants"});
    factory_ = skel::Factory::create();
    factory_->addSkeletonData(data, "vo");
    heroArmature = factory_->buildArmature("body", "vo");
    eyeBrows = factory_->buildArmature("face", "vo");
    eyes = factory_->buildArmature("face", "vo");
    mouth = factory_->buildArmature("mouth", "vo");
    pupil1 = factory_->buildArmature("face", "vo");
    pupil2 = factory_->buildArmature("face", "vo");
  }
  void stopAnimation() override {}
  void newTalkingAction(bool) override {}
  void animationLookRegular() override {}

 private:
  skel::FactoryPtr factory_;
};

// Silent MPEG-2 layer III frames (24 ms each at 24000 Hz, mono).
std::vector<std::uint8_t> silentMp3(int frames) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < frames; ++i) {
    std::vector<std::uint8_t> f(192, 0);
    f[0] = 0xFF;
    f[1] = 0xF3;
    f[2] = 0x84;
    f[3] = 0xC0;
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

vkfuzz::ScratchRuntime& world() { return vkfuzz::ScratchRuntime::get("lipsync-fuzz"); }
std::shared_ptr<Host>* host = nullptr;
std::shared_ptr<VOControl>* vo = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  const auto mp3 = silentMp3(25);  // 0.6 s
  world().write("vo/clip.mp3", mp3.data(), mp3.size());
  host = new std::shared_ptr<Host>(std::make_shared<Host>());
  vo = new std::shared_ptr<VOControl>(VOControl::getVOControl(*host));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  world().write("vo/clip.xml", data, size);
  VOControl::xmlPool.clear();  // read the track again; the sound stays cached
  VOControl& control = **vo;
  control.play("clip", false);
  // The clip to its end (0.6 s) and a little more, at the track's 24 frames a second.
  for (int i = 0; i < 20 && control.playing(); ++i) {
    world().runtime().step(1.0 / 24);
    control.sync();
  }
  control.stop(true);
  world().runtime().step(1.0 / 24);
  return 0;
}
