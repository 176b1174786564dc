/*
 * Speaks text with espeak-ng and turns the resulting events into a track of mouth, body and face
 * for each frame. speak points g_target at the caller's Speech, and onSynth, called back during
 * synthesis, appends samples and events to it. buildTrack later walks those events once, relying
 * on their time order, and picks gestures from the mood's lists by a hash of the id, so equal
 * arguments give an equal track.
 */
#include "vo_lipsync.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vo {

namespace {

// Where onSynth stores its results; set only while speak is running.
Speech* g_target = nullptr;

// Called by espeak-ng with each block of sound. Returning 1 stops the synthesis, 0 lets it go on.
// A null wav marks the end, but its events are still read.
int onSynth(short* wav, int count, espeak_EVENT* events) {
  if (!g_target) return 1;
  if (wav && count > 0)
    for (int i = 0; i < count; ++i) g_target->samples.push_back(static_cast<float>(wav[i]) / 32768.0f);
  for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    SpeechEvent ev;
    ev.ms = e->audio_position;
    switch (e->type) {
      case espeakEVENT_PHONEME:
        ev.kind = SpeechEvent::Phoneme;
        // The name fills a fixed field and has no terminating zero when it takes up all of it,
        // hence the bounded length.
        ev.phoneme.assign(e->id.string, strnlen(e->id.string, sizeof(e->id.string)));
        break;
      case espeakEVENT_WORD: ev.kind = SpeechEvent::Word; break;
      case espeakEVENT_SENTENCE: ev.kind = SpeechEvent::Sentence; break;
      case espeakEVENT_END: ev.kind = SpeechEvent::End; break;
      // Continues the event loop, so other event types are not stored.
      default: continue;
    }
    g_target->events.push_back(std::move(ev));
  }
  return 0;
}

// Returns the sample rate in Hz, or 0 with error set. The rate is kept after the first success;
// every failure puts it back to 0, so the next call tries again.
int initEspeak(std::string& error) {
  static int rate = 0;
  if (rate > 0) return rate;
  rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                           espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) {
    error = "espeak-ng did not start (is espeak-ng-data installed?)";
    rate = 0;
    return 0;
  }
  espeak_SetSynthCallback(onSynth);
  if (espeak_SetVoiceByName("en-us") != EE_OK && espeak_SetVoiceByName("en") != EE_OK) {
    error = "espeak-ng has no English voice";
    rate = 0;
    return 0;
  }
  // A friendly guide: a little slower and higher than the default.
  espeak_SetParameter(espeakRATE, 150, 0);
  espeak_SetParameter(espeakPITCH, 60, 0);
  return rate;
}

// 32-bit FNV-1a; the unsigned product wraps by definition. Reading bytes as unsigned char gives
// the same hash whether or not plain char is signed.
std::uint32_t fnv1a(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

struct MoodLists {
  const char* name;
  std::vector<const char*> bodies;  // empty: the guide gestures by himself
  std::vector<const char*> faces;
};

// Each mood needs at least one face, because buildTrack takes a remainder by the list's size; only
// bodies may be empty. findMood's pointers into this static list stay valid.
const std::vector<MoodLists>& moods() {
  static const std::vector<MoodLists> m = {
      {"intro",
       {"conversational1", "leftHand", "conversational2", "rightHand", "lecturing", "thumbPoint", "lookAround"},
       {"right", "blink", "straight", "really", "left", "regularBrows"}},
      {"praise", {"excited1", "thumbsUp", "excited2", "suprised"}, {"really", "reallyBlink", "straight"}},
      {"consolation", {"disapointed", "conversational1", "shift"}, {"lookBummer", "frownBlink", "frown"}},
      {"factoid", {}, {"straight", "blink", "rightUp", "regularBrows", "left"}},
  };
  return m;
}

const MoodLists* findMood(std::string_view name) {
  for (const auto& m : moods())
    if (name == m.name) return &m;
  return nullptr;
}

}  // namespace

bool speak(const std::string& text, Speech& out, std::string& error) {
  out = {};
  int rate = initEspeak(error);
  if (!rate) return false;
  out.rate = rate;
  g_target = &out;
  // The size includes the terminating zero. g_target is cleared only after espeak_Synchronize,
  // when no more callbacks are due.
  espeak_ERROR r = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  if (r == EE_OK) r = espeak_Synchronize();
  g_target = nullptr;
  if (r != EE_OK) {
    error = "espeak-ng could not speak the text";
    return false;
  }
  if (out.samples.empty()) {
    error = "espeak-ng gave no sound";
    return false;
  }
  return true;
}

// Only the first character counts: "aI" gives 'a' and "_:" gives 'm'.
char mouthForPhoneme(std::string_view p) {
  if (p.empty() || p[0] == '_') return 'm';
  switch (p[0]) {
    case 'a': case 'A': case 'V': case '@': case '3': return 'a';
    case 'e': case 'E': case 'i': case 'I': case 'j': case 'y': return 'e';
    case 'o': case 'O': case '0': return 'o';
    case 'u': case 'U': case 'w': return 'u';
    case 'f': case 'v': case 'T': case 'D': return 'f';
    case 'l': case 'r': case 'R': return 'l';
    case 'm': case 'b': case 'p': return 'm';
    default: return 's';
  }
}

bool knownMood(std::string_view mood) { return findMood(mood) != nullptr; }

bool validClipId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The id goes into the XML unescaped, so it should be one that validClipId accepts. An unknown
// mood falls back to "intro".
std::string buildTrack(const std::string& id, const Speech& speech, std::string_view moodName) {
  const MoodLists* mood = findMood(moodName);
  if (!mood) mood = findMood("intro");
  const std::uint32_t h = fnv1a(id);
  // Rounded up so the track covers the whole sound: 1000 ms gives 24 frames, 1010 ms gives 25, and
  // no sound still gives one.
  const int frames = std::max(1, static_cast<int>(std::ceil(speech.milliseconds() * 24 / 1000.0)));

  std::string out = "<lipsync id=\"" + id + "\" fps=\"24\">\n  <frames>\n";
  std::size_t next = 0;     // the next event to take
  char mouth = 'm';         // the shape of the phoneme sounding
  int sentence = -1;        // sentences begun
  for (int i = 0; i < frames; ++i) {
    const double t = i * 1000.0 / 24;
    // Takes every event due by this frame, the last phoneme winning. With phonemes at 50 and 80
    // ms, frame 1 (41.7 ms) takes neither and frame 2 (83.3 ms) takes both, so only the second
    // shows.
    for (; next < speech.events.size() && speech.events[next].ms <= t; ++next) {
      const SpeechEvent& e = speech.events[next];
      if (e.kind == SpeechEvent::Phoneme) mouth = mouthForPhoneme(e.phoneme);
      else if (e.kind == SpeechEvent::Sentence) ++sentence;
      else if (e.kind == SpeechEvent::End) mouth = 'm';
    }
    if (i == frames - 1) mouth = 'm';  // the line ends with the mouth closed
    // Sound before the first sentence event shares the first sentence's gestures.
    const std::size_t k = static_cast<std::size_t>(std::max(sentence, 0));
    // Each new sentence moves one entry on, wrapping round. With four bodies and h = 10, sentences
    // 0, 1 and 2 take entries 2, 3 and 0. Dividing h by 7 gives the face a starting point of its
    // own.
    std::string body = mood->bodies.empty() ? "" : mood->bodies[(h + k) % mood->bodies.size()];
    std::string face = mood->faces[(h / 7 + k) % mood->faces.size()];
    out += "    <frame mouth=\"";
    out += mouth;
    out += "\" body=\"" + body + "\" face=\"" + face + "\"/>\n";
  }
  out += "  </frames>\n</lipsync>\n";
  return out;
}

}  // namespace vo
