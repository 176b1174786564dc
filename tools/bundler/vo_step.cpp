// Step "vo": speaks the guide's lines and every factoid with espeak-ng and
// writes vo/<id>.mp3 with its lip-sync track vo/<id>.xml. Deterministic:
// the same texts, spoken in the same order by a fresh process, give the
// same bytes.
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "mp3_encode.h"
#include "step.h"
#include "vo_lipsync.h"

namespace {

constexpr int kVoKbps = 64;  // the smallest rate whose 22050 Hz frames hold the LAME Info tag

// One line to speak. The id names both output files, and the mood chooses the track's gestures.
struct Clip {
  std::string id;
  std::string text;
  std::string mood;
};

// Collapses runs of white space and trims the ends.
std::string tidy(std::string_view s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      // A gap is only remembered here and written before the next visible character, so trailing
      // space never gets out; leading space is dropped because out is still empty. "  a \n b "
      // becomes "a b".
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

// Gathers the guide's lines, then the factoids, in file order, which is also the order they are
// spoken in. An unreadable file ends it at once, but bad clips are all reported before it returns
// false.
bool readClips(const bundler::Context& ctx, std::vector<Clip>& clips) {
  pugi::xml_document lines, factoids;
  auto linesFile = ctx.content / "vo" / "lines.xml";
  auto factoidsFile = ctx.content / "data" / "factoids.xml";
  if (!lines.load_file(linesFile.c_str())) {
    std::fprintf(stderr, "vo: cannot read %s\n", linesFile.c_str());
    return false;
  }
  if (!factoids.load_file(factoidsFile.c_str())) {
    std::fprintf(stderr, "vo: cannot read %s\n", factoidsFile.c_str());
    return false;
  }
  // A line without a mood gets "intro"; one without an id gets an empty id, which validClipId
  // refuses.
  for (pugi::xml_node l : lines.child("lines").children("line"))
    clips.push_back({l.attribute("id").as_string(), tidy(l.text().as_string()), l.attribute("mood").as_string("intro")});
  for (pugi::xml_node e : factoids.child("factoids").children("empire"))
    for (pugi::xml_node f : e.children("factoid"))
      clips.push_back({std::string("factoid_") + f.attribute("id").as_string(), tidy(f.text().as_string()), "factoid"});
  std::set<std::string> seen;
  bool ok = true;
  for (const Clip& c : clips) {
    if (!vo::validClipId(c.id)) {
      std::fprintf(stderr, "vo: bad clip id \"%s\"\n", c.id.c_str());
      ok = false;
    } else if (!seen.insert(c.id).second) {
      std::fprintf(stderr, "vo: clip id \"%s\" given twice\n", c.id.c_str());
      ok = false;
    }
    if (c.text.empty()) {
      std::fprintf(stderr, "vo: clip \"%s\" has no text\n", c.id.c_str());
      ok = false;
    }
    if (!vo::knownMood(c.mood)) {
      std::fprintf(stderr, "vo: clip \"%s\" has an unknown mood \"%s\"\n", c.id.c_str(), c.mood.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

BUNDLE_STEP(voStep, "vo", "speak the guide's lines and the factoids (-> vo/*.mp3 and vo/*.xml lip-sync tracks)") {
  std::vector<Clip> clips;
  if (!readClips(ctx, clips)) return 1;
  // espeak-ng has one global state: speak in turn, encode in parallel.
  std::vector<vo::Speech> speech(clips.size());
  // The first line that cannot be spoken ends the step before anything is encoded or written.
  for (std::size_t i = 0; i < clips.size(); ++i) {
    std::string error;
    if (!vo::speak(clips[i].text, speech[i], error)) {
      std::fprintf(stderr, "vo: %s: %s\n", clips[i].id.c_str(), error.c_str());
      return 1;
    }
  }
  // Sized before the threads start and not resized while they run. Each worker touches only the
  // entries of the index it drew, so no lock is needed.
  std::vector<std::vector<std::uint8_t>> encoded(clips.size());
  std::vector<std::string> errors(clips.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // next++ gives each index to one worker, and a worker stops at its first index past the end.
    // With 3 clips and 8 workers the counter finishes at 11.
    for (std::size_t i; (i = next++) < clips.size();) {
      encoded[i] = audio::encodeMp3(speech[i].samples, speech[i].rate, kVoKbps, errors[i]);
      audio::Mp3Info info;
      // This leaves encoded[i] filled but sets an error, which is why the writing loop tests both.
      if (!encoded[i].empty() && !audio::readMp3Frames(encoded[i], info))
        errors[i] = "the encoder's output is not a clean MP3 frame sequence";
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the clamp then still starts one
  // worker.
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
  // After the joins, all results are complete and visible to this thread.
  for (auto& t : pool) t.join();
  // A failed clip does not keep the others from being written. One clip can count twice, but only
  // zero or not matters for the result.
  int failed = 0;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const std::string& id = clips[i].id;
    if (encoded[i].empty() || !errors[i].empty()) {
      std::fprintf(stderr, "vo: %s: %s\n", id.c_str(), errors[i].c_str());
      ++failed;
      continue;
    }
    if (!bundler::writeFileIfChanged(ctx.out / "vo" / (id + ".mp3"), encoded[i])) ++failed;
    if (!bundler::writeFileIfChanged(ctx.out / "vo" / (id + ".xml"), vo::buildTrack(id, speech[i], clips[i].mood)))
      ++failed;
  }
  return failed ? 1 : 0;
}
