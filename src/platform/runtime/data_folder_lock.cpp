/*
 * Takes an exclusive flock without waiting and keeps its descriptor in the returned object, whose
 * destructor closes it and so gives the folder up. The process id is written only once the lock is
 * held, and a refused process reads it back for its message.
 */
#include "platform/runtime/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace fs = std::filesystem;

namespace rt {

namespace {

// The holder's process id as its lock file gives it; 0 when the file holds
// anything else (it is outside input: nothing of it is quoted).
long holderPid(int fd) {
  char buf[24];
  ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  if (n <= 0) return 0;
  long pid = 0;
  auto [end, ec] = std::from_chars(buf, buf + n, pid);
  // The number must end the data or be followed by a newline: "4711\n" gives 4711, "4711x" gives
  // 0.
  if (ec != std::errc() || pid <= 0 || (end != buf + n && *end != '\n')) return 0;
  return pid;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const fs::path& folder, std::string& why) {
  const fs::path file = folder / FILE_NAME;
  // No O_TRUNC here: the file may hold the id of a process that has the lock.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    why = "cannot open " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, since the calls below may change errno.
    const int err = errno;
    const long pid = err == EWOULDBLOCK ? holderPid(fd) : 0;
    ::close(fd);
    if (err != EWOULDBLOCK) {
      why = "cannot lock " + file.string() + ": " + std::strerror(err);
      return nullptr;
    }
    throw DataFolderInUse("the data folder " + folder.string() + " is in use by " +
                          (pid > 0 ? "process " + std::to_string(pid) : std::string("another process")) +
                          "; one game at a time per data folder (--data-dir chooses another)");
  }
  const std::string mine = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, mine.data(), mine.size(), 0);
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace rt
