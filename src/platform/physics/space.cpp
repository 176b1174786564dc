#include "platform/physics/space.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace phys {

void SpaceDeleter::operator()(cpSpace* space) const {
  if (space) cpSpaceFree(space);
}

namespace {
// Runs fn with standard output sent to /dev/null (descriptor level, so that
// the library's printf cannot get through), then restores it.
template <typename Fn>
auto withoutStdout(Fn fn) {
  std::fflush(stdout);
  int saved = ::dup(STDOUT_FILENO);
  int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, STDOUT_FILENO);
  auto result = fn();
  std::fflush(stdout);
  if (saved >= 0) {
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
  }
  if (null >= 0) ::close(null);
  return result;
}
}  // namespace

SpacePtr newSpace() {
  static bool bannerShown = false;  // Chipmunk prints it once per process
  if (bannerShown) return SpacePtr(cpSpaceNew());
  bannerShown = true;
  return SpacePtr(withoutStdout([] { return cpSpaceNew(); }));
}

}  // namespace phys
