#pragma once
// Reading a file of outside input whole, but never more of it than its kind
// can need: a file swapped for a huge one (or for a FIFO or a device) must
// neither exhaust memory nor hang the game, only be refused like a missing
// one.
#include <cstddef>
#include <cstdint>
#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The largest size accepted for a bundle file, by its kind (its extension):
// pictures and films are large, sounds less so, data files small.
std::size_t bundleFileLimit(std::string_view rel);

// The whole of a regular file of at most `limit` bytes, or nullopt with
// `why` set. A FIFO, a device, a socket or a folder is refused before it is
// opened, and the open does not block in case the file was swapped for one
// of those in between. A larger file is refused without reading it
// ("refused: <size> bytes, over the limit of <limit> bytes").
std::optional<std::vector<std::uint8_t>> readBoundedFile(const std::filesystem::path& file, std::size_t limit,
                                                         std::string& why);

// What a file that is not a regular one is ("a folder", "a FIFO", ...), from
// its stat mode.
const char* fileKind(mode_t mode);

// The refusal text for a file of `size` bytes over `limit`.
std::string overLimit(std::uint64_t size, std::size_t limit);

}  // namespace rt
