/*
 * Returns free heap pages to the system and reads the resident set, each falling back to doing
 * nothing or to 0 where unsupported.
 */
#include "platform/runtime/memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>  // also defines __GLIBC__ on glibc
#endif

#include <unistd.h>

#include <cstdio>

namespace rt {

void releaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

std::int64_t residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long long size = 0, resident = 0;
  const bool read = std::fscanf(f, "%lld %lld", &size, &resident) == 2;
  std::fclose(f);
  const long page = ::sysconf(_SC_PAGESIZE);
  // statm counts pages: 5000 of 4096 bytes make 20480000.
  return read && page > 0 ? resident * page : 0;
}

}  // namespace rt
