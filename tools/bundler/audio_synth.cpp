/*
 * Turns note strings and drum patterns into float samples. Tune::melody and Tune::drums only check
 * text and queue events; Tune::render later builds a buffer for each event through renderNote or
 * renderDrum and adds it to the loop with mixInto. Both renderers shape their sound with the
 * envelopes, the Biquad filters and the seeded Noise, and keep nothing between calls. Filters and
 * noise do carry state from sample to sample, so samples must be produced in order.
 */
#include "audio_synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace audio {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double tri(double phase) {  // phase in cycles
  double p = phase - std::floor(phase);
  return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// Band-limited-ish saw: the first n harmonics.
double sawAdd(double phase, int n, double brightness) {
  double v = 0;
  for (int k = 1; k <= n; ++k) v += std::pow(brightness, k - 1) * std::sin(kTwoPi * k * phase) / k;
  return v;
}

// The same pitch and tag give the same noise each time. The unsigned products wrap modulo 2^32 by
// design of the type, but hz * 1000 must itself fit in 32 bits before the cast.
std::uint32_t seedFor(double hz, char tag) {
  return static_cast<std::uint32_t>(hz * 1000.0) * 2654435761u ^ static_cast<std::uint32_t>(tag) * 40503u;
}

// Plucked string: a delay line one period long is filled with noise, then read round and round
// while being smoothed. The period is a whole number of samples, so pitch is approximate: 440 Hz
// needs 100.2 and gets 100.
Buffer karplus(double hz, double seconds, float velocity, double damping, char tag) {
  Buffer out(samplesFor(seconds));
  std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / hz + 0.5));
  std::vector<float> line(period);
  Noise n(seedFor(hz, tag));
  // A softened noise burst gives a rounder pluck.
  float prev = 0;
  for (auto& s : line) {
    float v = n.next();
    s = 0.5f * (v + prev);
    prev = v;
  }
  std::size_t idx = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    std::size_t next = (idx + 1) % period;
    float v = line[idx];
    // Averaging with the next cell wears down high harmonics faster than low ones, and damping
    // below 1 fades the whole string. The old value is already saved in v for the output.
    line[idx] = static_cast<float>(damping * 0.5 * (line[idx] + line[next]));
    out[i] = v * velocity;
    idx = next;
  }
  return out;
}
}  // namespace

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The state must not be 0, or the shifts would leave it 0 for good; the constructor replaces such
// a seed.
float Noise::next() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return static_cast<float>(static_cast<double>(s_) / 2147483648.0 - 1.0);
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::setLowpass(double hz, double q) {
  // The upper limit is 19845 Hz, below half the sample rate. Past that half sin(w) turns negative,
  // alpha with it, and the filter becomes unstable.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setBandpass(double hz, double q) {
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::lowpass(double hz, double q) {
  Biquad b;
  b.setLowpass(hz, q);
  return b;
}

Biquad Biquad::highpass(double hz, double q) {
  Biquad b;
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  b.set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  return b;
}

Biquad Biquad::bandpass(double hz, double q) {
  Biquad b;
  b.setBandpass(hz, q);
  return b;
}

float Biquad::process(float x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The oldest value is replaced first: x2_ must take x1_ before x1_ is overwritten, and likewise
  // for y.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

float adsr(double t, double hold, double a, double d, double s, double r) {
  if (t < 0) return 0;
  auto level = [&](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1 - (1 - s) * (u - a) / d;
    return s;
  };
  if (t < hold) return static_cast<float>(level(t));
  // Release starts from the level reached at hold, not from s, so a short note does not jump: with
  // a = 0.25 and hold = 0.1 it falls from 0.4.
  double end = level(hold);
  double u = t - hold;
  return u >= r ? 0.0f : static_cast<float>(end * (1 - u / r));
}

// Negative t gives silence, so a caller can delay a hit by subtracting from t. The decay already
// runs during the attack, which leaves the peak a little under 1.
float pluckEnv(double t, double attack, double tau) {
  if (t < 0) return 0;
  double a = t < attack ? t / attack : 1.0;
  return static_cast<float>(a * std::exp(-t / tau));
}

void mixInto(Buffer& dst, const Buffer& src, std::size_t at, float gain, bool wrap) {
  if (!wrap && dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  if (dst.empty()) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = at + i;
    // With 10 samples in dst, 4 samples placed at 8 land on 8, 9, 0 and 1. The empty check above
    // keeps this from dividing by zero.
    if (wrap) j %= dst.size();
    dst[j] += src[i] * gain;
  }
}

void normalize(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m <= 1e-9f) return;
  float k = peak / m;
  for (float& v : b) v *= k;
}

void fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  std::size_t in = std::min(b.size(), samplesFor(inSeconds));
  std::size_t out = std::min(b.size(), samplesFor(outSeconds));
  // Both ramps count from factor 0 at the outer edge. A fade of zero length skips its loop and so
  // the division.
  for (std::size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

Buffer renderNote(Instrument inst, double hz, double hold, float velocity) {
  double tail = 0.3;
  switch (inst) {
    case Instrument::Pluck:
    case Instrument::Harp:
    case Instrument::Sitar: {
      // The 0.6 s matches the release below: 0.4 s of ringing plus a 0.2 s ramp. The harp skips
      // that ramp.
      double len = hold + (inst == Instrument::Harp ? 1.2 : 0.6);
      // Applied once per period, so low notes ring longer. At 440 Hz, 0.994 over about 441 passes
      // leaves 7% after a second, before the loss from averaging.
      double damping = inst == Instrument::Harp ? 0.998 : (inst == Instrument::Sitar ? 0.997 : 0.994);
      // The enumerator's number feeds the noise seed, so reordering Instrument can change how
      // these notes sound.
      Buffer b = karplus(hz, len, velocity, damping, static_cast<char>(inst));
      Biquad lp = Biquad::lowpass(inst == Instrument::Harp ? 3500 : 5000);
      for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float v = lp.process(b[i]);
        if (inst == Instrument::Sitar) {
          // A buzzing bridge: soft-clipped with a touch of the octave.
          v = static_cast<float>(std::tanh(2.5 * v) * 0.6 + 0.15 * std::sin(kTwoPi * 2 * hz * t) * std::exp(-t * 3));
        }
        float release = t > hold + 0.4 ? static_cast<float>(std::max(0.0, 1 - (t - hold - 0.4) / 0.2)) : 1.0f;
        if (inst == Instrument::Harp) release = 1.0f;
        b[i] = v * release;
      }
      fadeEdges(b, 0.0, 0.02);
      return b;
    }
    default:
      break;
  }
  // Envelope values for the instruments that call adsr(); marimba and bell use pluckEnv() instead.
  // The tail must be at least r, or the release is cut off: the pad's 0.6 s fits in 0.7.
  double a = 0.005, d = 0.1, s = 0.7, r = 0.1;
  switch (inst) {
    case Instrument::Brass: a = 0.04; d = 0.15; s = 0.75; r = 0.12; break;
    case Instrument::Pad: a = 0.25; d = 0.3; s = 0.8; r = 0.6; tail = 0.7; break;
    case Instrument::Bass: a = 0.005; d = 0.25; s = 0.5; r = 0.08; break;
    case Instrument::Flute: a = 0.06; d = 0.1; s = 0.85; r = 0.12; break;
    case Instrument::Organ: a = 0.02; d = 0.1; s = 0.9; r = 0.1; break;
    case Instrument::Marimba: tail = 0.8; break;
    case Instrument::Bell: tail = 1.4; break;
    default: break;
  }
  Buffer out(samplesFor(hold + tail));
  Noise breath(seedFor(hz, 'f'));
  Biquad breathFilter = Biquad::bandpass(hz * 2, 2.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double p = hz * t;
    double v = 0;
    switch (inst) {
      case Instrument::Marimba:
        v = std::sin(kTwoPi * p) * pluckEnv(t, 0.002, 0.35) + 0.35 * std::sin(kTwoPi * 3.93 * p) * pluckEnv(t, 0.001, 0.06) +
            0.12 * std::sin(kTwoPi * 9.2 * p) * pluckEnv(t, 0.001, 0.02);
        break;
      case Instrument::Bell: {
        // The modulation depth fades faster than the loudness, so a bright strike mellows: 2.5 at
        // first, about 0.92 after 0.25 s.
        double idx = 2.5 * std::exp(-t * 4);
        v = std::sin(kTwoPi * p + idx * std::sin(kTwoPi * 3.5 * p)) * pluckEnv(t, 0.002, 0.6);
        break;
      }
      case Instrument::Brass: {
        float env = adsr(t, hold, a, d, s, r);
        v = sawAdd(p, 8, 0.55 + 0.35 * env) * env;
        break;
      }
      case Instrument::Pad: {
        float env = adsr(t, hold, a, d, s, r);
        // Two triangles 0.3% above and below pitch beat against each other, about 2.6 times a
        // second at 440 Hz.
        v = (tri(p * 1.003) + tri(p * 0.997) + 0.5 * std::sin(kTwoPi * 2 * p)) * 0.4 * env;
        break;
      }
      case Instrument::Bass: {
        float env = adsr(t, hold, a, d, s, r);
        v = (0.7 * std::sin(kTwoPi * p) + 0.3 * tri(p)) * env;
        break;
      }
      case Instrument::Flute: {
        float env = adsr(t, hold, a, d, s, r);
        double vib = 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t * 3);
        v = (std::sin(kTwoPi * p * vib) + 0.2 * std::sin(kTwoPi * 2 * p * vib)) * env +
            0.08 * breathFilter.process(breath.next()) * env;
        break;
      }
      case Instrument::Organ: {
        float env = adsr(t, hold, a, d, s, r);
        v = (std::sin(kTwoPi * p) + 0.5 * std::sin(kTwoPi * 2 * p) + 0.25 * std::sin(kTwoPi * 3 * p)) * 0.6 * env;
        break;
      }
      default:
        break;
    }
    out[i] = static_cast<float>(v * velocity);
  }
  fadeEdges(out, 0.0, 0.01);
  return out;
}

// An unknown voice returns an empty buffer, which Tune::drums uses as its validity test. A new
// voice needs a case in both switches: with the first alone it would pass that test and play
// silence.
Buffer renderDrum(char voice, float velocity) {
  Noise n(static_cast<std::uint32_t>(voice) * 7919u + 17u);
  double len = 0.25;
  switch (voice) {
    case 'k': len = 0.35; break;
    case 's': case 'c': len = 0.25; break;
    case 'h': len = 0.06; break;
    case 'o': len = 0.3; break;
    case 'w': len = 0.12; break;
    case 'm': len = 0.09; break;
    case 't': len = 0.3; break;
    case 'T': len = 0.45; break;
    case 'f': len = 0.4; break;
    default: return {};
  }
  Buffer out(samplesFor(len));
  Biquad hp = Biquad::highpass(voice == 'm' ? 5000 : 7000);
  Biquad bp = Biquad::bandpass(voice == 'c' ? 1200 : 1800, 1.0);
  // Swept voices add f / kRate per sample rather than using f * t, because a changing f would
  // rescale all the time already elapsed and distort the sweep.
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = 0;
    switch (voice) {
      case 'k': {
        double f = 45 + 110 * std::exp(-t * 30);
        phase += f / kRate;
        v = std::sin(kTwoPi * phase) * pluckEnv(t, 0.001, 0.12);
        break;
      }
      case 's': {
        double f = 190 * (1 + 0.3 * std::exp(-t * 40));
        phase += f / kRate;
        v = 0.5 * std::sin(kTwoPi * phase) * pluckEnv(t, 0.001, 0.05) + 0.6 * bp.process(n.next()) * pluckEnv(t, 0.001, 0.07);
        break;
      }
      case 'c':
        // Three bursts 12 ms apart: pluckEnv() stays 0 until each one's time comes, and the last
        // has the longest decay.
        v = bp.process(n.next()) * (pluckEnv(t, 0.001, 0.01) + pluckEnv(t - 0.012, 0.001, 0.01) +
                                    pluckEnv(t - 0.024, 0.001, 0.06));
        break;
      case 'h': v = 0.5 * hp.process(n.next()) * pluckEnv(t, 0.001, 0.015); break;
      case 'o': v = 0.5 * hp.process(n.next()) * pluckEnv(t, 0.002, 0.09); break;
      case 'm': v = 0.35 * hp.process(n.next()) * adsr(t, 0.03, 0.02, 0.01, 1.0, 0.05); break;
      case 'w': {
        double f = 1400;
        v = (std::sin(kTwoPi * f * t) + 0.4 * std::sin(kTwoPi * 2.7 * f * t)) * pluckEnv(t, 0.0005, 0.018);
        break;
      }
      case 't':
      case 'T': {
        double base = voice == 't' ? 380 : 110;
        double f = base * (1 + 0.15 * std::exp(-t * 20));
        if (voice == 'T') f = base * (1 + 0.6 * std::exp(-t * 8));  // the low drum bends up and down
        phase += f / kRate;
        v = std::sin(kTwoPi * phase) * pluckEnv(t, 0.001, voice == 't' ? 0.08 : 0.15) +
            0.2 * hp.process(n.next()) * pluckEnv(t, 0.001, 0.005);
        break;
      }
      case 'f': {
        double f = 85 + 40 * std::exp(-t * 25);
        phase += f / kRate;
        v = std::sin(kTwoPi * phase) * pluckEnv(t, 0.002, 0.12) + 0.15 * bp.process(n.next()) * pluckEnv(t, 0.001, 0.03);
        break;
      }
      default: break;
    }
    out[i] = static_cast<float>(v * velocity);
  }
  fadeEdges(out, 0.0, 0.01);
  return out;
}

// c4 gives 12 * 5 + 0 = 60. The lowest valid result is 11, for cb0, so -1 cannot be mistaken for a
// note.
int parseNoteName(std::string_view name) {
  if (name.empty()) return -1;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  if (c < 'a' || c > 'g') return -1;
  int semis = base[c - 'a'];
  std::size_t i = 1;
  // A 'b' here is a flat only if more text follows: bb3 is 58, while bb alone fails for want of an
  // octave.
  if (i < name.size() && name[i] == '#') {
    ++semis;
    ++i;
  } else if (i < name.size() && name[i] == 'b' && i + 1 < name.size()) {
    --semis;
    ++i;
  }
  int octave = 0;
  auto r = std::from_chars(name.data() + i, name.data() + name.size(), octave);
  if (r.ec != std::errc() || r.ptr != name.data() + name.size() || octave < 0 || octave > 8) return -1;
  return 12 * (octave + 1) + semis;
}

bool Tune::melody(Instrument inst, std::string_view notes, float gain, int transpose, double startBeat) {
  // Events gather here and join events_ only once the last token has parsed, so a failure halfway
  // adds nothing.
  std::vector<Event> add;
  double beat = startBeat;
  std::size_t pos = 0;
  while (pos < notes.size()) {
    while (pos < notes.size() && std::isspace(static_cast<unsigned char>(notes[pos]))) ++pos;
    if (pos >= notes.size()) break;
    std::size_t end = pos;
    while (end < notes.size() && !std::isspace(static_cast<unsigned char>(notes[end]))) ++end;
    std::string_view tok = notes.substr(pos, end - pos);
    pos = end;
    auto slash = tok.find('/');
    if (slash == std::string_view::npos) return false;
    std::string durText(tok.substr(slash + 1));
    char* stop = nullptr;
    double dur = std::strtod(durText.c_str(), &stop);
    if (stop != durText.c_str() + durText.size() || !(dur > 0)) return false;
    std::string_view pitches = tok.substr(0, slash);
    if (pitches != "r") {
      std::size_t p = 0;
      // The <= makes a trailing plus fail: "c4+" leaves an empty last name, which parseNoteName
      // rejects.
      while (p <= pitches.size()) {
        auto plus = pitches.find('+', p);
        if (plus == std::string_view::npos) plus = pitches.size();
        int midi = parseNoteName(pitches.substr(p, plus - p));
        if (midi < 0) return false;
        // Holding 92% of the duration separates repeated notes: one beat at 120 bpm is held 0.46
        // s. The beat counter still moves by the full duration.
        add.push_back({beat, dur * 0.92, midiToHz(midi + transpose), gain, inst, 0});
        p = plus + 1;
      }
    }
    beat += dur;
  }
  events_.insert(events_.end(), add.begin(), add.end());
  return true;
}

bool Tune::drums(std::string_view pattern, int stepsPerBeat, float gain) {
  std::string steps;
  for (char c : pattern) {
    if (c == ' ' || c == '|') continue;
    if (c != '.' && renderDrum(c, 1).empty()) return false;
    steps.push_back(c);
  }
  if (steps.empty() || stepsPerBeat <= 0) return false;
  // 8 beats of 4 steps make 32, so a 16-step pattern plays twice; one that does not divide evenly
  // is cut at the end.
  int total = beats_ * stepsPerBeat;
  for (int i = 0; i < total; ++i) {
    char c = steps[static_cast<std::size_t>(i) % steps.size()];
    if (c == '.') continue;
    events_.push_back({static_cast<double>(i) / stepsPerBeat, 0, 0, gain, Instrument::Pluck, c});
  }
  return true;
}

Buffer Tune::render() const {
  Buffer out(samplesFor(seconds()), 0.0f);
  double spb = beatSeconds();
  for (const auto& e : events_) {
    // Notes are rendered at full velocity and scaled by gain in the mix. An event that starts past
    // the end wraps round too, and overlapping notes simply add, so sums can exceed 1.
    Buffer note = e.drum ? renderDrum(e.drum, 1.0f) : renderNote(e.inst, e.hz, e.length * spb, 1.0f);
    mixInto(out, note, samplesFor(e.beat * spb), e.gain, true);
  }
  // Plucked strings start from noise with a small offset: take it out
  // (removing the mean keeps the loop seamless).
  double mean = 0;
  for (float v : out) mean += v;
  if (!out.empty()) mean /= static_cast<double>(out.size());
  for (float& v : out) v = static_cast<float>(v - mean);
  return out;
}

}  // namespace audio
