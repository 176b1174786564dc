#pragma once
// The files behind rt::SharedObject: reading one generation of a store file
// and replacing the newest one while the one it replaces is kept as the
// previous generation. The policy (which generation is used, what is moved
// aside) belongs to SharedObject; this file only does the file work and says
// what went wrong without ever quoting the file's bytes. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/value/value.h"

namespace rt::storefile {

struct Read {
  enum class Status {
    Ok,          // `data` holds the file's tree
    Missing,     // no such file
    Unopenable,  // it exists but could not be opened or read (permissions, I/O)
    Bad,         // unparsable, of the wrong shape, too large or not a regular file
  };
  Status status = Status::Missing;
  val::Value data;    // the object under "data" when Ok
  std::string fault;  // the kind of fault, with its byte offset where it has one
};

// Reads `file` ({"version": 1, "data": {...}}), refusing it past maxBytes or
// nested deeper than maxDepth below "data". A FIFO or a device is refused
// before it is opened (the open could block or act on the device).
Read read(const std::filesystem::path& file, std::uintmax_t maxBytes, int maxDepth);

// Writes `text` to a temporary file beside `file`, syncs it, renames `file`
// to `previous`, renames the temporary file to `file` and syncs the folder:
// a kill at any moment leaves the old tree or the new one readable, as
// `file` or, between the two renames, as `previous`. False with the reason
// in `why` when `file` was not replaced (the old file is where it was).
bool replace(const std::filesystem::path& file, const std::filesystem::path& previous, const std::string& text,
             std::string& why);

// The steps of replace(), in order, for the seam below.
enum class Step { TempSynced, PreviousKept, Replaced };
// Test seam: called after each step of every replace(), so that a test can
// end the process between two steps. Empty: nothing is called.
void setStepHook(std::function<void(Step)> hook);

}  // namespace rt::storefile
