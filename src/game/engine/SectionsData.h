#pragma once
// Reading and filing an empire's section data, apart from the level that is
// built from it: the records read from the AMF 3 array, each sized from its
// tile counts, and filed as the start, the end, the factoid candidates and
// the pool of ordinary sections a challenge may draw.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/engine/SectionRecord.h"

namespace vostrelka {

// What a challenge may use of the records. The pointers point into the
// records given to fileSections.
struct SectionsFiling {
  const SectionRecord* start = nullptr;
  const SectionRecord* end = nullptr;
  // The ordinary sections playable in this challenge, in file order.
  std::vector<const SectionRecord*> pooled;
  // The factoid sections this challenge allows, in file order.
  std::vector<const SectionRecord*> dykCandidates;
};

// The records of the data `bytes` (asset `assetName`, for the trace lines),
// in file order; empty, with a trace line, when the data is not an AMF 3
// array. An element that is not an object is skipped with a trace line.
std::vector<SectionRecord> readSectionRecords(std::span<const std::uint8_t> bytes, const std::string& assetName);

// Sizes every record (its `size`, in pixels, from the tile widths) and files
// it for `challenge` with sections up to difficulty `sectionsType`. A record
// without width is skipped; of several "start" (or "end") records the last
// one counts.
SectionsFiling fileSections(std::vector<SectionRecord>& records, std::int32_t groundTileWidth,
                            std::int32_t pitfallTileWidth, const std::string& challenge, double sectionsType,
                            const std::string& assetName);

}  // namespace vostrelka
