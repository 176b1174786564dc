#pragma once
// Small deterministic synthesiser for the game's music loops and effects:
// oscillators, envelopes, filters, a few instruments and a note sequencer.
// Everything is mono float at kRate samples per second; the noise comes from
// fixed-seed generators, so the same recipe always gives the same samples.
#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

inline std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }
double midiToHz(double midi);

// xorshift32 noise in [-1, 1).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  float next();
  float uniform() { return 0.5f * (next() + 1.0f); }  // [0, 1)

 private:
  std::uint32_t s_;
};

// RBJ biquad filter.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.707);
  static Biquad highpass(double hz, double q = 0.707);
  static Biquad bandpass(double hz, double q);
  float process(float x);
  // Re-tunes the filter keeping its state (for sweeps).
  void setLowpass(double hz, double q = 0.707);
  void setBandpass(double hz, double q);

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack/decay/sustain/release level at time t (s) of a note held for `hold` s.
float adsr(double t, double hold, double a, double d, double s, double r);
// Exponential decay from 1 with the given time constant, with a short attack.
float pluckEnv(double t, double attack, double tau);

// Adds src into dst at sample offset `at`, scaled by gain; wraps around the
// end of dst when `wrap` is true (for seamless loops), else extends dst.
void mixInto(Buffer& dst, const Buffer& src, std::size_t at, float gain, bool wrap);
// Scales the buffer so that its peak is `peak` (no change for silence).
void normalize(Buffer& b, float peak);
// Short linear fades at both ends against clicks.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds);

// Instruments: one note of `hold` seconds at `hz`, with its release tail.
enum class Instrument { Pluck, Marimba, Bell, Brass, Pad, Bass, Flute, Harp, Sitar, Organ };
Buffer renderNote(Instrument inst, double hz, double hold, float velocity);

// Drum voices, keyed by a pattern character.
//  'k' kick, 's' snare, 'h' closed hat, 'o' open hat, 'w' woodblock,
//  'm' shaker, 't' tabla (high), 'T' tabla (low), 'f' frame drum, 'c' clap.
Buffer renderDrum(char voice, float velocity);

// A loop of `beats` beats at `bpm`. Melody tracks are note strings:
// tokens "c4/1", "f#5/0.5", "bb3/2", chords "c4+e4+g4/2", rests "r/1";
// durations in beats. Drum tracks are strings of one character per step
// ('.' silent), `stepsPerBeat` steps a beat, repeated to fill the loop.
class Tune {
 public:
  Tune(double bpm, int beats) : bpm_(bpm), beats_(beats) {}
  // Returns false (and leaves the tune unchanged) on a malformed string.
  bool melody(Instrument inst, std::string_view notes, float gain, int transpose = 0, double startBeat = 0);
  bool drums(std::string_view pattern, int stepsPerBeat, float gain);
  double seconds() const { return beats_ * 60.0 / bpm_; }
  double beatSeconds() const { return 60.0 / bpm_; }
  // The loop: note tails past the end wrap to the start, so the buffer loops seamlessly.
  Buffer render() const;

 private:
  struct Event {
    double beat;
    double length;  // beats
    double hz;
    float gain;
    Instrument inst;
    char drum;  // 0 for a pitched note
  };
  double bpm_;
  int beats_;
  std::vector<Event> events_;
};

// Parses a note name such as "c4", "f#5", "bb3" into a MIDI number; -1 on error.
int parseNoteName(std::string_view name);

}  // namespace audio
