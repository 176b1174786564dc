// The synthesised sounds: every name the game plays exists, the encoding is
// byte-stable, and each file lasts about as long as its recipe.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <map>
#include <set>

#include "audio_synth.h"
#include "mp3_encode.h"
#include "sounds_library.h"

namespace {

// Linear search by file; null when no recipe has that file, which the callers turn into a test
// failure.
const audio::SoundRecipe* recipe(const std::string& file) {
  for (const auto& r : audio::soundRecipes()) {
    if (r.file == file) return &r;
  }
  return nullptr;
}

TEST(Sounds, EveryNameTheGamePlaysHasAFileInAGroup) {
  // Effects and loops the game plays by name.
  const std::set<std::string> played = {
      "music", "continue", "button", "black_overlay", "black_overlay_close", "empire_locked", "empire_unlocked",
      "challenge_tap", "tab_challenge_open", "star_earned", "fact_tap", "facts_swipe", "facts_star_found",
      "pages_transition", "harp", "banner_cleared_failed", "win_crowd_cheering", "end_challenge_fail",
      "countdown_beep", "countdown_end", "jump", "dash", "trip", "coin", "coin_dyk", "explode_vase", "explode",
      "enemy_death_01", "enemy_death_02", "enemy_death_03", "pit_fall_fail", "fail_crowd_oh", "end_challenge_win",
      "shield_on", "shield_off"};
  // A name may stand in several groups, but only once in each: insert().second is false on a
  // repeat within the group.
  std::set<std::string> named;
  std::map<std::string, std::set<std::string>> groupsOf;
  for (const auto& a : audio::soundAssets()) {
    named.insert(a.name);
    EXPECT_TRUE(groupsOf[a.name].insert(a.group).second) << a.name << " listed twice in " << a.group;
    EXPECT_NE(recipe(a.file), nullptr) << a.name << " -> " << a.file;
  }
  for (const auto& n : played) EXPECT_TRUE(named.count(n)) << n;
  // The scenes that play "music" each load one.
  for (const char* g : {"story", "home", "egypt_game", "rome_game", "maya_game", "china_game", "india_game", "end_screen"}) {
    // If nothing were named "music", operator[] would give an empty set, so each scene here would
    // fail by its own name.
    EXPECT_TRUE(groupsOf["music"].count(g)) << g;
  }
}

TEST(Sounds, TheManifestListsEverySoundInItsGroup) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((std::string(VK_SOURCE_DIR) + "/content/manifest.xml").c_str()));
  std::set<std::string> listed;
  for (auto s : doc.document_element().child("sounds").children("sound")) {
    // Type, name and file joined by spaces; the lookup below must join group, name and file in the
    // same order.
    listed.insert(std::string(s.attribute("type").value()) + " " + s.attribute("name").value() + " " + s.attribute("file").value());
  }
  for (const auto& a : audio::soundAssets()) EXPECT_TRUE(listed.count(a.group + " " + a.name + " " + a.file)) << a.group << " " << a.name;
  // The loop above shows that nothing is absent from the manifest; equal counts then show that it
  // has nothing extra.
  EXPECT_EQ(listed.size(), audio::soundAssets().size());
}

TEST(Sounds, EncodingIsByteStableAndLastsAsLongAsTheRecipe) {
  for (const auto& r : audio::soundRecipes()) {
    SCOPED_TRACE(r.file);
    audio::Buffer a = r.render();
    double seconds = static_cast<double>(a.size()) / audio::kRate;
    if (r.music) {
      // The lead-in is left out of the lower bound, so a long lead-in can't hide a short tune,
      // while the upper bound takes the whole buffer.
      EXPECT_GE(seconds - r.leadIn, 8.0);
      EXPECT_LE(seconds, 17.0);
    } else {
      EXPECT_GT(seconds, 0.05);
      EXPECT_LE(seconds, 3.0);
    }
    // ASSERT stops at the first sample out of range instead of reporting thousands; a NaN fails
    // the comparison too.
    for (float v : a) ASSERT_LE(std::fabs(v), 1.0f);

    std::string e1, e2;
    // The same samples are encoded twice with equal settings, so a difference in the bytes can
    // only come from the encoder itself.
    auto first = audio::encodeMp3(a, audio::kRate, r.music ? 80 : 64, e1);
    auto second = audio::encodeMp3(a, audio::kRate, r.music ? 80 : 64, e2);
    ASSERT_FALSE(first.empty()) << e1;
    EXPECT_EQ(first, second);
    audio::Mp3Info info;
    ASSERT_TRUE(audio::readMp3Frames(first, info));
    EXPECT_EQ(info.sampleRate, audio::kRate);
    EXPECT_TRUE(info.tagFrame) << "the Info frame carries the delay and padding for gapless loops";
    // The encoder adds its delay and pads the last frame: at most about two frames.
    EXPECT_GE(info.seconds(), seconds);
    EXPECT_LE(info.seconds(), seconds + 3.0 * info.samplesPerFrame / info.sampleRate);
  }
}

// Noise, plucked strings and crowds come from seeded generators: a second
// synthesis gives the same samples.
TEST(Sounds, SynthesisIsRepeatable) {
  for (const char* file : {"music_egypt", "win_crowd_cheering", "explode_vase", "pages_transition"}) {
    SCOPED_TRACE(file);
    const auto* r = recipe(file);
    ASSERT_NE(r, nullptr);
    // Compares the raw samples of two renders, which the encoding test doesn't do: it renders once
    // and encodes that buffer twice.
    EXPECT_EQ(r->render(), r->render());
  }
}

TEST(Sounds, FrameReaderRefusesWhatIsNotAnMp3) {
  audio::Mp3Info info;
  // An ID3 tag header alone, with no MPEG frame after it.
  std::vector<std::uint8_t> id3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(audio::readMp3Frames(id3, info));
  EXPECT_FALSE(audio::readMp3Frames({}, info));
  std::string error;
  auto good = audio::encodeMp3(std::vector<float>(audio::kRate / 2, 0.0f), audio::kRate, 64, error);
  // The whole file must be accepted first, so that the refusal below can only come from the one
  // byte taken off.
  ASSERT_TRUE(audio::readMp3Frames(good, info));
  good.pop_back();  // a cut last frame
  EXPECT_FALSE(audio::readMp3Frames(good, info));
}

TEST(Sounds, MalformedTunesAreRefused) {
  audio::Tune t(120, 4);
  // One line with each accepted form: a note, a chord joined by +, a rest, a flat and a sharp. The
  // lengths 1 + 1 + 1 + 0.5 + 0.5 fill the tune's 4 beats.
  EXPECT_TRUE(t.melody(audio::Instrument::Pluck, "c4/1 e4+g4/1 r/1 bb3/0.5 f#5/0.5", 1));
  EXPECT_FALSE(t.melody(audio::Instrument::Pluck, "c4", 1)) << "no duration";
  EXPECT_FALSE(t.melody(audio::Instrument::Pluck, "h4/1", 1)) << "no such note";
  EXPECT_FALSE(t.melody(audio::Instrument::Pluck, "c4/0", 1)) << "zero length";
  EXPECT_FALSE(t.drums("k.x.", 4, 1)) << "no such drum";
  // Note names give MIDI numbers, where c4 is 60. In "bb3" the first b is the note (59) and the
  // second the flat, hence 58; c#4 is 60 + 1.
  EXPECT_EQ(audio::parseNoteName("a4"), 69);
  EXPECT_EQ(audio::parseNoteName("bb3"), 58);
  EXPECT_EQ(audio::parseNoteName("c#4"), 61);
}

// A loop's notes that ring past its end continue at its start, so the
// repetition has no cut.
TEST(Sounds, LoopTailsWrapToTheStart) {
  audio::Tune t(120, 2);  // one second
  // The rest takes 1.5 of the 2 beats and the note the last 0.5, so the note ends exactly at the
  // loop's end and only its ring can sound at the start.
  ASSERT_TRUE(t.melody(audio::Instrument::Bell, "r/1.5 c5/0.5", 1));
  auto b = t.render();
  // The ring must not lengthen the buffer: it is mixed into the start, not added after the end.
  ASSERT_EQ(b.size(), static_cast<std::size_t>(audio::kRate));
  float head = 0;
  for (std::size_t i = 0; i < 2000; ++i) head = std::max(head, std::fabs(b[i]));
  EXPECT_GT(head, 0.01f) << "the bell's ring should carry over into the loop's start";
}

}  // namespace
