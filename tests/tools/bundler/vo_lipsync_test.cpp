// The voice-over step: speech events to lip-sync frames, and the clips in
// the built bundle.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "mp3_encode.h"
#include "step.h"
#include "vo_lipsync.h"

namespace fs = std::filesystem;

namespace {

// One attribute's value from each frame, in track order. A frame without the attribute gives "",
// so the result's size is still the number of frames. The check is EXPECT because gtest's ASSERT
// can't be used in a function that returns a value.
std::vector<std::string> attrs(const std::string& track, const char* name) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(track.c_str()));
  std::vector<std::string> out;
  for (pugi::xml_node f : doc.document_element().child("frames").children("frame"))
    out.push_back(f.attribute(name).as_string());
  return out;
}

// Takes mouth codes, not letters of the text. There is no 'i' because "I" and "i:" map to 'e'.
bool isVowel(char c) { return c == 'a' || c == 'e' || c == 'o' || c == 'u'; }

TEST(VoLipsyncTest, PhonemesMapToMouthCodes) {
  struct Case {
    const char* phoneme;
    char mouth;
  };
  // Case matters in phoneme names: "v" is a lip consonant giving 'f', while "V" is a vowel giving
  // 'a'. Pauses and the empty name close the mouth with 'm'.
  for (const Case& c : {Case{"a", 'a'}, Case{"aI", 'a'}, Case{"@", 'a'}, Case{"A:", 'a'}, Case{"V", 'a'},
                        Case{"E", 'e'}, Case{"i:", 'e'}, Case{"I", 'e'}, Case{"j", 'e'}, Case{"oU", 'o'},
                        Case{"O:", 'o'}, Case{"0", 'o'}, Case{"u:", 'u'}, Case{"U", 'u'}, Case{"w", 'u'},
                        Case{"f", 'f'}, Case{"v", 'f'}, Case{"T", 'f'}, Case{"D", 'f'}, Case{"l", 'l'},
                        Case{"r", 'l'}, Case{"m", 'm'}, Case{"b", 'm'}, Case{"p", 'm'}, Case{"_:", 'm'},
                        Case{"_", 'm'}, Case{"", 'm'}, Case{"s", 's'}, Case{"k", 's'}, Case{"tS", 's'},
                        Case{"n", 's'}}) {
    EXPECT_EQ(vo::mouthForPhoneme(c.phoneme), c.mouth) << c.phoneme;
  }
}

TEST(VoLipsyncTest, AShortPhraseHasMouthChangesWhereItsVowelsAre) {
  vo::Speech speech;
  std::string error;
  ASSERT_TRUE(vo::speak("Mama, look at the moon!", speech, error)) << error;
  std::string track = vo::buildTrack("test_line", speech, "intro");
  auto mouths = attrs(track, "mouth");
  // Tracks run at 24 frames a second, so 1500 ms of speech needs 36 frames.
  ASSERT_EQ(static_cast<int>(mouths.size()), static_cast<int>(std::ceil(speech.milliseconds() * 24 / 1000)));
  EXPECT_EQ(mouths.front(), "m");
  EXPECT_EQ(mouths.back(), "m") << "the mouth closes at the end";

  // Every vowel that lasts longer than a frame shows its shape in the frame
  // covering its middle, and the shape changes there from what was before.
  int checked = 0;
  for (std::size_t i = 0; i < speech.events.size(); ++i) {
    const auto& e = speech.events[i];
    if (e.kind != vo::SpeechEvent::Phoneme) continue;
    char m = vo::mouthForPhoneme(e.phoneme);
    if (!isVowel(m)) continue;
    int end = e.ms;
    // A vowel lasts until the next phoneme or the end of the speech; events of other kinds in
    // between don't cut it short. With neither after it, its length stays 0 and it is skipped
    // below.
    for (std::size_t j = i + 1; j < speech.events.size(); ++j)
      if (speech.events[j].kind == vo::SpeechEvent::Phoneme || speech.events[j].kind == vo::SpeechEvent::End) {
        end = speech.events[j].ms;
        break;
      }
    // In whole numbers this is 83 ms, two frames; a shorter vowel may share its frames with its
    // neighbours, so it isn't checked.
    if (end - e.ms < 2 * 1000 / 24) continue;
    // The frame that covers the vowel's middle: from 500 to 600 ms the middle is 550, and 550 * 24
    // / 1000 gives frame 13.
    std::size_t frame = static_cast<std::size_t>((e.ms + end) / 2 * 24 / 1000);
    ASSERT_LT(frame, mouths.size());
    EXPECT_EQ(mouths[frame], std::string(1, m)) << e.phoneme << " at " << e.ms << " ms";
    ++checked;
  }
  // Without this the loop would also pass if it had skipped every vowel.
  EXPECT_GE(checked, 3) << "mama, look, moon";
  int changes = 0;
  for (std::size_t i = 1; i < mouths.size(); ++i) changes += mouths[i] != mouths[i - 1];
  EXPECT_GE(changes, 6);
}

TEST(VoLipsyncTest, GesturesChangeAtSentencesAndFactoidsLeaveTheBodyAlone) {
  vo::Speech speech;
  std::string error;
  ASSERT_TRUE(vo::speak("Hello there. Good bye now.", speech, error)) << error;
  int second = -1, sentences = 0;
  // The count goes up only on sentence events and passes 2 once, so a third sentence would not
  // overwrite the time.
  for (const auto& e : speech.events)
    if (e.kind == vo::SpeechEvent::Sentence && ++sentences == 2) second = e.ms;
  ASSERT_GT(second, 0) << "espeak-ng reports the second sentence";
  auto bodies = attrs(vo::buildTrack("two", speech, "intro"), "body");
  // Rounded up to the first frame that starts at or after the sentence: 1010 ms is 24.24, so frame
  // 25. A time above 0 gives at least 1, which keeps at - 1 valid.
  std::size_t at = static_cast<std::size_t>(std::ceil(second * 24 / 1000.0));
  ASSERT_LT(at, bodies.size());
  EXPECT_NE(bodies[at - 1], bodies[at]) << "a new gesture with the new sentence";
  for (std::size_t i = 1; i < at; ++i) EXPECT_EQ(bodies[i], bodies[0]) << "held through the sentence";
  EXPECT_FALSE(bodies[0].empty());
  // The same speech built as a factoid must name no gesture in any frame.
  for (const auto& b : attrs(vo::buildTrack("factoid_1", speech, "factoid"), "body")) EXPECT_EQ(b, "");
}

TEST(VoLipsyncTest, TracksDependOnlyOnTheirSpeechAndIds) {
  vo::Speech a;
  std::string error;
  ASSERT_TRUE(vo::speak("Yes! You did it!", a, error));
  // The speech is copied, not spoken again, so the comparison tests buildTrack alone and not the
  // speech engine.
  vo::Speech b = a;
  EXPECT_EQ(vo::buildTrack("yeah", a, "praise"), vo::buildTrack("yeah", b, "praise"));
  EXPECT_TRUE(vo::validClipId("factoid_201"));
  for (const char* bad : {"", "../x", "a/b", "Hello", "a b"}) EXPECT_FALSE(vo::validClipId(bad)) << bad;
}

// Every clip the game names is in the bundle with a track covering it.
TEST(VoBundleTest, EveryClipHasItsSoundAndTrack) {
  // Each id is also the stem of the clip's .mp3 and .xml names, so "excelent" has to stay spelled
  // as the files are.
  std::vector<std::string> ids = {"game_intro", "challenge_intro", "dont_miss_dyk", "dyks_intro",
                                  "yes_you_unlocked_new", "great_job_new_empire", "totally_awesome", "excelent",
                                  "fast_fastest", "good_job", "ha_ha_was_awesome", "very_nice", "wow_crushed_it",
                                  "yeah", "you_did_it", "ah_almost", "almost", "bummer_next_time", "dont_give_up",
                                  "practice_run", "so_close", "that_was_close", "try_again"};
  for (const char* e : {"china", "egypt", "india", "maya", "rome"}) ids.push_back(std::string(e) + "_intro");
  pugi::xml_document factoids;
  ASSERT_TRUE(factoids.load_file((fs::path(VK_SOURCE_DIR) / "content/data/factoids.xml").c_str()));
  for (pugi::xml_node e : factoids.child("factoids").children("empire"))
    for (pugi::xml_node f : e.children("factoid")) ids.push_back(std::string("factoid_") + f.attribute("id").as_string());
  // 28 is the 23 ids listed above and the 5 empire intros; the other 50 must come from the
  // factoids, so a data file that yields few or none fails here.
  ASSERT_GE(ids.size(), 28u + 50u);
  const fs::path dir = fs::path(VK_BUNDLE_DIR) / "vo";
  for (const std::string& id : ids) {
    std::vector<std::uint8_t> mp3;
    ASSERT_TRUE(bundler::readFile(dir / (id + ".mp3"), mp3)) << id;
    audio::Mp3Info info;
    ASSERT_TRUE(audio::readMp3Frames(mp3, info)) << id;
    EXPECT_EQ(info.sampleRate, 22050) << id;
    pugi::xml_document track;
    ASSERT_TRUE(track.load_file((dir / (id + ".xml")).c_str())) << id;
    // Counted to compare the track's length with the sound's: at 24 frames a second the 0.2 s
    // allowed below is just under 5 frames either way.
    int frames = 0;
    for (pugi::xml_node f : track.document_element().child("frames").children("frame")) {
      ++frames;
      // Only the first character is looked at. A missing or empty mouth gives the terminating
      // null, which isn't in the list, so it fails as well.
      EXPECT_NE(std::string("aeoufl ms").find(f.attribute("mouth").as_string()[0]), std::string::npos) << id;
    }
    // The track covers the sound (the MP3 adds the encoder's delay and
    // padding, well under a second).
    EXPECT_NEAR(frames / 24.0, info.seconds(), 0.2) << id;
  }
}

}  // namespace
