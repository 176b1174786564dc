#pragma once
// How the process hands freed memory back to the system. glibc keeps the
// pages of blocks freed inside its heap (below anything newer that is still
// held) with the process, so after a scene's atlases and pictures are gone
// its peak would stay in the resident set while the next scene loads.
#include <cstdint>

namespace rt {

// Gives the free pages inside the heap back to the system (glibc's
// malloc_trim; nothing elsewhere). Costs a walk over the heap's free lists:
// call it at moments such as a scene left or the next one built, not every
// frame.
void releaseFreedMemory();

// The process's resident set in bytes (Linux's /proc/self/statm); 0 where
// it cannot be read.
std::int64_t residentBytes();

}  // namespace rt
