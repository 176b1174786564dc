#pragma once
// rt::DataFolderLock: one process per user data folder. Two games on one
// folder would each rewrite the saves from the tree they loaded, the last
// writer silently dropping the other's progress; the holder of the lock is
// the only one that touches the folder.
//
// The lock is flock(2) on "<folder>/.lock", held by an open descriptor: the
// system releases it when the process ends, however it ends, and children
// started with exec do not inherit it. The file holds the holder's process
// id, for the message of the process that is refused.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace rt {

// Thrown by the runtime when its data folder is held by another process.
class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFolderLock {
 public:
  static inline const std::string FILE_NAME = ".lock";

  // Takes the lock of `folder` (which must exist) without waiting. Throws
  // DataFolderInUse (one line naming the folder and the holder) when
  // another open holds it; null, with the reason in `why`, when the lock
  // file cannot be opened or locked at all (a read-only folder, where no
  // save can be written either). Nothing in the folder changes unless the
  // lock is taken.
  static std::unique_ptr<DataFolderLock> acquire(const std::filesystem::path& folder, std::string& why);

  ~DataFolderLock();  // releases the lock
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace rt
