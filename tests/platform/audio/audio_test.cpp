// The audio kit on a headless runtime with the manual clock: lengths from
// frames, positions, repeats and completion on the clock, channel limits,
// streaming, the master transform, with and without a device output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "mp3_fixture.h"
#include "platform/audio/decoded_ahead.h"
#include "platform/audio/mp3_length.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_mixer.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/trace.h"

#include "test_support.h"

namespace fs = std::filesystem;
using audiotest::frames;

namespace {

// Each row pairs a byte stream with the length and leftover bytes that measureMp3 must report. A
// fixture frame is 192 bytes and 24 ms, so the expected values follow from counting the frames
// that are fully present.
TEST(Mp3LengthTest, LengthComesFromTheWholeFrames) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool ok;
    double ms;
    std::size_t rest;  // bytes left out after the whole frames
  };
  // A minimal ID3v2 tag: a ten-byte header whose size field says 5, then five bytes of content. It
  // has to be skipped before the first frame is looked for.
  std::vector<std::uint8_t> id3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5};
  auto withId3 = id3;
  auto ten = frames(10);
  withId3.insert(withId3.end(), ten.begin(), ten.end());
  // Three frames are 576 bytes, so dropping one leaves 575. Two whole frames use 384 of them,
  // which gives 48 ms and a rest of 191.
  auto truncated = frames(3);
  truncated.pop_back();
  auto trailing = frames(3);
  trailing.push_back(7);
  auto padded = frames(4);
  padded.resize(padded.size() + 500, 0);
  auto halfFrame = frames(1);
  halfFrame.resize(100);
  // The Info frame adds 192 bytes but no playing time. Delay and padding together are 864 samples,
  // or 36 ms at 24000 Hz, which is why the uncut stream measures 240 - 36.
  auto cutAfterInfo = audiotest::framesWithInfo(10, 576, 288);
  // 2112 - 100 = 2012 bytes hold the Info frame and nine whole frames (1920 bytes), with 92 left
  // over. Only the 24 ms delay is taken from the 216 ms, because the padding belonged to the end
  // that was cut off.
  cutAfterInfo.resize(cutAfterInfo.size() - 100);
  auto paddedAfterInfo = audiotest::framesWithInfo(10, 576, 288);
  paddedAfterInfo.resize(paddedAfterInfo.size() + 64, 0);
  std::vector<Case> cases = {
      {"ten frames", frames(10), true, 240, 0},
      {"one frame", frames(1), true, 24, 0},
      {"behind an ID3v2 tag", withId3, true, 240, 0},
      {"LAME delay and padding", audiotest::framesWithInfo(10, 576, 288), true, 240 - 36, 0},
      {"truncated last frame", truncated, true, 48, 191},
      {"trailing bytes", trailing, true, 72, 1},
      {"zeros after the last frame", padded, true, 96, 500},
      {"cut short: the encoder's padding went with the end", cutAfterInfo, true, 216 - 24, 92},
      {"zeros after a complete LAME stream keep its padding", paddedAfterInfo, true, 240 - 36, 64},
      {"half a first frame", halfFrame, false, 0, 0},
      {"no frames", {}, false, 0, 0},
      {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    auto info = audio::measureMp3(c.bytes, &error);
    // This has to be an ASSERT: the checks below dereference info, which is empty for a rejected
    // stream.
    ASSERT_EQ(info.has_value(), c.ok) << c.what;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(info->milliseconds(), c.ms) << c.what;
      EXPECT_EQ(info->sampleRate, 24000) << c.what;
      EXPECT_EQ(info->channels, 1) << c.what;
      EXPECT_EQ(info->restBytes, c.rest) << c.what;
      // Whole and leftover bytes must add up to the input, so a leading tag and the Info frame
      // count as part of wholeBytes.
      EXPECT_EQ(info->wholeBytes + c.rest, c.bytes.size()) << c.what;
    } else {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
}

// The parameter says whether the mixer may open a device output. Every test runs both ways, and
// the clock-driven results must not differ between them.
class AudioTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    base = vktest::scratchPath("audio");
    fs::create_directories(base / "bundle" / "vo");
    auto ten = frames(10);
    std::ofstream(base / "bundle" / "vo" / "ten.mp3", std::ios::binary)
        .write(reinterpret_cast<const char*>(ten.data()), static_cast<std::streamsize>(ten.size()));
    std::ofstream(base / "bundle" / "vo" / "bad.mp3") << "not a sound";
    // The switch is static state of the mixer, not of the runtime, so it is set before the runtime
    // exists and put back in TearDown.
    audio::SoundMixer::setOutputEnabled(GetParam());
    auto o = vktest::headlessOptions(0, 0, (base / "bundle").string());
    o.dataDir = (base / "data").string();
    runtime = std::make_unique<rt::Runtime>(o);
  }
  void TearDown() override {
    // Samples decoded ahead, the master transform, the decoded budget and the output switch are
    // all global. Each is reset here, or a test that changed one would alter those that run after
    // it.
    audio::forgetDecodedAhead();
    // The runtime goes before its data directory, which lies under base and is deleted at the end.
    runtime.reset();
    audio::SoundMixer::setSoundTransform({});
    audio::SoundMixer::setDecodedBudget(audio::SoundMixer::DECODED_BUDGET);
    audio::SoundMixer::setOutputEnabled(true);
    fs::remove_all(base);
  }
  // Runtime::step takes seconds. Time in these tests passes only through such steps, so positions
  // can be compared exactly.
  void stepMs(double ms) { runtime->step(ms / 1000.0); }
  bool traced(std::string_view part) const { return traces.contains(part); }

  fs::path base;
  // Constructed with the fixture, before SetUp runs, and shared by the whole test; loops that
  // check lines per case have to clear it first.
  vktest::TraceCapture traces;
  std::unique_ptr<rt::Runtime> runtime;
};

TEST_P(AudioTest, PositionAndCompletionFollowTheClock) {
  auto s = audio::Sound::fromMp3(frames(10), "ten");
  ASSERT_TRUE(s->ready());
  EXPECT_DOUBLE_EQ(s->length(), 240);
  auto ch = s->play();
  ASSERT_TRUE(ch);
  EXPECT_EQ(audio::SoundMixer::outputOpen(), GetParam()) << "the dummy driver gives a device";
  int completes = 0;
  ch->addEventListener("soundComplete", [&] { ++completes; });
  EXPECT_DOUBLE_EQ(ch->position(), 0);
  stepMs(100);
  EXPECT_DOUBLE_EQ(ch->position(), 100);
  // 100 + 139 = 239 ms, one short of the length, so the next 1 ms step pins completion to exactly
  // 240.
  stepMs(139);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(ch->playing());
  stepMs(1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(ch->playing());
  EXPECT_DOUBLE_EQ(ch->position(), 240);
  // Time beyond the end must neither repeat the event nor leave the channel counted as active.
  stepMs(500);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0);
}

TEST_P(AudioTest, RepetitionsStartAgainAtTheStartPosition) {
  auto s = audio::Sound::fromMp3(frames(10));
  auto ch = s->play(120, 3);  // three rounds of 120 ms
  int completes = 0;
  ch->addEventListener("soundComplete", [&] { ++completes; });
  // Positions are measured from the start of the sound, not of the round: 120 + 80 = 200. After
  // 140 ms the second round is 20 ms old, so the position is 120 + 20 = 140.
  stepMs(80);
  EXPECT_DOUBLE_EQ(ch->position(), 200);
  stepMs(60);  // 140 ms: 20 ms into the second round
  EXPECT_DOUBLE_EQ(ch->position(), 140);
  // 140 + 219 = 359 ms, one short of the 3 * 120 = 360 at which the last round ends. The ends of
  // the first two rounds must not raise soundComplete.
  stepMs(219);
  EXPECT_EQ(completes, 0);
  stepMs(1);
  EXPECT_EQ(completes, 1);
  // A start past the end completes on the next frame, at the end.
  auto past = s->play(1000);
  // The start position is clamped to the 240 ms length. The channel still exists after play and is
  // only ended by a step.
  EXPECT_DOUBLE_EQ(past->position(), 240);
  stepMs(1);
  EXPECT_FALSE(past->playing());
}

TEST_P(AudioTest, StopKeepsThePositionAndFreesTheChannel) {
  auto s = audio::Sound::fromMp3(frames(10));
  std::vector<audio::SoundChannelPtr> chans;
  // Holds every channel at once, so the next play has to return null instead of taking a channel
  // from a running sound.
  for (int i = 0; i < audio::SoundMixer::MAX_CHANNELS; ++i) chans.push_back(s->play());
  EXPECT_EQ(s->play(), nullptr) << "no channel is free";
  int completes = 0;
  chans[3]->addEventListener("soundComplete", [&] { ++completes; });
  stepMs(50);
  chans[3]->stop();
  EXPECT_DOUBLE_EQ(chans[3]->position(), 50);
  // 500 ms is well past the sound's end, so a channel that was merely paused or still timed would
  // have completed by now.
  stepMs(500);
  EXPECT_DOUBLE_EQ(chans[3]->position(), 50);
  EXPECT_EQ(completes, 0) << "a stopped channel does not complete";
  EXPECT_TRUE(s->play());
}

TEST_P(AudioTest, AnEffectPlaysOnWithoutItsHolder) {
  // Declared outside the block because the listener refers to it and fires after the block has
  // ended.
  int completes = 0;
  {
    // The sound pointer is a temporary and ch ends with the block, so from there the mixer alone
    // must keep both the playback and its listener alive.
    auto ch = audio::Sound::fromMp3(frames(2))->play();
    ch->addEventListener("soundComplete", [&] { ++completes; });
  }
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 1);
  stepMs(48);
  EXPECT_EQ(completes, 1);
}

TEST_P(AudioTest, StreamedSoundsWaitForTheirDataAndReportFailures) {
  auto s = audio::Sound::load("vo/ten.mp3");
  int complete = 0, ioError = 0;
  s->addEventListener("complete", [&] { ++complete; });
  s->addEventListener("ioError", [&] { ++ioError; });
  auto ch = s->play(0, 1);
  ASSERT_TRUE(ch) << "a streaming sound plays at once";
  // Nothing has been stepped yet, so the data is not there: the channel is already taken but its
  // clock stands still.
  EXPECT_TRUE(ch->waiting());
  stepMs(30);  // the data arrives at the start of this frame
  EXPECT_EQ(complete, 1);
  EXPECT_DOUBLE_EQ(s->length(), 240);
  EXPECT_DOUBLE_EQ(ch->position(), 0) << "the clock starts when the data is there";
  stepMs(100);
  EXPECT_DOUBLE_EQ(ch->position(), 100);

  struct Case {
    const char* path;
    const char* trace;
  };
  // One case each for a file that is absent, one that is present but undecodable, and a path that
  // leaves the bundle. All three must look the same to the caller and differ only in the trace.
  for (const Case& c : {Case{"vo/missing.mp3", "cannot read bundle file"}, Case{"vo/bad.mp3", "not an MP3"},
                        Case{"../outside.mp3", "refused bundle path"}}) {
    traces.clear();
    auto bad = audio::Sound::load(c.path);
    int errors = 0, completes = 0;
    bad->addEventListener("ioError", [&] { ++errors; });
    // The failure has not surfaced yet, so play still hands out a channel. The step below delivers
    // ioError and ends that channel without soundComplete, after which play returns null.
    auto waiting = bad->play();
    waiting->addEventListener("soundComplete", [&] { ++completes; });
    stepMs(16);
    EXPECT_EQ(errors, 1) << c.path;
    EXPECT_FALSE(waiting->playing()) << c.path;
    EXPECT_EQ(completes, 0) << c.path;
    EXPECT_EQ(bad->play(), nullptr) << c.path;
    EXPECT_TRUE(traced(c.trace)) << c.path;
    EXPECT_EQ(traces.count(c.path), 1) << "one line names the file: " << traces.text();
  }
}

TEST_P(AudioTest, ClosedAndUndecodableSoundsPlayNothing) {
  // Bytes given directly are examined at once: the sound is already Failed without a step, and its
  // trace line carries the name passed here.
  auto bad = audio::Sound::fromMp3(std::vector<std::uint8_t>{1, 2, 3}, "junk");
  EXPECT_EQ(bad->state(), audio::Sound::State::Failed);
  EXPECT_EQ(bad->play(), nullptr);
  EXPECT_TRUE(traced("junk"));

  auto s = audio::Sound::fromMp3(frames(10));
  auto ch = s->play();
  stepMs(24);
  // Closing a sound ends its running channels where they are, here after one frame at 24 ms, and
  // refuses later plays.
  s->close();
  EXPECT_FALSE(ch->playing());
  EXPECT_DOUBLE_EQ(ch->position(), 24);
  EXPECT_EQ(s->play(), nullptr);
}

TEST_P(AudioTest, TransformsAreKeptPerChannelAndForTheMixer) {
  auto s = audio::Sound::fromMp3(frames(10));
  auto ch = s->play(0, 1, audio::SoundTransform{0.25, -0.5});
  EXPECT_DOUBLE_EQ(ch->soundTransform().volume, 0.25);
  ch->setSoundTransform({0.75, 1});
  EXPECT_DOUBLE_EQ(ch->soundTransform().volume, 0.75);
  EXPECT_DOUBLE_EQ(ch->soundTransform().pan, 1);
  // The master transform is separate from the channel's own. Volume 0 must not stall the clock, so
  // the sound still ends after its 240 ms.
  audio::SoundMixer::setSoundTransform({0, 0});
  EXPECT_DOUBLE_EQ(audio::SoundMixer::soundTransform().volume, 0);
  stepMs(240);
  EXPECT_FALSE(ch->playing()) << "a silent mixer keeps time";
}

TEST_P(AudioTest, ChannelsEndWithTheirRuntime) {
  auto s = audio::Sound::fromMp3(frames(10));
  auto ch = s->play();
  stepMs(10);
  // Destroying the runtime ends the channels but not the sound, which is held here and is played
  // again under the next runtime.
  runtime.reset();
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(audio::SoundMixer::activeChannels(), 0);
  auto o = vktest::headlessOptions();
  o.dataDir = (base / "data").string();
  runtime = std::make_unique<rt::Runtime>(o);
  auto again = s->play();
  int completes = 0;
  again->addEventListener("soundComplete", [&] { ++completes; });
  stepMs(240);
  EXPECT_EQ(completes, 1) << "the next runtime's frames drive the mixer";
}

// A real encoded file, whole, cut in half and padded after its last frame:
// each decodes for the device and plays its whole frames to their end.
TEST_P(AudioTest, AnEncodedFileDecodesForTheDeviceAndPlaysItsWholeFrames) {
  std::ifstream in(fs::path(VK_TEST_DATA_DIR) / "yeah.mp3", std::ios::binary);
  const std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto half = whole;
  // The cut takes no account of frame borders, so the half is expected to report leftover bytes,
  // as the padded copy does.
  half.resize(whole.size() / 2);
  auto padded = whole;
  padded.resize(whole.size() + 1000, 0);
  // LAME's Info tag: 22050 Hz mono; the length leaves out its delay and
  // padding (the spoken "Yeah!" lasts between 9 and 10 frames of 1/24 s).
  struct Case {
    const char* name;
    // A reference, so the vectors above have to outlive the table.
    const std::vector<std::uint8_t>& bytes;
    double minMs, maxMs;
    bool restTraced;
  };
  const Case cases[] = {
      {"whole", whole, 9000.0 / 24, 10000.0 / 24, false},
      {"half", half, 9000.0 / 24 / 4, 10000.0 / 24 * 3 / 4, true},
      {"padded", padded, 9000.0 / 24, 10000.0 / 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    traces.clear();
    auto s = audio::Sound::fromMp3(c.bytes, c.name);
    ASSERT_TRUE(s->ready()) << s->error();
    EXPECT_EQ(s->info().sampleRate, 22050);
    EXPECT_EQ(s->info().channels, 1);
    EXPECT_GT(s->info().encoderDelay, 0);
    EXPECT_GT(s->length(), c.minMs);
    EXPECT_LE(s->length(), c.maxMs);
    EXPECT_EQ(traced("[audio] sound \"" + std::string(c.name) + "\": plays its"), c.restTraced) << traces.text();
    auto ch = s->play();
    ASSERT_TRUE(ch);
    EXPECT_EQ(s->decodedForOutput(), GetParam());
    EXPECT_FALSE(traced("cannot be decoded"));
    bool done = false;
    ch->addEventListener("soundComplete", [&] { done = true; });
    // The length need not be a whole number of milliseconds; rounding up makes sure that this one
    // step reaches the end.
    stepMs(std::ceil(s->length()));
    EXPECT_TRUE(done);
    s->close();
  }
}

// Decoding ahead: a ready sound decodes at once where there is a device
// (the first play then finds its samples), and nothing happens for a
// sound that cannot play.
TEST_P(AudioTest, PrepareDecodesAheadOfTheFirstPlay) {
  std::ifstream in(fs::path(VK_TEST_DATA_DIR) / "yeah.mp3", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto s = audio::Sound::fromMp3(bytes, "yeah");
  ASSERT_TRUE(s->ready());
  // Creating a sound only measures it. Samples appear with prepare or with the first play.
  EXPECT_FALSE(s->decodedForOutput());
  EXPECT_EQ(s->prepare(), GetParam());
  EXPECT_EQ(s->decodedForOutput(), GetParam());
  EXPECT_EQ(audio::SoundMixer::outputOpen(), GetParam());
  auto ch = s->play();
  ASSERT_TRUE(ch);
  bool done = false;
  ch->addEventListener("soundComplete", [&] { done = true; });
  stepMs(std::ceil(s->length()));
  EXPECT_TRUE(done);

  auto junk = audio::Sound::fromMp3(std::vector<std::uint8_t>{1, 2, 3}, "junk");
  // False with and without a device: a failed or closed sound is refused whatever the output.
  EXPECT_FALSE(junk->prepare());
  auto closed = audio::Sound::fromMp3(bytes, "closed");
  closed->close();
  EXPECT_FALSE(closed->prepare());
  EXPECT_FALSE(closed->decodedForOutput());
}

// Sounds kept for a long time (the voice-over clips are kept for the
// process) must not keep every clip ever heard decoded: past the budget the
// least recently played let their samples go, never one that is playing,
// and decode again at their next play.
TEST_P(AudioTest, DecodedSamplesStayWithinTheBudgetAndDecodeAgainWhenPlayed) {
  if (!GetParam()) GTEST_SKIP() << "nothing is decoded without a device";
  std::ifstream in(fs::path(VK_TEST_DATA_DIR) / "yeah.mp3", std::ios::binary);
  const std::vector<std::uint8_t> yeah((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<char, audio::SoundPtr> sounds;
  // The same bytes three times, so each sound decodes to the same size and the budget can be
  // counted in units of one sound.
  for (char name : {'a', 'b', 'c'}) sounds[name] = audio::Sound::fromMp3(yeah, std::string(1, name));
  // Playing to the end also frees the channel, which matters here because a playing sound may not
  // lose its samples.
  auto playToTheEnd = [&](char name) {
    bool done = false;
    auto ch = sounds[name]->play();
    ch->addEventListener("soundComplete", [&] { done = true; });
    stepMs(std::ceil(sounds[name]->length()));
    EXPECT_TRUE(done) << name << " plays to its end";
  };
  auto decoded = [&] {
    std::string out;
    // The map iterates in key order, so the result is alphabetical whatever the order of playing.
    for (const auto& [name, s] : sounds)
      if (s->decodedForOutput()) out += name;
    return out;
  };
  playToTheEnd('a');
  const std::size_t one = audio::SoundMixer::decodedBytes();
  ASSERT_GT(one, 0u);
  // Room for two and a half sounds: a and b fit, and c would bring the total to three, so a has to
  // go.
  audio::SoundMixer::setDecodedBudget(2 * one + one / 2);
  playToTheEnd('b');
  playToTheEnd('c');
  EXPECT_EQ(decoded(), "bc") << "the least recently played let go";
  EXPECT_EQ(audio::SoundMixer::decodedBytes(), 2 * one);
  // Playing b again makes c the oldest. When a then decodes, c is the one dropped, which a
  // first-in, first-out rule would get wrong.
  playToTheEnd('b');
  playToTheEnd('a');
  EXPECT_EQ(decoded(), "ab") << "a decoded again; c now played least recently";
  EXPECT_FALSE(traced("cannot be decoded")) << traces.text();

  auto playing = sounds['c']->play();
  // A smaller budget takes effect at once, without waiting for another play. Only c, still on its
  // channel, survives a budget of zero.
  audio::SoundMixer::setDecodedBudget(0);
  EXPECT_EQ(decoded(), "c") << "a sound on a channel keeps its samples";
  EXPECT_EQ(audio::SoundMixer::decodedBytes(), one);
  // Both holders are let go, the map's pointer and then the channel, before the count is expected
  // to reach zero.
  sounds.erase('c');
  playing->stop();
  playing.reset();
  EXPECT_EQ(audio::SoundMixer::decodedBytes(), 0u) << "c's samples went with it";
}

// A scene prepares its effects so that their first play in a run does not
// decode: the budget must not take those samples back, however many other
// sounds are heard meanwhile; they go with the sound.
TEST_P(AudioTest, PreparedSamplesAreKeptPastTheBudgetForTheSoundsLife) {
  if (!GetParam()) GTEST_SKIP() << "nothing is decoded without a device";
  std::ifstream in(fs::path(VK_TEST_DATA_DIR) / "yeah.mp3", std::ios::binary);
  const std::vector<std::uint8_t> yeah((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto prepared = audio::Sound::fromMp3(yeah, "prepared");
  ASSERT_TRUE(prepared->prepare());
  const std::size_t one = audio::SoundMixer::decodedBytes();
  // The prepared sound alone fills this budget, so each sound heard below pushes the total over
  // it.
  audio::SoundMixer::setDecodedBudget(one);
  for (const char* name : {"heard1", "heard2", "heard3"}) {
    auto heard = audio::Sound::fromMp3(yeah, name);
    auto ch = heard->play();
    ASSERT_TRUE(ch);
    stepMs(std::ceil(heard->length()));
    // heard and ch are still in scope, so the samples are released by the budget and not by the
    // sound's destruction.
    audio::SoundMixer::setDecodedBudget(0);
    EXPECT_TRUE(prepared->decodedForOutput()) << "after " << name;
    EXPECT_EQ(audio::SoundMixer::decodedBytes(), one) << name << " let its samples go, the prepared sound not";
    // Restored so that the next round again starts with a budget of one sound.
    audio::SoundMixer::setDecodedBudget(one);
  }
  auto ch = prepared->play();
  ASSERT_TRUE(ch);
  bool done = false;
  ch->addEventListener("soundComplete", [&] { done = true; });
  stepMs(std::ceil(prepared->length()));
  EXPECT_TRUE(done);
  EXPECT_TRUE(prepared->decodedForOutput()) << "still kept after its play";
  // The channel goes first, then the sound, so that nothing still holds the samples when they are
  // counted.
  ch.reset();
  prepared.reset();
  EXPECT_EQ(audio::SoundMixer::decodedBytes(), 0u) << "its samples went with it";
}

// Samples decoded ahead on another thread are exactly those the sound's own
// decode gives, and the first sound of the same bytes (its whole frames)
// takes them, counted in the decoded budget from then. Bytes that are no
// MP3 decode nothing ahead and their sound fails with its line as before;
// closing the output lets go of samples decoded in its format.
TEST_P(AudioTest, SamplesDecodedAheadOnAnotherThreadAreTheSoundsOwn) {
  std::ifstream in(fs::path(VK_TEST_DATA_DIR) / "yeah.mp3", std::ios::binary);
  const std::vector<std::uint8_t> yeah((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto padded = yeah;
  padded.resize(yeah.size() + 1000, 0);
  const auto silence = frames(10);
  EXPECT_EQ(audio::canDecodeAhead(), GetParam());
  struct Case {
    const char* name;
    const std::vector<std::uint8_t>& bytes;
  };
  for (const Case& c : {Case{"spoken", yeah}, Case{"bytes after its frames", padded}, Case{"silence", silence}}) {
    SCOPED_TRACE(c.name);
    auto own = audio::Sound::fromMp3(c.bytes, "own");
    own->prepare();
    // Copied, because own is released below and its samples with it. Without a device this is
    // empty, and the byte counts that follow are then all compared with zero.
    const std::vector<std::uint8_t> expected(own->decodedSamples().begin(), own->decodedSamples().end());
    EXPECT_EQ(expected.empty(), !GetParam());
    own.reset();

    // Joined at once: the decode really runs on another thread, yet it has finished before the
    // next line counts its bytes.
    std::thread([&] { audio::decodeAhead(c.bytes); }).join();
    EXPECT_EQ(audio::decodedAheadBytes(), expected.size());
    // In the silence case these three frames are exactly the first 576 bytes of the ten decoded
    // ahead, so a match on the beginning alone would wrongly take them.
    auto other = audio::Sound::fromMp3(frames(3), "other");
    other->prepare();
    EXPECT_EQ(audio::decodedAheadBytes(), expected.size()) << "a sound of other bytes leaves them";
    other.reset();

    // Measured just before the sound exists, so the difference below is exactly what it took over:
    // samples waiting ahead are not part of the mixer's count.
    const std::size_t before = audio::SoundMixer::decodedBytes();
    auto s = audio::Sound::fromMp3(c.bytes, c.name);
    ASSERT_TRUE(s->ready());
    EXPECT_EQ(s->prepare(), GetParam());
    EXPECT_EQ(audio::decodedAheadBytes(), 0u) << "taken by the sound of their bytes";
    EXPECT_TRUE(std::ranges::equal(s->decodedSamples(), expected));
    EXPECT_EQ(audio::SoundMixer::decodedBytes(), before + expected.size());
  }

  const std::vector<std::uint8_t> junk{'n', 'o', ' ', 's', 'o', 'u', 'n', 'd'};
  std::thread([&] { audio::decodeAhead(junk); }).join();
  EXPECT_EQ(audio::decodedAheadBytes(), 0u);
  auto bad = audio::Sound::fromMp3(junk, "junk");
  EXPECT_EQ(bad->state(), audio::Sound::State::Failed);
  EXPECT_TRUE(traced("[audio] sound \"junk\": not an MP3 stream"));
  EXPECT_EQ(bad->play(), nullptr);

  audio::decodeAhead(yeah);
  // Applies to both parameters: with a device it discards what was just decoded, without one there
  // was nothing to discard. TearDown switches the output on again.
  audio::SoundMixer::setOutputEnabled(false);
  EXPECT_EQ(audio::decodedAheadBytes(), 0u) << "samples of a closed output's format";
  audio::decodeAhead(yeah);
  EXPECT_EQ(audio::decodedAheadBytes(), 0u) << "nothing decodes while the output is closed";
}

// Runs every TEST_P twice and names the runs "silent" and "device" instead of by index.
INSTANTIATE_TEST_SUITE_P(Output, AudioTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "device" : "silent"; });

}  // namespace
