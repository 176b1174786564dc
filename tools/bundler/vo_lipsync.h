#pragma once
// Voice-over building blocks: speech synthesis with espeak-ng and the
// lip-sync track built from its phoneme and sentence events.
#include <string>
#include <string_view>
#include <vector>

namespace vo {

struct SpeechEvent {
  enum Kind { Phoneme, Word, Sentence, End };
  Kind kind = Phoneme;
  int ms = 0;             // from the start of the sound
  std::string phoneme;    // espeak's phoneme mnemonic ("@", "aI", "_:", ...)
};

struct Speech {
  std::vector<float> samples;  // mono, -1..1
  int rate = 0;                // Hz
  std::vector<SpeechEvent> events;
  double milliseconds() const { return rate ? samples.size() * 1000.0 / rate : 0; }
};

// Speaks `text` (UTF-8) with espeak-ng in its synchronous mode. Not thread
// safe (espeak-ng has one global state): call from one thread. The
// synthesiser carries a little state from one utterance to the next (the
// same text twice in a row differs by a few samples), so a reproducible
// build speaks its texts in a fixed order in a fresh process.
bool speak(const std::string& text, Speech& out, std::string& error);

// The mouth code of an espeak phoneme: 'a', 'e', 'o', 'u' (vowels by
// shape), 'f' (f, v, th), 'l' (l, r), 'm' (m, b, p and pauses), 's' (other
// consonants).
char mouthForPhoneme(std::string_view phoneme);

// The gestures and looks a line's track picks from, by mood ("intro",
// "praise", "consolation", "factoid"); false for an unknown mood.
bool knownMood(std::string_view mood);

// The track document: one frame per 1/24 s of the sound, the last with the
// mouth closed.
std::string buildTrack(const std::string& id, const Speech& speech, std::string_view mood);

// 1 to 64 characters of a-z, 0-9 and '_'.
bool validClipId(std::string_view id);

}  // namespace vo
