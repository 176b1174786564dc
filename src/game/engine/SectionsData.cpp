#include "game/engine/SectionsData.h"

#include "platform/runtime/trace.h"
#include "platform/value/amf3.h"

namespace vostrelka {

std::vector<SectionRecord> readSectionRecords(std::span<const std::uint8_t> bytes, const std::string& assetName) {
  std::vector<SectionRecord> records;
  val::amf3::ReadResult read = val::amf3::read(bytes);
  if (!read.ok() || !read.value.isArray()) {
    rt::tracef("[BaseSections] section data \"", assetName, "\" is not a list of sections (",
               read.ok() ? std::string("a ") + val::kindName(read.value.kind()) : read.error,
               "): the level is flat ground");
    return records;
  }
  records.reserve(read.value.size());
  for (std::size_t i = 0; i < read.value.size(); ++i) {
    const val::Value v = read.value[i];
    if (!v.isObject()) {
      rt::tracef("[BaseSections] \"", assetName, "\" record ", i, " is not a section: skipped");
      continue;
    }
    records.push_back(SectionRecord::fromValue(v));
  }
  return records;
}

SectionsFiling fileSections(std::vector<SectionRecord>& records, std::int32_t groundTileWidth,
                            std::int32_t pitfallTileWidth, const std::string& challenge, double sectionsType,
                            const std::string& assetName) {
  SectionsFiling out;
  // Single-tile pitfalls since the last ground tile. Counted across records
  // on purpose: a record that ends with one and the next that opens with a
  // two-tile pitfall make one long jump.
  int singlePits = 0;
  for (auto& r : records) {
    // Sizing and the challenge's exclusions.
    double sum = 0;
    bool excluded = false;
    for (std::size_t j = 0; j < r.ground.size(); ++j) {
      const std::int32_t n = r.ground[j];
      if (j % 2 == 0) {
        sum += static_cast<double>(n) * groundTileWidth;
        if (n > 0) singlePits = 0;
        continue;
      }
      sum += static_cast<double>(n) * pitfallTileWidth;
      if (n > 0 && challenge == "kill") excluded = true;
      if (n > 2 && challenge == "champion") excluded = true;
      if (n == 1) ++singlePits;
      else if (n == 2 && challenge != "survive" && singlePits % 2 == 1) excluded = true;
    }
    r.size = truncInt(sum);
    // A section without width would never fill a screen.
    if (r.size <= 0) {
      rt::tracef("[BaseSections] \"", assetName, "\" section \"", r.name, "\" has no width: skipped");
      continue;
    }
    // Filing: the first test that matches decides.
    if (r.name == "start") {
      out.start = &r;
    } else if (r.name == "end") {
      out.end = &r;
    } else if (r.isDyk()) {
      if (!excluded) out.dykCandidates.push_back(&r);
    } else if (!excluded && r.type && sectionsType >= *r.type) {
      out.pooled.push_back(&r);
    }
  }
  return out;
}

}  // namespace vostrelka
