// Fuzzes the lip-sync track reader: the voice-over player reads any track
// file "vo/<id>.xml" and plays its clip to the end, driving the host's
// armatures frame by frame, without undefined behaviour. The player runs on
// a headless runtime with the manual clock over a bundle of one clip.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "managers/IVOHost.h"
#include "managers/VOControl.h"
#include "platform/runtime/runtime.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_data.h"

namespace fs = std::filesystem;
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
std::vector<char> silentMp3(int frames) {
  std::vector<char> out;
  for (int i = 0; i < frames; ++i) {
    std::vector<char> f(192, 0);
    f[0] = static_cast<char>(0xFF);
    f[1] = static_cast<char>(0xF3);
    f[2] = static_cast<char>(0x84);
    f[3] = static_cast<char>(0xC0);
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

struct World {
  fs::path bundle;
  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<Host> host;
  std::shared_ptr<VOControl> vo;
};
World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  char tmpl[] = "/tmp/vk-lipsync-fuzz-XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  world = new World;
  world->bundle = tmpl;
  fs::create_directories(world->bundle / "bundle" / "vo");
  auto mp3 = silentMp3(25);  // 0.6 s
  std::ofstream(world->bundle / "bundle" / "vo" / "clip.mp3", std::ios::binary).write(mp3.data(), mp3.size());
  rt::Options o;
  o.headless = true;
  o.manualClock = true;
  o.quiet = true;
  o.bundleDir = (world->bundle / "bundle").string();
  o.dataDir = (world->bundle / "data").string();
  world->runtime = std::make_unique<rt::Runtime>(o);
  world->host = std::make_shared<Host>();
  world->vo = VOControl::getVOControl(world->host);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(world->bundle, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(world->bundle / "bundle" / "vo" / "clip.xml", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  VOControl::xmlPool.clear();  // read the track again; the sound stays cached
  VOControl& vo = *world->vo;
  vo.play("clip", false);
  // The clip to its end (0.6 s) and a little more, at the track's 24 frames a second.
  for (int i = 0; i < 20 && vo.playing(); ++i) {
    world->runtime->step(1.0 / 24);
    vo.sync();
  }
  vo.stop(true);
  world->runtime->step(1.0 / 24);
  return 0;
}
