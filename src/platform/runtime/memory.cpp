#include "platform/runtime/memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>  // also defines __GLIBC__ on glibc
#endif

namespace rt {

void releaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace rt
