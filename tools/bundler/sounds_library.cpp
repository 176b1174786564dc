/*
 * Builds the game's sounds in code and lists which sound belongs to which asset group. Small
 * generators (oscillator tone, swept noise, arpeggio, crowd) return sample buffers, which the
 * effect functions layer with mixInto and pass to finish for edge fades and a set peak. Music
 * functions instead fill a Tune with note strings and drum patterns, render it and normalize it as
 * a loop. Two public accessors expose the results: a table of recipes, which hold functions and
 * not audio, and a table of assets that refer to recipes by file name. Random detail comes from
 * Noise objects with constant seeds.
 */
#include "sounds_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace audio {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

enum class Wave { Sine, Triangle, Square, Saw };

// Phase counts whole cycles, not radians, and only its fractional part is used, so it may grow
// without limit. Triangle starts at its lowest point: p = 0 gives -1, 0.25 gives 0, 0.5 gives 1.
// The other shapes start at 0.
double wave(Wave w, double phase) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::Square: {  // odd harmonics only, soft
      double v = 0;
      for (int k = 1; k <= 9; k += 2) v += std::sin(kTwoPi * k * p) / k;
      return v;
    }
    // Ten harmonics at level 1/k approximate a ramp with a finite spectrum: a 300 Hz voice reaches
    // no higher than 3000 Hz. The raw sum peaks well above 1, so 0.6 brings it nearer the level of
    // the other waves.
    case Wave::Saw: {
      double v = 0;
      for (int k = 1; k <= 10; ++k) v += std::sin(kTwoPi * k * p) / k;
      return 0.6 * v;
    }
  }
  return 0;
}

// A tone whose frequency and level follow functions of time.
template <typename F, typename A>
Buffer tone(double seconds, Wave w, F freqAt, A ampAt) {
  Buffer b(samplesFor(seconds));
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] = static_cast<float>(wave(w, phase) * ampAt(t));
    // Phase is accumulated because the frequency changes. Computing it as freqAt(t) * t would bend
    // the pitch too far: for 900 - 2500 * t at t = 0.08 the intended pitch is 700 Hz, while the
    // product would sound at 500 Hz.
    phase += freqAt(t) / kRate;
  }
  return b;
}

// Filtered noise whose band centre moves from f0 to f1 (exponentially).
template <typename A>
Buffer noiseSweep(double seconds, std::uint32_t seed, double f0, double f1, double q, A ampAt) {
  Buffer b(samplesFor(seconds));
  Noise n(seed);
  Biquad f = Biquad::bandpass(f0, q);
  for (std::size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The filter is retuned every 32 samples, which spares a pow and new coefficients on each
    // sample. f0 and f1 must both be positive for the ratio to work. Halfway from 400 to 3000 the
    // centre is the geometric mean, about 1095 Hz, so the sweep sounds even to the ear.
    if (i % 32 == 0) f.setBandpass(f0 * std::pow(f1 / f0, t / seconds), q);
    b[i] = static_cast<float>(f.process(n.next()) * ampAt(t));
  }
  return b;
}

double hz(const char* note) { return midiToHz(parseNoteName(note)); }

// A short run of notes, each `step` seconds after the previous.
Buffer arpeggio(Instrument inst, std::initializer_list<const char*> notes, double step, double hold, float gain) {
  Buffer out;
  std::size_t i = 0;
  for (const char* n : notes) {
    // Each offset is computed from the index, so rounding to samples does not add up over the run.
    // A hold longer than the step makes notes overlap. The buffer starts empty and relies on
    // mixInto to extend it.
    mixInto(out, renderNote(inst, hz(n), hold, 1.0f), samplesFor(step * static_cast<double>(i++)), gain, false);
  }
  return out;
}

// Last step of the one-shot effects. The fades come first so that normalize measures the peak of
// what remains; in the other order a peak near an edge would be faded afterwards and the clip
// would end up quieter than asked.
Buffer finish(Buffer b, float peak = 0.9f) {
  fadeEdges(b, 0.002, 0.02);
  normalize(b, peak);
  return b;
}

// Used for loops without a lead-in. It leaves out the edge fades on purpose: fading the ends would
// make an audible dip each time the loop starts again.
Buffer loopFrom(const Tune& t, float peak = 0.85f) {
  Buffer b = t.render();
  normalize(b, peak);
  return b;
}

// Tune's melody and drums report failure through their result, so each part goes through here.
// Aborting stops the program in builds with NDEBUG too, where an assert would vanish, and the
// message names the part to correct.
void must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "sounds: malformed recipe in %s\n", what);
    std::abort();
  }
}

// ---- music -------------------------------------------------------------

Buffer musicEgypt() {
  Tune t(112, 24);
  must(t.melody(Instrument::Pluck,
                "d4/1 eb4/0.5 f#4/0.5 g4/1 a4/1  bb4/0.5 a4/0.5 g4/0.5 f#4/0.5 g4/2 "
                "a4/1 bb4/0.5 c5/0.5 d5/1 c5/0.5 bb4/0.5  a4/0.5 g4/0.5 f#4/0.5 eb4/0.5 d4/2 "
                "d5/0.5 c5/0.5 bb4/0.5 a4/0.5 g4/1 a4/1  f#4/0.5 g4/0.5 eb4/0.5 f#4/0.5 d4/2",
                0.55f), "egypt melody");
  must(t.melody(Instrument::Flute, "r/8 d5/2 c5/2 bb4/4 r/8 a4/2 g4/2 d4/2 r/2", 0.18f), "egypt flute");
  must(t.melody(Instrument::Bass, "d2/2 a2/2 g2/2 d2/2 f#2/2 a2/2 g2/2 d2/2 bb2/2 g2/2 a2/2 d2/2", 0.5f), "egypt bass");
  must(t.drums("f..w..w.f.w.w...", 4, 0.55f), "egypt drum");
  must(t.drums("..m...m...m...mm", 4, 0.25f), "egypt shaker");
  return loopFrom(t);
}

// Melody, bass and pad each add up to 32 beats: sixteen bass notes of 2, eight chords of 4. A
// changed length in one part has to be made up within that part, or it drifts against the others.
Buffer musicRome() {
  Tune t(120, 32);
  must(t.melody(Instrument::Brass,
                "c4/0.75 c4/0.25 f4/1 a4/1 c5/1  bb4/0.75 a4/0.25 g4/1 e4/1 c4/1 "
                "d4/0.75 e4/0.25 f4/1 g4/1 a4/1  g4/2 r/1 c4/1 "
                "c4/0.75 c4/0.25 f4/1 a4/1 c5/1  d5/0.75 c5/0.25 bb4/1 a4/1 g4/1 "
                "a4/0.75 bb4/0.25 c5/1 g4/1 e4/1  f4/3 r/1",
                0.4f), "rome melody");
  must(t.melody(Instrument::Bass, "f2/2 c3/2 c2/2 c3/2 bb1/2 f2/2 c2/2 c3/2 f2/2 c3/2 bb1/2 d2/2 c2/2 c3/2 f2/2 c2/2",
                0.5f), "rome bass");
  must(t.melody(Instrument::Pad, "f3+a3+c4/4 c3+e3+g3/4 bb2+d3+f3/4 c3+e3+g3/4 f3+a3+c4/4 bb2+d3+f3/4 c3+e3+g3/4 f3+a3+c4/4",
                0.12f), "rome pad");
  must(t.drums("k...s.s.k...s.ss", 4, 0.5f), "rome drums");
  return loopFrom(t);
}

// Two marimba parts share the instrument, one for the tune and one for the bass. The flute rests
// for 16 beats and then plays four notes of 4, so the second half of the 32-beat loop sounds
// fuller than the first.
Buffer musicMaya() {
  Tune t(124, 32);
  must(t.melody(Instrument::Marimba,
                "g4/0.5 b4/0.5 d5/0.5 b4/0.5 e5/1 d5/1  b4/0.5 a4/0.5 g4/0.5 a4/0.5 b4/2 "
                "d5/0.5 e5/0.5 g5/0.5 e5/0.5 d5/1 b4/1  a4/0.5 b4/0.5 a4/0.5 g4/0.5 e4/2 "
                "g4/0.5 a4/0.5 b4/0.5 d5/0.5 e5/0.5 d5/0.5 b4/1  a4/0.5 g4/0.5 e4/0.5 g4/0.5 a4/2 "
                "b4/0.5 d5/0.5 e5/0.5 g5/0.5 e5/1 d5/1  b4/0.5 a4/0.5 g4/1 g4/2",
                0.6f), "maya melody");
  must(t.melody(Instrument::Marimba, "g2/2 d3/2 e2/2 b2/2 c3/2 g2/2 d3/2 d2/2 g2/2 d3/2 e2/2 b2/2 c3/2 g2/2 d3/2 g2/2",
                0.45f), "maya bass");
  must(t.melody(Instrument::Flute, "r/16 b5/4 a5/4 g5/4 d5/4", 0.12f), "maya flute");
  must(t.drums("T.m.w.m.T.m.wwm.", 4, 0.45f), "maya drums");
  return loopFrom(t);
}

// Melody and flute use only d, e, f#, a and b. The flute rests 4 beats and plays 4, three times
// over, so it answers the second half of each 8-beat phrase.
Buffer musicChina() {
  Tune t(96, 24);
  must(t.melody(Instrument::Pluck,
                "d5/1 b4/0.5 a4/0.5 f#4/1 a4/1  b4/0.5 d5/0.5 e5/1 d5/2 "
                "f#5/1 e5/0.5 d5/0.5 b4/1 a4/1  b4/0.5 a4/0.5 f#4/0.5 e4/0.5 d4/2 "
                "e4/0.5 f#4/0.5 a4/1 b4/0.5 a4/0.5 f#4/1  e4/0.5 d4/0.5 e4/1 d4/2",
                0.55f), "china melody");
  must(t.melody(Instrument::Flute, "r/4 a5/2 f#5/2 r/4 e5/2 d5/2 r/4 b4/2 a4/2", 0.15f), "china flute");
  must(t.melody(Instrument::Pad, "d3+a3/4 b2+f#3/4 g2+d3/4 a2+e3/4 e3+b3/4 a2+d3/4", 0.15f), "china pad");
  must(t.drums("w...w.w.w...w...", 4, 0.35f), "china woodblock");
  must(t.drums("f.......f...f...", 4, 0.4f), "china drum");
  return loopFrom(t);
}

Buffer musicIndia() {
  Tune t(100, 24);
  must(t.melody(Instrument::Sitar,
                "d4/1 e4/0.5 f#4/0.5 g4/1 a4/1  b4/0.5 a4/0.5 g4/0.5 f#4/0.5 a4/2 "
                "c5/1 b4/0.5 a4/0.5 g4/1 f#4/1  e4/0.5 f#4/0.5 g4/0.5 e4/0.5 d4/2 "
                "a4/0.5 b4/0.5 c5/0.5 d5/0.5 c5/1 a4/1  g4/0.5 f#4/0.5 e4/0.5 f#4/0.5 d4/2",
                0.5f), "india melody");
  // The same open fifth is struck every 8 beats, three times for the 24 beats, and stays put while
  // the melody moves over it.
  must(t.melody(Instrument::Pad, "d3+a3/8 d3+a3/8 d3+a3/8", 0.18f), "india drone");
  must(t.drums("T.t.tTt.T.t.t.tt", 4, 0.5f), "india tabla");
  return loopFrom(t);
}

// Returns the raw render, without normalizing, because withLeadIn sets one level for lead-in and
// body together. The pluck part doubles the bell melody note for note an octave lower, so a change
// to one needs the same change in the other.
Buffer musicHomeBody() {
  Tune t(120, 32);
  must(t.melody(Instrument::Bell,
                "e5/0.5 g5/0.5 c6/1 b5/0.5 g5/0.5 e5/1  f5/0.5 a5/0.5 d6/1 c6/0.5 a5/0.5 f5/1 "
                "g5/0.5 e5/0.5 c5/0.5 e5/0.5 g5/1 a5/0.5 g5/0.5  f5/0.5 e5/0.5 d5/0.5 e5/0.5 c5/2 "
                "e5/0.5 g5/0.5 c6/1 d6/0.5 c6/0.5 a5/1  f5/0.5 a5/0.5 c6/1 b5/0.5 a5/0.5 g5/1 "
                "a5/0.5 g5/0.5 f5/0.5 e5/0.5 d5/1 g5/1  c6/3 r/1",
                0.35f), "home melody");
  must(t.melody(Instrument::Pluck,
                "e4/0.5 g4/0.5 c5/1 b4/0.5 g4/0.5 e4/1  f4/0.5 a4/0.5 d5/1 c5/0.5 a4/0.5 f4/1 "
                "g4/0.5 e4/0.5 c4/0.5 e4/0.5 g4/1 a4/0.5 g4/0.5  f4/0.5 e4/0.5 d4/0.5 e4/0.5 c4/2 "
                "e4/0.5 g4/0.5 c5/1 d5/0.5 c5/0.5 a4/1  f4/0.5 a4/0.5 c5/1 b4/0.5 a4/0.5 g4/1 "
                "a4/0.5 g4/0.5 f4/0.5 e4/0.5 d4/1 g4/1  c5/3 r/1",
                0.3f), "home pluck");
  must(t.melody(Instrument::Bass, "c3/2 g2/2 f2/2 a2/2 c3/2 a2/2 g2/2 c3/2 c3/2 a2/2 f2/2 g2/2 f2/2 g2/2 c3/2 g2/2",
                0.5f), "home bass");
  must(t.melody(Instrument::Pad,
                "c4+e4+g4/4 f3+a3+c4/4 c4+e4+a4/4 g3+b3+d4/4 c4+e4+g4/4 f3+a3+c4/4 g3+b3+d4/4 c4+e4+g4/4", 0.1f),
       "home pad");
  must(t.drums("k.h.s.h.k.k.s.h.", 4, 0.45f), "home drums");
  return t.render();
}

// Left unnormalized for the same reason as the home body: its level is set after the drum roll has
// been joined on. Melody, bass and pad each fill the 32 beats.
Buffer musicFinaleBody() {
  Tune t(126, 32);
  must(t.melody(Instrument::Brass,
                "g4/0.5 c5/0.5 e5/1 g5/1.5 e5/0.5  f5/0.5 e5/0.5 d5/0.5 c5/0.5 d5/2 "
                "g4/0.5 d5/0.5 f5/1 a5/1.5 f5/0.5  g5/0.5 f5/0.5 e5/0.5 d5/0.5 e5/2 "
                "c6/1 b5/0.5 a5/0.5 g5/1 e5/1  f5/0.5 g5/0.5 a5/0.5 f5/0.5 e5/2 "
                "d5/0.5 e5/0.5 f5/0.5 a5/0.5 g5/1 b4/1  c5/3 r/1",
                0.35f), "finale melody");
  must(t.melody(Instrument::Bass, "c3/2 g2/2 g2/2 d3/2 d3/2 a2/2 g2/2 b2/2 a2/2 e3/2 f2/2 c3/2 g2/2 d3/2 c3/2 g2/2",
                0.5f), "finale bass");
  must(t.melody(Instrument::Pad,
                "c4+e4+g4/4 g3+b3+d4/4 d4+f4+a4/4 g3+b3+d4/4 a3+c4+e4/4 f3+a3+c4/4 g3+b3+d4/4 c4+e4+g4/4", 0.12f),
       "finale pad");
  must(t.drums("k.h.s.h.k.hks.hh", 4, 0.45f), "finale drums");
  return t.render();
}

// A loop that starts with a lead-in: the game starts some loops 0.8 s into
// the sound, and every repetition starts there again, so only the part after
// the lead-in has to join its own end seamlessly.
Buffer withLeadIn(Buffer body, Buffer leadIn, double seconds) {
  // Pads or cuts the lead-in to the exact length, so the body begins precisely where the loop
  // point is expected. Anything in the lead-in that rings longer than this is cut off.
  leadIn.resize(samplesFor(seconds), 0.0f);
  // Only the start is faded. A fade at the end would leave a dip just before the body enters.
  fadeEdges(leadIn, 0.005, 0.0);
  // The body's last notes ring on into its own start: let them ring into the lead-in too.
  Buffer out = leadIn;
  out.insert(out.end(), body.begin(), body.end());
  // Normalizing after the join applies one gain to both parts, which keeps their balance. Doing it
  // separately would make the quiet pickup as loud as the music.
  normalize(out, 0.85f);
  return out;
}

Buffer musicHome() {
  Buffer pickup = arpeggio(Instrument::Bell, {"c5", "e5", "g5", "b5"}, 0.18, 0.15, 0.3f);
  mixInto(pickup, renderDrum('k', 1), 0, 0.4f, false);
  // The 0.8 here must equal the 0.8 in this sound's entry in makeRecipes. The four bell notes
  // start at 0, 0.18, 0.36 and 0.54 s, so all have begun before the body enters.
  return withLeadIn(musicHomeBody(), pickup, 0.8);
}

Buffer musicFinale() {
  Buffer roll;
  // Twelve snare hits 0.06 s apart swell from gain 0.15 to 0.59. The last one starts at 0.66 s,
  // inside the 0.8 s lead-in.
  for (int i = 0; i < 12; ++i) mixInto(roll, renderDrum('s', 1), samplesFor(i * 0.06), 0.15f + 0.04f * i, false);
  mixInto(roll, arpeggio(Instrument::Brass, {"g4", "c5"}, 0.35, 0.3, 0.35f), samplesFor(0.1), 1.0f, false);
  return withLeadIn(musicFinaleBody(), roll, 0.8);
}

// Harp and pad follow the same chords, one every 4 beats, on the roots a, f, c, g, f, e. Changing
// a harmony means editing both strings at the same place.
Buffer musicStory() {
  Tune t(90, 24);
  must(t.melody(Instrument::Harp,
                "a3/0.5 c4/0.5 e4/0.5 a4/0.5 c5/0.5 a4/0.5 e4/0.5 c4/0.5 "
                "f3/0.5 a3/0.5 c4/0.5 f4/0.5 a4/0.5 f4/0.5 c4/0.5 a3/0.5 "
                "c4/0.5 e4/0.5 g4/0.5 c5/0.5 e5/0.5 c5/0.5 g4/0.5 e4/0.5 "
                "g3/0.5 b3/0.5 d4/0.5 g4/0.5 b4/0.5 g4/0.5 d4/0.5 b3/0.5 "
                "f3/0.5 a3/0.5 c4/0.5 f4/0.5 a4/0.5 f4/0.5 c4/0.5 a3/0.5 "
                "e3/0.5 g#3/0.5 b3/0.5 e4/0.5 g#4/0.5 e4/0.5 b3/0.5 g#3/0.5",
                0.35f), "story harp");
  must(t.melody(Instrument::Flute, "e5/2 c5/1 a4/1 a4/1.5 c5/0.5 f5/2 e5/2 g5/1 e5/1 d5/3 b4/1 c5/1 a4/1 c5/1 f5/1 e5/4",
                0.3f), "story flute");
  must(t.melody(Instrument::Pad, "a2+e3/4 f2+c3/4 c3+g3/4 g2+d3/4 f2+c3/4 e2+b2/4", 0.15f), "story pad");
  return loopFrom(t);
}

Buffer musicContinue() {
  Tune t(100, 24);
  must(t.melody(Instrument::Flute,
                "c5/1 a4/0.5 bb4/0.5 c5/1 f5/1  e5/1 d5/0.5 c5/0.5 d5/2  bb4/1 g4/0.5 a4/0.5 bb4/1 d5/1 "
                "c5/1 bb4/0.5 a4/0.5 g4/2  a4/1 c5/0.5 f5/0.5 e5/1 d5/1  c5/1 e4/1 f4/2",
                0.35f), "continue flute");
  must(t.melody(Instrument::Marimba,
                "f3/1 a3/1 c4/1 a3/1 d3/1 f3/1 a3/1 f3/1 g3/1 bb3/1 d4/1 bb3/1 "
                "c3/1 e3/1 g3/1 bb3/1 f3/1 a3/1 c4/1 a3/1 c3/1 g3/1 f3/2",
                0.4f), "continue marimba");
  must(t.melody(Instrument::Bass, "f2/4 d2/4 g2/4 c2/4 f2/4 c2/2 f2/2", 0.4f), "continue bass");
  must(t.drums("m.m.m.mm", 2, 0.2f), "continue shaker");
  return loopFrom(t);
}

// ---- effects -----------------------------------------------------------

Buffer fxButton() {
  Buffer b = tone(0.09, Wave::Sine, [](double t) { return 900 - 2500 * t; },
                  [](double t) { return pluckEnv(t, 0.001, 0.025); });
  mixInto(b, renderDrum('w', 1), 0, 0.25f, false);
  return finish(b, 0.8f);
}

Buffer fxOverlay(bool closing) {
  double f0 = closing ? 3000 : 400, f1 = closing ? 400 : 3000;
  // Half a sine wave as envelope: silent at 0, loudest at 0.2 s, silent again at 0.4 s. The min
  // keeps the argument from passing pi, where the sine would turn negative. Opening sweeps upward
  // and closing downward.
  Buffer b = noiseSweep(0.4, closing ? 11 : 12, f0, f1, 2.5, [](double t) { return std::sin(kPi * std::min(1.0, t / 0.4)); });
  return finish(b, 0.7f);
}

Buffer fxEmpireLocked() {
  // In this and most other adsr tones the hold and release times fill the buffer without exceeding
  // it, here 0.1 + 0.05 within 0.16 s. When changing a length, change these with it, or the
  // release is cut short.
  Buffer b = tone(0.16, Wave::Square, [](double) { return hz("e3"); }, [](double t) { return adsr(t, 0.1, 0.005, 0.05, 0.6, 0.05); });
  mixInto(b, tone(0.22, Wave::Square, [](double) { return hz("c3"); }, [](double t) { return adsr(t, 0.15, 0.005, 0.05, 0.6, 0.07); }),
          samplesFor(0.14), 1.0f, false);
  // Filtering after the mix lets one filter soften both notes. It carries state from sample to
  // sample, so the samples must go through in order.
  Biquad lp = Biquad::lowpass(1500);
  for (float& v : b) v = lp.process(v);
  return finish(b, 0.7f);
}

Buffer fxEmpireUnlocked() {
  Buffer b = arpeggio(Instrument::Bell, {"c5", "e5", "g5", "c6", "e6"}, 0.09, 0.1, 0.5f);
  mixInto(b, renderNote(Instrument::Pad, hz("c4") * 2, 0.5, 1), 0, 0.25f, false);
  return finish(b);
}

Buffer fxChallengeTap() { return finish(arpeggio(Instrument::Marimba, {"g5", "d6"}, 0.07, 0.1, 0.7f)); }

Buffer fxTabOpen() {
  Buffer b = tone(0.16, Wave::Triangle, [](double t) { return 300 + 2200 * t; }, [](double t) { return adsr(t, 0.1, 0.01, 0.05, 0.6, 0.06); });
  mixInto(b, noiseSweep(0.15, 21, 800, 2500, 3.0, [](double t) { return pluckEnv(t, 0.01, 0.05); }), 0, 0.4f, false);
  return finish(b, 0.7f);
}

Buffer fxStarEarned() {
  Buffer b = arpeggio(Instrument::Bell, {"c6", "e6", "g6", "c7"}, 0.07, 0.08, 0.5f);
  Noise n(31);
  // A sparkle over the tail of the run: ten very short bells from 0.25 to 0.70 s, with random
  // pitches from 2000 Hz upwards. A draw of 0.5 gives 3000 Hz.
  for (int i = 0; i < 10; ++i) {
    mixInto(b, renderNote(Instrument::Bell, 2000 + 2000 * n.uniform(), 0.02, 1), samplesFor(0.25 + 0.05 * i), 0.12f, false);
  }
  return finish(b);
}

Buffer fxFactTap() { return finish(renderNote(Instrument::Marimba, hz("a5"), 0.05, 1), 0.7f); }

Buffer fxFactsSwipe() {
  // The swell is multiplied by an 18 Hz flutter that moves between 0.2 and 1.0, so the noise
  // pulses without ever being cut to silence by it.
  return finish(noiseSweep(0.3, 41, 1200, 5000, 1.5, [](double t) { return std::sin(kPi * std::min(1.0, t / 0.3)) * (0.6 + 0.4 * std::sin(kTwoPi * 18 * t)); }),
                0.6f);
}

Buffer fxFactsStarFound() {
  Buffer b;
  for (int i = 0; i < 8; ++i) {
    // Steps of seven semitones wrapped into an octave scatter the notes without repeats, and from
    // the sixth on they move up an octave. The MIDI numbers come out as 84, 91, 86, 93, 88, 107,
    // 102, 97.
    mixInto(b, renderNote(Instrument::Bell, midiToHz(84 + (i * 7) % 12 + (i > 4 ? 12 : 0)), 0.05, 1), samplesFor(0.06 * i),
            0.35f, false);
  }
  return finish(b);
}

Buffer fxPagesTransition() {
  Buffer b = noiseSweep(0.22, 51, 600, 3500, 1.2, [](double t) { return pluckEnv(t, 0.03, 0.08); });
  // The second stroke starts at 0.2 s, just before the first ends at 0.22 s, and sweeps down where
  // the first swept up, so the two read as one turning movement.
  mixInto(b, noiseSweep(0.25, 52, 3500, 900, 1.2, [](double t) { return pluckEnv(t, 0.02, 0.07); }), samplesFor(0.2), 0.8f, false);
  return finish(b, 0.6f);
}

Buffer fxHarp() {
  Buffer b = arpeggio(Instrument::Harp, {"c4", "e4", "g4", "c5", "e5", "g5", "c6", "e6", "g6"}, 0.06, 0.2, 0.4f);
  return finish(b);
}

Buffer fxBannerStamp() {
  Buffer b = renderDrum('k', 1);
  mixInto(b, renderDrum('s', 1), 0, 0.5f, false);
  mixInto(b, noiseSweep(0.6, 61, 6000, 4000, 0.8, [](double t) { return pluckEnv(t, 0.002, 0.18); }), 0, 0.25f, false);
  return finish(b);
}

// Many voices in a formant filter: a crowd cheering ("ah") or groaning ("oh").
Buffer crowd(double seconds, std::uint32_t seed, double f1, double f2, double pitchFrom, double pitchTo, int voices) {
  Buffer out(samplesFor(seconds));
  Noise n(seed);
  for (int v = 0; v < voices; ++v) {
    // The draws for base, start and vib come from one sequence, so their order matters: adding or
    // moving one changes all voices after it. With pitchFrom 260, a draw of 0.5 gives 260 * 1.05 =
    // 273 Hz.
    double base = pitchFrom * (0.8 + 0.5 * n.uniform());
    double ratio = pitchTo / pitchFrom;
    double start = 0.15 * n.uniform();
    double vib = 4 + 3 * n.uniform();
    Buffer voice = tone(seconds, Wave::Saw,
                        [=](double t) { return base * std::pow(ratio, t / seconds) * (1 + 0.02 * std::sin(kTwoPi * vib * t)); },
                        [=](double t) { return adsr(t - start, seconds * 0.6, 0.12, 0.2, 0.7, seconds * 0.3); });
    mixInto(out, voice, 0, 1.0f / voices, true);
  }
  Biquad a = Biquad::bandpass(f1, 3.0), b = Biquad::bandpass(f2, 4.0);
  // Breath has its own generator, so the number of voices, and thus of draws made above, does not
  // alter the noise.
  Noise breath(seed + 1);
  Biquad air = Biquad::bandpass(1500, 0.8);
  Buffer res(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float x = out[i];
    res[i] = a.process(x) + 0.6f * b.process(x) + 0.25f * air.process(breath.next()) * adsr(t, seconds * 0.6, 0.1, 0.2, 0.7, seconds * 0.3);
  }
  return res;
}

Buffer fxWinCheer() {
  Buffer b = crowd(2.2, 71, 800, 1200, 260, 300, 14);
  Noise n(72);
  // Claps are scattered from 0.3 s on over a spread of 1.5 s, so the voices are heard first and
  // the applause joins them.
  for (int i = 0; i < 14; ++i) mixInto(b, renderDrum('c', 1), samplesFor(0.3 + 1.5 * n.uniform()), 0.25f, false);
  return finish(b);
}

// Compared with the cheer, the pitch falls from 230 to 150 instead of rising, and both filter
// centres are lower, which darkens the vowel.
Buffer fxFailCrowd() { return finish(crowd(1.3, 81, 450, 800, 230, 150, 12)); }

Buffer fxEndFail() {
  Buffer b;
  const char* notes[] = {"g3", "f#3", "f3", "e3"};
  for (int i = 0; i < 4; ++i) {
    double len = i == 3 ? 0.7 : 0.28;
    double f = hz(notes[i]);
    // Four falling semitones, the last held longer and given a 6 Hz vibrato of 1.5 percent. The
    // first three last 0.38 s but start 0.3 s apart, so each overlaps the next by 0.08 s and no
    // gap is heard.
    Buffer n = tone(len + 0.1, Wave::Saw, [=](double t) { return f * (i == 3 ? 1 + 0.015 * std::sin(kTwoPi * 6 * t) : 1); },
                    [=](double t) { return adsr(t, len, 0.03, 0.1, 0.8, 0.1); });
    mixInto(b, n, samplesFor(0.3 * i), 0.5f, false);
  }
  Biquad lp = Biquad::lowpass(1800);
  for (float& v : b) v = lp.process(v);
  return finish(b);
}

Buffer fxCountdown(bool last) {
  // The final beep is three times as long and a fifth higher (1320 / 880 = 1.5). The second tone
  // below adds a quieter octave to either one.
  double f = last ? 1320 : 880, len = last ? 0.45 : 0.15;
  Buffer b = tone(len, Wave::Sine, [=](double) { return f; }, [=](double t) { return adsr(t, len - 0.05, 0.003, 0.05, 0.8, 0.05); });
  mixInto(b, tone(len, Wave::Sine, [=](double) { return 2 * f; }, [=](double t) { return 0.3 * adsr(t, len - 0.05, 0.003, 0.05, 0.6, 0.05); }), 0, 1,
          false);
  return finish(b, 0.8f);
}

Buffer fxJump() {
  return finish(tone(0.18, Wave::Triangle, [](double t) { return 320 + 2800 * t; }, [](double t) { return adsr(t, 0.12, 0.005, 0.05, 0.7, 0.06); }),
                0.7f);
}

Buffer fxDash() {
  Buffer b = noiseSweep(0.5, 91, 500, 5000, 1.5, [](double t) { return pluckEnv(t, 0.05, 0.18); });
  mixInto(b, tone(0.4, Wave::Saw, [](double t) { return 150 + 900 * t; }, [](double t) { return 0.4 * adsr(t, 0.3, 0.02, 0.1, 0.6, 0.1); }), 0,
          0.6f, false);
  return finish(b);
}

Buffer fxTrip() {
  Buffer b = tone(0.35, Wave::Square, [](double t) { return (500 - 700 * t) * (1 + 0.08 * std::sin(kTwoPi * 25 * t)); },
                  [](double t) { return adsr(t, 0.3, 0.005, 0.05, 0.7, 0.05); });
  Biquad lp = Biquad::lowpass(2000);
  for (float& v : b) v = lp.process(v);
  // The thud is mixed in after the low-pass so that it keeps its full attack; only the wobbling
  // square tone is softened. It lands at 0.3 s, when the tone begins its release.
  mixInto(b, renderDrum('k', 1), samplesFor(0.3), 0.8f, false);
  return finish(b);
}

Buffer fxCoin() {
  Buffer b = tone(0.08, Wave::Square, [](double) { return hz("b5"); }, [](double t) { return adsr(t, 0.07, 0.002, 0.02, 0.8, 0.01); });
  mixInto(b, tone(0.3, Wave::Square, [](double) { return hz("e6"); }, [](double t) { return pluckEnv(t, 0.002, 0.09); }), samplesFor(0.07),
          1.0f, false);
  // Nine harmonics of e6 reach almost 12 kHz, so the low-pass takes the edge off the square wave
  // while leaving the note itself untouched.
  Biquad lp = Biquad::lowpass(6000);
  for (float& v : b) v = lp.process(v);
  return finish(b, 0.7f);
}

Buffer fxCoinDyk() {
  Buffer b = arpeggio(Instrument::Bell, {"e5", "g#5", "b5", "e6", "g#6", "b6"}, 0.05, 0.05, 0.45f);
  mixInto(b, noiseSweep(0.6, 101, 3000, 9000, 2.0, [](double t) { return 0.3 * pluckEnv(t, 0.05, 0.2); }), 0, 1.0f, false);
  return finish(b);
}

Buffer fxExplodeVase() {
  Buffer b;
  Noise n(111);
  for (int i = 0; i < 9; ++i) {
    double f = 2500 + 4500 * n.uniform();
    Buffer shard = tone(0.12, Wave::Sine, [=](double) { return f; }, [](double t) { return pluckEnv(t, 0.0005, 0.025); });
    // The random part grows with i, so the first shard always sounds at once and later ones spread
    // out and may swap order. For i = 8 and a draw of 0.5 the offset is 0.14 + 0.08 = 0.22 s.
    mixInto(b, shard, samplesFor(0.035 * i * n.uniform() + 0.01 * i), 0.3f, false);
  }
  mixInto(b, noiseSweep(0.35, 112, 4000, 2000, 0.9, [](double t) { return pluckEnv(t, 0.001, 0.06); }), 0, 0.8f, false);
  mixInto(b, renderDrum('k', 1), 0, 0.3f, false);
  return finish(b);
}

Buffer fxExplode() {
  Buffer b = noiseSweep(0.7, 121, 900, 120, 0.7, [](double t) { return pluckEnv(t, 0.002, 0.2); });
  // A falling sine adds the body of the blast: it starts at 90 Hz and decays to about 20 Hz by 0.5
  // s, beneath the noise.
  mixInto(b, tone(0.5, Wave::Sine, [](double t) { return 90 * std::exp(-t * 3); }, [](double t) { return pluckEnv(t, 0.002, 0.15); }), 0, 0.9f,
          false);
  return finish(b);
}

// Picks one of three voices; any value other than 1 or 2 gets the pop. All of them share the same
// kick underneath and the same peak, so they sound related and equally loud.
Buffer fxEnemyDeath(int which) {
  Buffer b;
  if (which == 1) {  // a squeaky "eep" falling away
    b = tone(0.3, Wave::Triangle, [](double t) { return 1200 * std::exp(-t * 5); }, [](double t) { return adsr(t, 0.22, 0.005, 0.05, 0.8, 0.08); });
  } else if (which == 2) {  // a springy "boing"
    b = tone(0.45, Wave::Sine, [](double t) { return 220 * (1 + 0.35 * std::sin(kTwoPi * 14 * t) * std::exp(-t * 6)) + 200 * t; },
             [](double t) { return pluckEnv(t, 0.003, 0.15); });
  } else {  // a soft "pop" and a puff
    b = tone(0.12, Wave::Sine, [](double t) { return 700 - 3000 * t; }, [](double t) { return pluckEnv(t, 0.001, 0.03); });
    mixInto(b, noiseSweep(0.3, 131, 2000, 500, 1.0, [](double t) { return pluckEnv(t, 0.005, 0.08); }), samplesFor(0.03), 0.7f, false);
  }
  mixInto(b, renderDrum('k', 1), 0, 0.3f, false);
  return finish(b, 0.8f);
}

Buffer fxPitFall() {
  // The pitch falls by a constant ratio per second, from 1400 Hz to 200 Hz, passing about 529 Hz
  // at half time. The drum at 0.95 s marks the landing, while the whistle is fading out.
  Buffer b = tone(1.0, Wave::Sine, [](double t) { return 1400 * std::pow(200.0 / 1400.0, t / 1.0); },
                  [](double t) { return adsr(t, 0.85, 0.02, 0.1, 0.8, 0.15); });
  mixInto(b, renderDrum('f', 1), samplesFor(0.95), 0.8f, false);
  return finish(b);
}

Buffer fxFanfare() {
  Buffer b = arpeggio(Instrument::Brass, {"c5", "e5", "g5"}, 0.14, 0.12, 0.45f);
  // The chord enters at 0.42 s, which is three steps of 0.14 s, exactly where a fourth arpeggio
  // note would fall. If the step changes, these offsets must follow. The top note is loudest so
  // that it carries the tune.
  mixInto(b, renderNote(Instrument::Brass, hz("c6"), 0.7, 1), samplesFor(0.42), 0.5f, false);
  mixInto(b, renderNote(Instrument::Brass, hz("g5"), 0.7, 1), samplesFor(0.42), 0.3f, false);
  mixInto(b, renderNote(Instrument::Brass, hz("e5"), 0.7, 1), samplesFor(0.42), 0.3f, false);
  mixInto(b, renderDrum('o', 1), samplesFor(0.42), 0.4f, false);
  return finish(b);
}

// On glides up two octaves, from 400 to 1600 Hz; off drops from 1600 to 300 Hz in less time. The
// quieter sine follows the same curve a fifth above (1.5 times), without the 30 Hz wobble of the
// main tone.
Buffer fxShield(bool on) {
  double f0 = on ? 400 : 1600, f1 = on ? 1600 : 300, len = on ? 0.5 : 0.35;
  Buffer b = tone(len, Wave::Triangle, [=](double t) { return f0 * std::pow(f1 / f0, t / len) * (1 + 0.03 * std::sin(kTwoPi * 30 * t)); },
                  [=](double t) { return adsr(t, len - 0.1, 0.02, 0.1, 0.7, 0.1); });
  mixInto(b, tone(len, Wave::Sine, [=](double t) { return 1.5 * f0 * std::pow(f1 / f0, t / len); },
                  [=](double t) { return 0.4 * adsr(t, len - 0.1, 0.02, 0.1, 0.7, 0.1); }),
          0, 1.0f, false);
  return finish(b, 0.7f);
}

// Each entry gives the file name, whether it loops, the loop start in seconds and the function
// that renders it. Effects with a parameter are wrapped in lambdas, since the stored function
// takes no arguments. Nothing is rendered while the table is built.
std::vector<SoundRecipe> makeRecipes() {
  std::vector<SoundRecipe> r = {
      {"music_egypt", true, 0, musicEgypt},
      {"music_rome", true, 0, musicRome},
      {"music_maya", true, 0, musicMaya},
      {"music_china", true, 0, musicChina},
      {"music_india", true, 0, musicIndia},
      {"music_home", true, 0.8, musicHome},
      {"music_story", true, 0, musicStory},
      {"music_finale", true, 0.8, musicFinale},
      {"continue", true, 0, musicContinue},
      {"button", false, 0, fxButton},
      {"black_overlay", false, 0, [] { return fxOverlay(false); }},
      {"black_overlay_close", false, 0, [] { return fxOverlay(true); }},
      {"empire_locked", false, 0, fxEmpireLocked},
      {"empire_unlocked", false, 0, fxEmpireUnlocked},
      {"challenge_tap", false, 0, fxChallengeTap},
      {"tab_challenge_open", false, 0, fxTabOpen},
      {"star_earned", false, 0, fxStarEarned},
      {"fact_tap", false, 0, fxFactTap},
      {"facts_swipe", false, 0, fxFactsSwipe},
      {"facts_star_found", false, 0, fxFactsStarFound},
      {"pages_transition", false, 0, fxPagesTransition},
      {"harp", false, 0, fxHarp},
      {"banner_cleared_failed", false, 0, fxBannerStamp},
      {"win_crowd_cheering", false, 0, fxWinCheer},
      {"end_challenge_fail", false, 0, fxEndFail},
      {"countdown_beep", false, 0, [] { return fxCountdown(false); }},
      {"countdown_end", false, 0, [] { return fxCountdown(true); }},
      {"jump", false, 0, fxJump},
      {"dash", false, 0, fxDash},
      {"trip", false, 0, fxTrip},
      {"coin", false, 0, fxCoin},
      {"coin_dyk", false, 0, fxCoinDyk},
      {"explode_vase", false, 0, fxExplodeVase},
      {"explode", false, 0, fxExplode},
      {"enemy_death_01", false, 0, [] { return fxEnemyDeath(1); }},
      {"enemy_death_02", false, 0, [] { return fxEnemyDeath(2); }},
      {"enemy_death_03", false, 0, [] { return fxEnemyDeath(3); }},
      {"pit_fall_fail", false, 0, fxPitFall},
      {"fail_crowd_oh", false, 0, fxFailCrowd},
      {"end_challenge_win", false, 0, fxFanfare},
      {"shield_on", false, 0, [] { return fxShield(true); }},
      {"shield_off", false, 0, [] { return fxShield(false); }},
  };
  // Sorting makes the order depend on the names alone, so entries can be added above at any place.
  // The names are distinct, which keeps the result unambiguous.
  std::sort(r.begin(), r.end(), [](const SoundRecipe& a, const SoundRecipe& b) { return a.file < b.file; });
  return r;
}

// Each entry holds the asset name, the recipe's file name and the group. The file name must match
// an entry in makeRecipes exactly; nothing here checks it. Asset names may repeat across groups,
// as "music" does, so a name identifies a sound only together with its group.
std::vector<SoundAsset> makeAssets() {
  std::vector<SoundAsset> a;
  // Background music: one loop named "music" per scene group; the summary
  // and the game of an empire share their groups, so they share the loop.
  a.push_back({"music", "music_story", "story"});
  a.push_back({"music", "music_home", "home"});
  for (const char* e : {"egypt", "rome", "maya", "china", "india"}) {
    // Turns "egypt" into the file "music_egypt" and the group "egypt_game". The effects further
    // down use one string for both name and file.
    a.push_back({"music", std::string("music_") + e, std::string(e) + "_game"});
  }
  a.push_back({"music", "music_finale", "end_screen"});
  a.push_back({"continue", "continue", "end_screen"});
  // Interface effects stay loaded for the whole session.
  for (const char* n : {"button", "black_overlay", "black_overlay_close", "empire_locked", "empire_unlocked",
                        "challenge_tap", "tab_challenge_open", "star_earned", "fact_tap", "facts_swipe",
                        "facts_star_found", "pages_transition", "harp", "banner_cleared_failed", "win_crowd_cheering",
                        "end_challenge_fail", "countdown_beep", "countdown_end"}) {
    a.push_back({n, n, "ui"});
  }
  // Effects of a run.
  for (const char* n : {"jump", "dash", "trip", "coin", "coin_dyk", "explode_vase", "explode", "enemy_death_01",
                        "enemy_death_02", "enemy_death_03", "pit_fall_fail", "fail_crowd_oh", "end_challenge_win",
                        "shield_on", "shield_off"}) {
    a.push_back({n, n, "game"});
  }
  return a;
}

}  // namespace

// The table is built on the first call and kept until the program ends, so callers may hold on to
// the reference. C++ guarantees that this initialization runs once, even with several threads.
const std::vector<SoundRecipe>& soundRecipes() {
  static const std::vector<SoundRecipe> r = makeRecipes();
  return r;
}

const std::vector<SoundAsset>& soundAssets() {
  static const std::vector<SoundAsset> a = makeAssets();
  return a;
}

}  // namespace audio
