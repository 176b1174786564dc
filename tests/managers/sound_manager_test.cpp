// Music loops and effects on a headless runtime with the manual clock and a
// started framework (the fades run on its main juggler).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../platform/audio/mp3_fixture.h"
#include "assets/Assets.h"
#include "core/Config.h"
#include "managers/SaveManager.h"
#include "managers/SoundLoop.h"
#include "managers/SoundManager.h"
#include "platform/audio/sound_channel.h"
#include "platform/audio/sound_mixer.h"
#include "platform/display/scene_graph.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

#include "test_support.h"

namespace vostrelka {
namespace {

// Setup builds the runtime, the started scene graph and the sound registry in that order, and
// teardown releases them the other way round. The SoundManager statics are cleared on both sides
// because its loop list and volumes outlive a test. Time moves with stepMs(), so a fade can be
// checked at an exact instant.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto o = vktest::headlessOptions();
    o.dataDir = vktest::scratchPath("sound-manager").string();
    runtime = std::make_unique<rt::Runtime>(o);
    graph = std::make_unique<disp::SceneGraph>(*runtime, 1024, 768);
    graph->start();
    assets = std::make_unique<Assets>();
    addSound("music", 100);  // 2.4 s
    addSound("button", 10);  // 240 ms
    SoundManager::resetForTests();
    Config::platform = Config::PLATFORM_IOS;
  }
  void TearDown() override {
    SoundManager::resetForTests();
    assets.reset();
    graph.reset();
    runtime.reset();
    Config::platform.clear();
  }
  void addSound(const std::string& name, int frames) {
    assets->_assetsCollection[name] = Assets::makeSound(name, "sounds/" + name + ".mp3", audiotest::frames(frames));
  }
  void stepMs(double ms) { runtime->step(ms / 1000.0); }
  // The transition is the fade-in in seconds: 0 starts at full level, and the default takes one
  // second.
  std::shared_ptr<SoundLoop> music(double volume = 1, double transition = 1, double start = 0) {
    return std::dynamic_pointer_cast<SoundLoop>(SoundManager::playMusic("music", volume, transition, start));
  }
  // The level the channel gets, against the invariant.
  static void expectLevel(const SoundLoop& l, const char* when) {
    // The level is a product, so one factor at 0 silences the loop. With a top level of 0.5, a
    // fade at 0.5, master 1 and background 0.5, the channel gets 0.125. The transform has to be
    // right even while the loop has no channel.
    double want = l._volume * l.maxVolume * SoundManager::_masterVolume * SoundManager::_backgroundVolume;
    EXPECT_DOUBLE_EQ(l.transform.volume, want) << when;
    if (l.channel) {
      EXPECT_DOUBLE_EQ(l.channel->soundTransform().volume, want) << when;
    }
  }

  vktest::TraceCapture traces;
  std::unique_ptr<rt::Runtime> runtime;
  std::unique_ptr<disp::SceneGraph> graph;
  std::unique_ptr<Assets> assets;
};

TEST_F(SoundManagerTest, ChannelLevelFollowsEveryFactorAtOnce) {
  auto l = music(0.5, 1);
  ASSERT_TRUE(l && l->channel);
  EXPECT_EQ(SoundManager::soundLoops.size(), 1u);
  expectLevel(*l, "start");
  EXPECT_DOUBLE_EQ(l->transform.volume, 0);
  stepMs(500);
  EXPECT_NEAR(l->volume(), 0.5, 1e-9);
  expectLevel(*l, "half-way through the fade-in");
  SoundManager::setBackgroundVolume(0.5);
  expectLevel(*l, "background 0.5");
  l->setVolume(0.8);
  expectLevel(*l, "direct write");
  l->mute(true);
  expectLevel(*l, "muted");
  EXPECT_TRUE(l->channel->playing()) << "background and mute keep the channel running";
  SoundManager::setBackgroundVolume(0);
  l->mute(false);
  expectLevel(*l, "background 0");
  SoundManager::setBackgroundVolume(1);
  // Unmuting brings the loop to its full share, not back to the 0.8 written before: 1 x 0.5 = 0.5,
  // where 0.8 would give 0.4.
  EXPECT_DOUBLE_EQ(l->channel->soundTransform().volume, 0.5) << "audible again at once";
}

TEST_F(SoundManagerTest, MasterOffAndOnStopsAndRestartsListedLoops) {
  auto playing = music(1, 0);
  auto paused = music(1, 0);
  auto stopped = music(1, 0);
  stepMs(300);
  paused->pause();
  stopped->stop();
  EXPECT_EQ(SoundManager::soundLoops.size(), 2u) << "stop() leaves the list at once";
  stepMs(1000);  // the pause and stop fades are over
  EXPECT_FALSE(stopped->channel);
  SoundManager::setMasterVolume(0);
  EXPECT_DOUBLE_EQ(audio::SoundMixer::soundTransform().volume, 0);
  EXPECT_FALSE(playing->channel);
  EXPECT_FALSE(paused->channel);
  // 300 ms and 1000 ms have run, which is 1300 ms into a sound of 2400 ms. The 2000 ms that pass
  // with the master off must not count, or the restart would come at another place.
  EXPECT_NEAR(playing->savedPos, 1300, 1e-6);
  stepMs(2000);
  SoundManager::setMasterVolume(1);
  ASSERT_TRUE(playing->channel);
  EXPECT_NEAR(playing->channel->position(), 1300, 1e-6) << "restarts where it stopped";
  EXPECT_DOUBLE_EQ(playing->channel->soundTransform().volume, 1) << "at the level it had";
  ASSERT_TRUE(paused->channel);
  EXPECT_DOUBLE_EQ(paused->channel->soundTransform().volume, 0) << "a paused loop comes back silent";
  EXPECT_FALSE(stopped->channel) << "a removed loop stays silent";
  // The pause left the level at 0; resume() fades up over one second, so 500 ms give 0.5.
  paused->resume();
  stepMs(500);
  EXPECT_NEAR(paused->channel->soundTransform().volume, 0.5, 1e-9);
}

TEST_F(SoundManagerTest, OverlappingFadesAndReset) {
  auto l = music(1, 1);
  stepMs(200);
  l->stop();  // the stop fade, started later, decides each frame
  stepMs(16);  // the stop fade reads its start value in this frame
  double last = l->volume();
  // Fourteen frames of 16 ms and the one above make 240 ms, inside the 500 ms stop fade, so the
  // level is still above 0. The first 250 ms step below reaches 490 ms, and the second passes the
  // end and drops the channel.
  for (int i = 0; i < 14; ++i) {
    stepMs(16);
    EXPECT_LT(l->volume(), last) << "the start fade still runs but the stop fade is applied after it";
    last = l->volume();
  }
  EXPECT_GT(l->volume(), 0);
  EXPECT_TRUE(l->channel);
  stepMs(250);
  stepMs(250);
  EXPECT_FALSE(l->channel) << "stopped after 0.5 s";
  expectLevel(*l, "after the stop");

  auto r = music(1, 0);
  stepMs(700);
  r->reset();
  ASSERT_TRUE(r->channel);
  EXPECT_DOUBLE_EQ(r->channel->position(), 0);
  EXPECT_DOUBLE_EQ(r->volume(), 1) << "the default restarts at the current level";
  r->pause();
  stepMs(100);
  r->reset(0);
  EXPECT_DOUBLE_EQ(r->volume(), 0);
  stepMs(16);
  EXPECT_DOUBLE_EQ(r->volume(), 1) << "reset(0) cancels the pause fade and is full at the next frame";
  // Long enough for the pause fade to have finished: had reset(0) left it running, the level would
  // be 0 here.
  stepMs(1000);
  EXPECT_DOUBLE_EQ(r->volume(), 1);
}

TEST_F(SoundManagerTest, StopFadeFinishesWhenNobodyHoldsTheLoop) {
  {
    auto l = music(1, 0);
    stepMs(16);
    // stop() takes the loop off the list and the block ends the test's own reference, so the
    // running fade has to keep the loop alive until its channel is stopped.
    l->stop();
  }
  ASSERT_EQ(audio::SoundMixer::activeChannels(), 1) << "the fade-out still runs";
  stepMs(600);
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheirLevelAndAreDroppedWhileMuted) {
  struct Case {
    double volume;
    double level;
  };
  // A volume of 2 is capped at 1, and 0 still opens a channel, though a silent one. stopAll()
  // before each case leaves just the channel under test in the list.
  for (const Case& c : {Case{2, 1}, Case{1, 1}, Case{0.5, 0.5}, Case{0, 0}}) {
    audio::SoundMixer::stopAll();
    SoundManager::playSFX("button", c.volume, 0);
    auto chans = audio::SoundMixer::channels();
    ASSERT_EQ(chans.size(), 1u) << c.volume;
    EXPECT_DOUBLE_EQ(chans[0]->soundTransform().volume, c.level) << c.volume;
  }
  audio::SoundMixer::stopAll();
  SoundManager::playSFX("button", 1, 3);
  // 3 x 240 = 720 ms: at 700 ms the last round still sounds, and 20 ms more end it.
  stepMs(700);
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 1) << "three rounds of 240 ms";
  stepMs(20);
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0);

  SoundManager::setMasterVolume(0);
  SoundManager::playSFX("button");
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0);
  SoundManager::setMasterVolume(1);
  stepMs(16);
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0) << "dropped, not deferred";
}

TEST_F(SoundManagerTest, AndroidEffectsGoToTheNativeSounds) {
  Config::platform = Config::PLATFORM_ANDROID;
  // This test registers no native sound, so the trace line about the missing name shows that the
  // call took the native path.
  SoundManager::playSFX("button", 0.5, 1);
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0) << "not through the mixer";
  bool traced = false;
  for (const auto& l : traces.lines()) traced = traced || l.find("no native sound \"button\"") != std::string::npos;
  EXPECT_TRUE(traced);
}

TEST_F(SoundManagerTest, UnknownAndUnloadedSoundsStaySilent) {
  auto inert = SoundManager::playMusic("nope");
  ASSERT_TRUE(inert) << "callers keep a loop they can drive";
  EXPECT_TRUE(SoundManager::soundLoops.empty());
  inert->pause();
  inert->resume();
  inert->reset(0);
  inert->mute(false);
  inert->stop();
  SoundManager::playSFX("nope");
  stepMs(1000);
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0);

  // A scene's music whose sound left the registry with its scene.
  auto l = music(1, 0);
  // Master off drops the channel, so master on has to start the sound again from the registry.
  // With the entry erased in between there is none to start, and reset() cannot bring it back
  // either.
  SoundManager::setMasterVolume(0);
  assets->_assetsCollection.erase("music");
  SoundManager::setMasterVolume(1);
  EXPECT_FALSE(l->channel);
  l->reset(1);
  EXPECT_FALSE(l->channel);
  stepMs(1100);
  expectLevel(*l, "silent loop");
}

TEST_F(SoundManagerTest, AnErasedSaveTurnsTheSoundBackOn) {
  SoundManager::init();
  SoundManager::setMasterVolume(0);
  // The hook is empty until init() sets it, so it is checked before the call.
  ASSERT_TRUE(SaveManager::resetMasterVolume);
  SaveManager::resetMasterVolume();
  EXPECT_EQ(SoundManager::masterVolume(), 1);
  EXPECT_DOUBLE_EQ(audio::SoundMixer::soundTransform().volume, 1);
}

TEST_F(SoundManagerTest, RemoveMusicTakesTheFirstEntryOnly) {
  auto a = SoundManager::playMusic("music");
  auto b = SoundManager::playMusic("music");
  // The list is now a, b, a. Removing a takes the first match and leaves b, a, so a loop listed
  // twice needs two removals.
  SoundManager::soundLoops.push_back(a);
  SoundManager::removeMusic(a.get());
  ASSERT_EQ(SoundManager::soundLoops.size(), 2u);
  EXPECT_EQ(SoundManager::soundLoops[0], b);
  EXPECT_EQ(SoundManager::soundLoops[1], a);
  auto other = SoundLoop::create("music");
  SoundManager::removeMusic(other.get());
  EXPECT_EQ(SoundManager::soundLoops.size(), 2u);
}

}  // namespace
}  // namespace vostrelka
