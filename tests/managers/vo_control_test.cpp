// The voice-over player on a headless runtime with the manual clock: queue
// and callback order, lip-sync frame mapping and changes only, caching, and
// clips whose files are missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../platform/audio/mp3_fixture.h"
#include "managers/IVOHost.h"
#include "managers/VOControl.h"
#include "platform/audio/sound_mixer.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"
#include "platform/skeleton/factory.h"
#include "platform/skeleton/skeleton_data.h"

#include "test_support.h"

namespace fs = std::filesystem;

namespace vostrelka {
namespace {

// A host whose armatures know every animation the player asks for, and
// which logs its behaviour switches.
class Host : public IVOHost {
 public:
  // One skeleton holds five armature definitions, and the pupil one is built twice, so each eye
  // keeps its own last animation. The data has to be added to the factory before buildArmature()
  // can find it. The log is borrowed, not owned: the test reads the same vector that the host
  // writes.
  explicit Host(std::vector<std::string>* log) : log_(log) {
    auto data = std::make_shared<skel::SkeletonData>("vo", 24);
    auto add = [&](const char* name, std::initializer_list<const char*> anims) {
      auto& a = data->addArmature(name);
      a.addBone("root");
      for (const char* n : anims) a.addAnimation(n, 10);
    };
    add("body", {"loop", "excited1", "excited2", "disapointed", "conversational1", "conversational2", "thumbsUp",
                 "suprised", "rightHand", "leftHand", "lookAround", "shift", "thumbPoint", "lecturing"});
    add("brows", {"regular", "frown", "frownyBlink2", "reallyBlink", "really", "lecturing", "blink"});
    add("eyes", {"blink"});
    add("mouth", {"Ai", "E", "O", "UWQ", "FV", "L", "smile", "constants"});
    add("pupil", {"left", "leftUp", "leftDown", "right", "up", "down", "center"});
    factory_ = skel::Factory::create();
    factory_->addSkeletonData(data, "vo");
    heroArmature = factory_->buildArmature("body", "vo");
    eyeBrows = factory_->buildArmature("brows", "vo");
    eyes = factory_->buildArmature("eyes", "vo");
    mouth = factory_->buildArmature("mouth", "vo");
    pupil1 = factory_->buildArmature("pupil", "vo");
    pupil2 = factory_->buildArmature("pupil", "vo");
  }
  void stopAnimation() override { log_->push_back("stopAnimation"); }
  void newTalkingAction(bool first) override { log_->push_back(first ? "talk(true)" : "talk"); }
  void animationLookRegular() override { log_->push_back("regular"); }

  static std::string last(const skel::ArmaturePtr& a) { return a->animation().lastAnimationName(); }

 private:
  std::vector<std::string>* log_;
  skel::FactoryPtr factory_;
};

// Each string is the attribute text of one frame, so its place in the vector is the frame index,
// and an empty string gives a frame without attributes.
std::string track(const std::vector<std::string>& frames) {
  std::string s = "<lipsync><frames>";
  for (const auto& f : frames) s += "<frame " + f + "/>";
  return s + "</frames></lipsync>";
}

// The members are public because the case lambdas reach them through a plain VOControlTest
// reference, which protected access would refuse inside the class that TEST_F generates. Setup
// writes the clip files, starts the runtime on that bundle folder and binds the player to a
// logging host. A test then queues clips, steps the clock and compares the log.
class VOControlTest : public ::testing::Test {
 public:
  void SetUp() override {
    base = vktest::scratchPath("vo");
    fs::create_directories(base / "bundle" / "vo");
    // Ten frames of 24 ms each. Some ids lack a working half on purpose: notrack has no XML,
    // badtrack has XML that breaks off, nosound has no MP3, and junk has bytes that are no MP3.
    for (const char* id : {"hello", "next", "third", "badtrack", "factoid_201", "notrack"}) mp3(id, 10);  // 240 ms
    std::vector<std::string> numbered;
    // Numbers the frames 0 to 5, so that a test can read from the n attribute which one the player
    // chose.
    for (int i = 0; i < 6; ++i) numbered.push_back("n=\"" + std::to_string(i) + "\" mouth=\"a\"");
    file("hello.xml", track(numbered));
    file("next.xml", track({"mouth=\"o\" face=\"blink\""}));
    file("third.xml", track({"mouth=\"e\""}));
    file("factoid_201.xml", track({"mouth=\"m\""}));
    file("badtrack.xml", "<lipsync><frames><frame");
    file("nosound.xml", track({"mouth=\"a\""}));
    file("junk.mp3", "not a sound at all");
    file("junk.xml", track({"mouth=\"a\""}));
    auto o = vktest::headlessOptions(0, 0, (base / "bundle").string());
    o.dataDir = (base / "data").string();
    runtime = std::make_unique<rt::Runtime>(o);
    host = std::make_shared<Host>(&log);
    vo = VOControl::getVOControl(host);
  }
  void TearDown() override {
    // The player goes first, both this pointer and the shared instance, then the host it calls,
    // then the runtime its channels run on.
    vo.reset();
    VOControl::resetForTests();
    host.reset();
    runtime.reset();
    fs::remove_all(base);
  }
  void mp3(const std::string& id, int frames) {
    auto b = audiotest::frames(frames);
    std::ofstream(base / "bundle" / "vo" / (id + ".mp3"), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  void file(const std::string& name, const std::string& text) { std::ofstream(base / "bundle" / "vo" / name) << text; }
  void stepMs(double ms) { runtime->step(ms / 1000.0); }
  // Frames until the player is idle (at most `ms`).
  void runIdle(double ms = 3000) {
    // The limit keeps a clip that does not end from hanging the test: 3000 ms allow 188 frames,
    // after which playing() is still true for the caller to check.
    for (double t = 0; t < ms && vo->playing(); t += 16) stepMs(16);
  }
  // Frames until the current clip's sound runs.
  void runUntilSounding() {
    // Loading can take frames of its own, so tests that measure positions count from here, once
    // the channel exists and no longer waits. It gives up after ten frames.
    for (int i = 0; i < 10 && !(vo->soundChannel && !vo->soundChannel->waiting()); ++i) stepMs(16);
  }
  VOControl::Callback note(const std::string& what) {
    return [this, what] { log.push_back(what); };
  }
  bool traced(std::string_view part) const { return traces.contains(part); }

  fs::path base;
  vktest::TraceCapture traces;
  std::vector<std::string> log;
  std::unique_ptr<rt::Runtime> runtime;
  std::shared_ptr<Host> host;
  std::shared_ptr<VOControl> vo;
};

using Log = std::vector<std::string>;

TEST_F(VOControlTest, QueueAndCallbackOrder) {
  struct Case {
    const char* what;
    std::function<void(VOControlTest&)> run;
    Log expected;
  };
  auto& self = *this;
  // Clips and callbacks sit in two queues that are matched by place. Except for factoid clips, a
  // clip's start logs stopAnimation; regular is logged when the player runs out of clips or is
  // reset.
  std::vector<Case> cases = {
      {"callback while idle runs at once",
       [](VOControlTest& t) { t.vo->callback(t.note("f")); }, {"f"}},
      {"a queued clip's callback runs at its own end",
       [](VOControlTest& t) {
         // The first clip starts at once and the second waits. When the first ends, f runs before
         // the second starts, and regular comes once, after the last clip.
         t.vo->play("hello").callback(t.note("f"));
         t.vo->play("next").callback(t.note("g"));
         t.runIdle();
       },
       {"stopAnimation", "f", "stopAnimation", "g", "regular"}},
      {"a clip queued without a callback for the playing clip pads its place",
       [](VOControlTest& t) {
         // Without the padding, g would be first in the callback queue and would run at the end of
         // hello instead of next.
         t.vo->play("hello");
         t.vo->play("next").callback(t.note("g"));
         t.runIdle();
       },
       {"stopAnimation", "stopAnimation", "g", "regular"}},
      {"two callbacks for one clip: the second runs at the next clip's end",
       [](VOControlTest& t) {
         // Here g takes the second place while no clip is queued there; the clip queued afterwards
         // moves into that place, and g runs at its end.
         t.vo->play("hello").callback(t.note("f")).callback(t.note("g"));
         t.vo->play("next");
         t.runIdle();
       },
       {"stopAnimation", "f", "stopAnimation", "g", "regular"}},
      {"play without queueing drops the queue and its callbacks and resets the host",
       [](VOControlTest& t) {
         // Neither f nor g runs. The start of hello gives the first stopAnimation, the reset gives
         // regular, and the start of third gives the second stopAnimation, all before play()
         // returns, as the voId entry after them shows.
         t.vo->play("hello").callback(t.note("f"));
         t.vo->play("next").callback(t.note("g"));
         t.vo->play("third", false).callback(t.note("h"));
         t.log.push_back("voId=" + t.vo->voId);
         t.runIdle();
       },
       {"stopAnimation", "regular", "stopAnimation", "voId=third", "h", "regular"}},
      {"stop() runs the clip's callback and starts the next clip at once",
       [](VOControlTest& t) {
         t.vo->play("hello").callback(t.note("f"));
         t.vo->play("next");
         t.stepMs(16);
         // This ends hello with its callback and moves on to next inside the call. stop(true) then
         // clears the player and logs regular, and the last stop() finds it idle and adds nothing.
         t.vo->stop();
         t.log.push_back("voId=" + t.vo->voId);
         t.vo->stop(true);
         t.vo->stop();
       },
       {"stopAnimation", "f", "stopAnimation", "voId=next", "regular"}},
      {"stop(true) runs no callback and resets the host",
       [](VOControlTest& t) {
         t.vo->play("hello").callback(t.note("f"));
         t.vo->play("next").callback(t.note("g"));
         t.vo->stop(true);
       },
       {"stopAnimation", "regular"}},
      {"a callback that starts a clip: it starts, then the host is reset",
       [](VOControlTest& t) {
         // The end of hello runs f, which starts next and logs the second stopAnimation; the
         // ending of hello then still resets the host. The second regular is the end of next
         // itself.
         t.vo->play("hello").callback([&t] {
           t.log.push_back("f");
           t.vo->play("next");
         });
         t.runIdle();
       },
       {"stopAnimation", "f", "stopAnimation", "regular", "regular"}},
      {"factoid clips start the talking gestures",
       [](VOControlTest& t) {
         t.vo->play("factoid_201");
         t.runIdle();
       },
       {"talk(true)", "regular"}},
  };
  for (Case& c : cases) {
    // All cases share one player, so each has to leave it idle with both queues empty, or its
    // leftovers would show in the next log. Tracks and sounds cached by an earlier case must not
    // change the order either.
    log.clear();
    c.run(self);
    EXPECT_EQ(log, c.expected) << c.what;
    EXPECT_FALSE(vo->playing()) << c.what;
    EXPECT_TRUE(vo->voIdQueue.empty() && vo->callbackQueue.empty()) << c.what;
  }
}

TEST_F(VOControlTest, ClipEndsWithItsSound) {
  vo->play("hello");
  EXPECT_TRUE(vo->playing());
  runUntilSounding();
  ASSERT_TRUE(vo->soundChannel);
  // 14 frames of 16 ms leave one to go; the fifteenth brings 240 ms, the length of the clip.
  stepMs(224);
  EXPECT_TRUE(vo->playing());
  stepMs(16);
  EXPECT_FALSE(vo->playing()) << "ends in the frame its 240 ms are over";
  EXPECT_EQ(Host::last(host->mouth), "smile");
  EXPECT_EQ(Host::last(host->heroArmature), "loop");
}

TEST_F(VOControlTest, FramesFollowThePositionTwoAheadAndClamped) {
  vo->play("hello");
  runUntilSounding();
  ASSERT_EQ(vo->lipsyncDataLength, 6);
  // position (ms since the sound started) -> frame
  struct Case {
    double at;
    int frame;
  };
  double now = 0;
  // The frame is floor(position x 24 / 1000) + 2, held at the last index, 5. So 41 ms gives 0 + 2
  // = 2, 42 ms gives 1 + 2 = 3, 125 ms gives 3 + 2 = 5, and 200 ms would give 6 and is held at 5.
  for (const Case& c : {Case{0, 2}, Case{41, 2}, Case{42, 3}, Case{125, 5}, Case{200, 5}, Case{239, 5}}) {
    stepMs(c.at - now);
    now = c.at;
    vo->sync();
    EXPECT_EQ(vo->frame.attribute("n").as_int(), c.frame) << c.at;
  }
  // An empty track drives nothing; a track-less clip neither.
  file("empty.xml", "<x><frames/></x>");
  mp3("empty", 10);
  // Lets hello end first, as play() would otherwise queue the new clip behind it.
  runIdle();
  vo->play("empty");
  runUntilSounding();
  std::string before = Host::last(host->mouth);
  vo->sync();
  EXPECT_EQ(vo->lipsyncDataLength, 0);
  EXPECT_EQ(Host::last(host->mouth), before);
}

TEST_F(VOControlTest, ChangesAreAppliedOnlyWhenTheyChange) {
  // The lookup runs two frames ahead, so frame 2 is the first one applied and the two entries
  // before it are skipped. Frame 2 has codes the tables lack; frame 3 changes the mouth but
  // neither body nor face.
  file("moves.xml", track({"mouth=\"a\" body=\"thumbsUp\" face=\"lookBummer\"", "mouth=\"a\" body=\"thumbsUp\" face=\"lookBummer\"",
                           "mouth=\"zz\" body=\"dance\" face=\"nonsense\"", "mouth=\"o\" body=\"dance\" face=\"nonsense\""}));
  mp3("moves", 10);
  vo->play("moves");
  runUntilSounding();
  // Frame 2 (position 0): unknown mouth keeps the shape, unknown body loops,
  // unknown face is neutral.
  host->mouth->animation().gotoAndPlay("E");
  vo->sync();
  EXPECT_EQ(Host::last(host->mouth), "E") << "a code the table lacks requests nothing";
  EXPECT_FALSE(vo->lastMouth.has_value());
  EXPECT_EQ(Host::last(host->heroArmature), "loop");
  EXPECT_EQ(Host::last(host->eyeBrows), "regular");
  // A restarted animation would bring a new state object, so the same pointer before and after
  // shows that the body was not requested again.
  auto* bodyState = host->heroArmature->animation().lastAnimationState();
  vo->sync();
  EXPECT_EQ(host->heroArmature->animation().lastAnimationState(), bodyState) << "same value, no restart";
  stepMs(42);  // frame 3
  vo->sync();
  EXPECT_EQ(Host::last(host->mouth), "O");
  EXPECT_EQ(host->heroArmature->animation().lastAnimationState(), bodyState);
  runIdle();

  // A track whose first frames carry gestures and the bummer look.
  file("bummer.xml", track({"", "", "mouth=\"a\" body=\"thumbsUp\" face=\"lookBummer\""}));
  mp3("bummer", 10);
  vo->play("bummer");
  runUntilSounding();
  vo->sync();
  EXPECT_EQ(Host::last(host->mouth), "Ai");
  EXPECT_EQ(Host::last(host->heroArmature), "thumbsUp");
  EXPECT_EQ(Host::last(host->pupil1), "leftDown");
  EXPECT_EQ(Host::last(host->pupil2), "leftDown");
  EXPECT_EQ(Host::last(host->eyeBrows), "frown");
  EXPECT_EQ(Host::last(host->eyes), "blink");
  runIdle();

  // The face carries over into the next clip; mouth and body start afresh.
  file("again.xml", track({"mouth=\"a\" body=\"thumbsUp\" face=\"lookBummer\""}));
  mp3("again", 10);
  vo->play("again");
  EXPECT_EQ(Host::last(host->eyeBrows), "regular") << "neutral at the clip's start";
  runUntilSounding();
  vo->sync();
  // The player still remembers lookBummer from the clip before, so the brows keep the neutral pose
  // of the clip's start instead of going to frown.
  EXPECT_EQ(Host::last(host->eyeBrows), "regular") << "the same face is not applied again";
  EXPECT_EQ(Host::last(host->mouth), "Ai");
  EXPECT_EQ(Host::last(host->heroArmature), "thumbsUp");
}

TEST_F(VOControlTest, TracksAndSoundsAreCachedAndAMissingTrackIsRetried) {
  vo->play("hello");
  runIdle();
  EXPECT_EQ(vo->trackLoads, 1);
  // Kept to compare by pointer: the second play has to use this very object, not a new load of the
  // same file.
  auto sound = VOControl::soundPool.at("hello");
  vo->play("hello");
  EXPECT_FALSE(vo->trackLoading()) << "the cached track is used at once";
  EXPECT_EQ(vo->lipsyncDataLength, 6);
  EXPECT_EQ(vo->soundLoader, sound);
  ASSERT_TRUE(vo->soundChannel);
  EXPECT_FALSE(vo->soundChannel->waiting()) << "the cached sound plays with the track";
  runIdle();
  EXPECT_EQ(vo->trackLoads, 1);

  traces.clear();
  vo->play("notrack");
  runIdle();
  EXPECT_EQ(traces.count("vo/notrack.xml"), 1) << "one line names the missing track: " << traces.text();
  EXPECT_FALSE(traced("no lip-sync track")) << traces.text();
  EXPECT_EQ(VOControl::xmlPool.count("notrack"), 0u);
  vo->play("notrack");
  runIdle();
  // One load for hello and two for notrack: a failed load does not enter the pool, so the file is
  // looked for at each play.
  EXPECT_EQ(vo->trackLoads, 3) << "the missing track is tried again";
}

// A child who plays for hours hears every clip of the bundle: only the
// clips played most recently keep their track and sound, so the memory
// stays flat however many are heard.
TEST_F(VOControlTest, OnlyTheClipsPlayedMostRecentlyStayCached) {
  std::vector<std::string> ids;
  // Eight clips more than a pool holds, so that letting go happens several times over.
  for (std::size_t i = 0; i < VOControl::POOL_KEPT + 8; ++i) {
    ids.push_back("clip" + std::to_string(i));
    file(ids.back() + ".xml", track({"mouth=\"a\""}));
    mp3(ids.back(), 2);
  }
  auto playOnce = [&](const std::string& id) {
    vo->play(id);
    runIdle();
    ASSERT_FALSE(vo->playing()) << id;
  };
  // Counts the id in both pools: 2 means track and sound, 0 means neither, and 1 would mean that
  // the pools had drifted apart.
  auto cached = [&](const std::string& id) { return VOControl::xmlPool.count(id) + VOControl::soundPool.count(id); };
  for (const auto& id : ids) {
    playOnce(id);
    // From oldest to newest the order is now 1, 2, 0, so 1 is the first to go when one clip too
    // many is played. If the pools went by first loading instead, it would be 0.
    if (id == ids[2]) playOnce(ids[0]);  // heard again: the most recent
    EXPECT_LE(VOControl::xmlPool.size(), VOControl::POOL_KEPT) << id;
    EXPECT_LE(VOControl::soundPool.size(), VOControl::POOL_KEPT) << id;
    if (id == ids[VOControl::POOL_KEPT]) {
      EXPECT_EQ(cached(ids[0]), 2u) << "heard again, so not the one let go";
      EXPECT_EQ(cached(ids[1]), 0u) << "the clip played least recently is let go";
    }
  }
  for (std::size_t i = ids.size() - VOControl::POOL_KEPT; i < ids.size(); ++i) EXPECT_EQ(cached(ids[i]), 2u) << ids[i];
  EXPECT_EQ(cached(ids[0]), 0u) << "let go once POOL_KEPT newer clips were played after its second play";
  EXPECT_EQ(cached(ids[1]), 0u);

  // A clip let go plays as well as the first time, its files read again.
  const int loads = vo->trackLoads;
  log.clear();
  vo->play(ids[1]).callback(note("done"));
  runIdle();
  EXPECT_EQ(vo->trackLoads, loads + 1);
  EXPECT_EQ(cached(ids[1]), 2u);
  EXPECT_EQ(log, (Log{"stopAnimation", "done", "regular"})) << "it ends with its sound";
  EXPECT_FALSE(traced("ends at once")) << traces.text();
}

TEST_F(VOControlTest, BrokenClipsEndAtOnceAndTheQueueMovesOn) {
  struct Case {
    const char* id;
    const char* trace;
    bool immediate;  // refused before any file is read: ends inside play()
  };
  for (const Case& c : {Case{"nosound", "cannot read", false}, Case{"junk", "not an MP3", false},
                        Case{"badtrack", "does not parse", false}, Case{"../outside", "refused voice-over id", true},
                        Case{"a/b", "refused voice-over id", true}}) {
    log.clear();
    traces.clear();
    vo->play(c.id).callback(note("f"));
    vo->play("next").callback(note("g"));
    // Five frames are 80 ms, less than the 240 ms of a working clip, so next can come up in time
    // only through the failure of the clip before it.
    for (int i = 0; i < 5 && vo->voId == c.id && vo->playing(); ++i) stepMs(16);
    EXPECT_EQ(vo->voId, "next") << c.id;
    EXPECT_TRUE(traced(c.trace)) << c.id;
    EXPECT_TRUE(traced("ends at once")) << c.id;
    runIdle();
    // Ended inside play(), the clip resets the host before the callback is
    // given, which then runs at once.
    Log expected = c.immediate ? Log{"stopAnimation", "regular", "f", "stopAnimation", "g", "regular"}
                               : Log{"stopAnimation", "f", "stopAnimation", "g", "regular"};
    EXPECT_EQ(log, expected) << c.id;
  }
  // The broken track is not kept, while the broken sound below is: a second play of junk fails
  // before play() returns, so its callback comes after the reset.
  EXPECT_EQ(VOControl::xmlPool.count("badtrack"), 0u);
  // A cached broken sound ends at once again.
  log.clear();
  vo->play("junk").callback(note("f"));
  for (int i = 0; i < 3 && vo->playing(); ++i) stepMs(16);
  EXPECT_FALSE(vo->playing());
  EXPECT_EQ(log, (Log{"stopAnimation", "regular", "f"})) << "the cached failed sound ends inside play()";
}

TEST_F(VOControlTest, AStaleTrackLoadIsDropped) {
  file("stale.xml", "<lipsync id=\"stale\"><frames><frame mouth=\"a\"/></frames></lipsync>");
  mp3("stale", 10);
  vo->play("stale");
  // The load has to be open at this point, or the rest would say nothing about dropping it.
  ASSERT_TRUE(vo->trackLoading());
  vo->play("next", false);  // closes the load of "stale"
  runIdle();
  EXPECT_EQ(VOControl::xmlPool.count("stale"), 0u);
  ASSERT_EQ(VOControl::xmlPool.count("next"), 1u);
  // Of the two tracks, the stale one has an id on its root, so its absence and the mouth code show
  // that this document came from next's own file.
  EXPECT_STREQ(VOControl::xmlPool.at("next")->document_element().attribute("id").as_string(), "");
  EXPECT_EQ(VOControl::xmlPool.at("next")->document_element().child("frames").child("frame").attribute("mouth").as_string(),
            std::string("o"));
}

TEST_F(VOControlTest, CallbacksOfAHostThatIsGoneAreDropped) {
  struct Scene {
    int opened = 0;
  };
  auto scene = std::make_unique<Scene>();
  Scene* raw = scene.get();
  // The callback does not check raw, which dangles once the scene is gone, so running it would
  // touch freed memory. The player has to drop the callback because its host is gone, and for that
  // it may not keep the host alive itself.
  vo->play("hello").callback([raw] { ++raw->opened; });
  vo->play("next").callback(note("g"));
  // The scene and its host go away; a new host binds the player.
  scene.reset();
  host.reset();
  std::vector<std::string> log2;
  auto host2 = std::make_shared<Host>(&log2);
  // The clips stay queued across the change of host. hello began under the old one, so the new log
  // shows one start, that of next, and one reset at the end.
  vo = VOControl::getVOControl(host2);
  EXPECT_EQ(vo, VOControl::instance) << "one player for the process";
  runIdle();
  EXPECT_TRUE(traced("callback of a host that is gone"));
  EXPECT_TRUE(log.empty() || log == Log{"stopAnimation"}) << "the old host is not touched";
  EXPECT_EQ(log2, (Log{"stopAnimation", "regular"})) << "callbacks queued under the gone host are dropped, the new host is reset";
  host = host2;
}

// A clip of the built bundle: its track parses, drives the mouth while the
// sound plays and the clip ends with its sound.
TEST(VOControlBundleTest, ABuiltClipPlaysWithItsTrack) {
  const fs::path bundle = VK_BUNDLE_DIR;
  if (!fs::exists(bundle / "vo" / "wow_crushed_it.mp3")) GTEST_SKIP() << "the bundle is not built";
  auto o = vktest::headlessOptions(0, 0, bundle.string());
  const fs::path data = vktest::scratchPath("vo-bundle");
  o.dataDir = data.string();
  auto runtime = std::make_unique<rt::Runtime>(o);
  std::vector<std::string> log;
  auto host = std::make_shared<Host>(&log);
  auto vo = VOControl::getVOControl(host);
  vo->play("wow_crushed_it");
  std::set<std::string> mouths;
  int frames = 0;
  // At most 240 frames, ten seconds of clip time. A step is one track frame long, so each pass can
  // meet a new mouth code.
  for (; vo->playing() && frames < 24 * 10; ++frames) {
    runtime->step(1.0 / 24);
    vo->sync();
    if (vo->lastMouth) mouths.insert(*vo->lastMouth);
  }
  EXPECT_FALSE(vo->playing());
  EXPECT_GT(VOControl::xmlPool.at("wow_crushed_it")->document_element().child("frames").select_nodes("frame").size(), 10u);
  EXPECT_GE(mouths.size(), 3u) << "several mouth shapes in \"Wow! You crushed it!\"";
  // The left side is the played time in seconds, while length() is in milliseconds. The slack of
  // 0.2 s, nearly five frames, leaves room for loading at the start.
  EXPECT_NEAR(frames / 24.0, VOControl::soundPool.at("wow_crushed_it")->length() / 1000, 0.2);
  // There is no fixture here, so the shared player is reset by hand, before the runtime goes;
  // otherwise it would stay for later tests.
  vo.reset();
  VOControl::resetForTests();
  runtime.reset();
  fs::remove_all(data);
}

}  // namespace
}  // namespace vostrelka
