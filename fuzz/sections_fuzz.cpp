// Fuzzes the reader of the level section data ("<empire>-sections"): any
// bytes must give records (maybe none) that size and file for every
// challenge as the level sections do, without undefined behaviour; every
// filed section has width, lies among the records and suits the challenge.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/engine/SectionsData.h"

using vostrelka::SectionRecord;

namespace {

bool among(const std::vector<SectionRecord>& records, const SectionRecord* r) {
  return r >= records.data() && r < records.data() + records.size();
}

void checkFiled(const std::vector<SectionRecord>& records, const vostrelka::SectionsFiling& f, double sectionsType) {
  for (const SectionRecord* r : {f.start, f.end}) {
    if (r && (!among(records, r) || r->size <= 0)) vkfuzz::fail("a start or end section without width");
  }
  if (f.start && f.start->name != "start") vkfuzz::fail("a start section not named \"start\"");
  if (f.end && f.end->name != "end") vkfuzz::fail("an end section not named \"end\"");
  for (const SectionRecord* r : f.pooled) {
    if (!among(records, r) || r->size <= 0) vkfuzz::fail("a pooled section without width");
    if (!r->type || *r->type > sectionsType || r->isDyk()) vkfuzz::fail("a pooled section beyond the challenge");
  }
  for (const SectionRecord* r : f.dykCandidates) {
    if (!among(records, r) || r->size <= 0 || !r->isDyk()) vkfuzz::fail("a factoid candidate that is not one");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vkfuzz::quietTraces();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<SectionRecord> records =
      vostrelka::readSectionRecords(std::span<const std::uint8_t>(data, size), "fuzz-sections");
  // The empires' tile widths, then extreme ones: the sizing must not
  // overflow whatever the counts.
  const struct {
    std::int32_t ground, pitfall;
  } widths[] = {{361, 210}, {0, 0}, {2147483647, -2147483647 - 1}};
  for (const auto& w : widths) {
    for (const char* challenge : {"champion", "kill", "survive", ""}) {
      for (double sectionsType : {0.0, 1.0, 3.0, 4.0}) {
        const auto filed = vostrelka::fileSections(records, w.ground, w.pitfall, challenge, sectionsType, "fuzz");
        checkFiled(records, filed, sectionsType);
      }
    }
  }
  // What building a section reads of each record.
  for (const SectionRecord& r : records) {
    for (const auto* items : {&r.background, &r.coins, &r.dyk, &r.objects})
      for (const auto& item : *items) (void)vostrelka::truncInt(item.x + item.y);
    for (const auto& p : r.platforms) (void)vostrelka::truncInt(p.x);
  }
  return 0;
}
