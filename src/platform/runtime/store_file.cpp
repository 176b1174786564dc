#include "platform/runtime/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/bounded_read.h"
#include "platform/runtime/trace.h"
#include "platform/value/json.h"

namespace fs = std::filesystem;

namespace rt::storefile {

namespace {

std::function<void(Step)>& stepHook() {
  static std::function<void(Step)> hook;
  return hook;
}

void reached(Step step) {
  if (stepHook()) stepHook()(step);
}

std::string errnoText() { return std::strerror(errno); }

Read fault(Read::Status status, std::string what) {
  Read r;
  r.status = status;
  r.fault = std::move(what);
  return r;
}

std::string tooLarge(std::uintmax_t size, std::uintmax_t maxBytes) {
  return "larger than the limit of " + std::to_string(maxBytes) + " bytes (" + std::to_string(size) +
         " bytes; past the limit at byte " + std::to_string(maxBytes) + ")";
}

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void syncFolder(const fs::path& dir) {
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  if (::fsync(dfd) != 0) tracef("[SharedObject] cannot sync folder ", dir.string(), ": ", errnoText());
  ::close(dfd);
}

}  // namespace

void setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

Read read(const fs::path& file, std::uintmax_t maxBytes, int maxDepth) {
  // Phase 1: what the path is, before opening it (a saved file may be a link).
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    // A part of the path that is a file is no folder holding one.
    if (errno == ENOENT || errno == ENOTDIR) return fault(Read::Status::Missing, "missing");
    return fault(Read::Status::Unopenable, errnoText());
  }
  if (!S_ISREG(st.st_mode))
    return fault(Read::Status::Bad, std::string(fileKind(st.st_mode)) + ", not a regular file");
  // Phase 2: open without blocking, and check again what was opened.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fault(Read::Status::Unopenable, errnoText());
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fault(Read::Status::Bad, std::string(fileKind(st.st_mode)) + ", not a regular file");
  }
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fault(Read::Status::Bad, tooLarge(static_cast<std::uintmax_t>(st.st_size), maxBytes));
  }
  // Phase 3: the bytes, never more than the limit (the file may grow meanwhile).
  std::string text;
  text.resize(static_cast<std::size_t>(maxBytes) + 1);
  std::size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = errnoText();
      ::close(fd);
      return fault(Read::Status::Unopenable, "cannot read at byte " + std::to_string(got) + ": " + why);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) return fault(Read::Status::Bad, tooLarge(got, maxBytes));
  text.resize(got);
  // Phase 4: the tree and its shape.
  auto parsed = val::parseJson(text, maxDepth + 1);
  if (!parsed.ok()) return fault(Read::Status::Bad, parsed.error);
  if (!parsed.value.isObject() || !parsed.value.get("data").isObject())
    return fault(Read::Status::Bad, "wrong shape: not an object with an object under \"data\"");
  Read r;
  r.status = Read::Status::Ok;
  r.data = parsed.value.get("data");
  return r;
}

bool replace(const fs::path& file, const fs::path& previous, const std::string& text, std::string& why) {
  const fs::path dir = file.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    why = "cannot create " + dir.string() + ": " + ec.message();
    return false;
  }
  // Temporary files start with "." so they can never be the file of a store.
  std::string tmp = (dir / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    why = "cannot create a file in " + dir.string() + ": " + errnoText();
    return false;
  }
  auto failWith = [&](const char* what) {
    why = std::string(what) + ": " + errnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  };
  ::fchmod(fd, 0644);
  if (!writeAll(fd, text)) return failWith("cannot write");
  if (::fsync(fd) != 0) return failWith("cannot sync");
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return failWith("cannot close");
  reached(Step::TempSynced);

  // The file being replaced becomes the previous generation. Without a file
  // (a first write, or one moved aside as unreadable) the previous
  // generation already there stays.
  const bool kept = ::rename(file.c_str(), previous.c_str()) == 0;
  if (!kept && errno != ENOENT)
    tracef("[SharedObject] cannot keep ", file.string(), " as ", previous.string(), ": ", errnoText());
  reached(Step::PreviousKept);

  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    failWith("cannot replace");
    if (kept) ::rename(previous.c_str(), file.c_str());  // the old file back where it was
    return false;
  }
  reached(Step::Replaced);
  syncFolder(dir);
  return true;
}

}  // namespace rt::storefile
