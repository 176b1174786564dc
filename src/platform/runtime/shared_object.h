#pragma once
// rt::SharedObject: the application's local key-value store. Each named
// object holds a val::Value tree under data() and lives in one JSON file,
// "<directory>/<name>.json" (format and recovery rules: README.md of
// platform/value).
//
//   auto so = rt::SharedObject::getLocal("settings");
//   so->data()["volume"] = 0.5;
//   if (!so->flush()) { /* not on disk; memory still holds it */ }
//
// Writes are atomic (temporary file in the same folder, fsync, rename,
// fsync of the folder), and each keeps the file it replaces as the previous
// generation, "<name>.json.previous". A file that cannot be read back
// (corrupt, wrong shape, too large, nested too deep, not a regular file) is
// moved aside to "<name>.corrupt-<UTC time>.json" and the object loads the
// previous generation instead; only when neither can be read does it start
// empty. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/value/value.h"

namespace rt {

class SharedObject {
 public:
  // Files larger than this are refused as corrupt when read.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
  // Nesting bound of the stored tree.
  static constexpr int kMaxDepth = 64;

  // The store object named name; the same object while anyone holds it.
  // A name is letters, digits, "_", "-" and "." (not first), at most 128
  // characters. A refused name, or no directory set, gives a memory-only
  // object (a trace line says why): it works, but flush() answers false.
  static std::shared_ptr<SharedObject> getLocal(std::string_view name);

  // The folder of the store files (the runtime sets the user data folder
  // at start). Objects already open keep their path.
  static void setDirectory(const std::filesystem::path& path);
  static std::filesystem::path directory();

  static bool validName(std::string_view name);

  // The root record (an object). Changes are kept in memory until flush().
  val::Value& data() { return data_; }
  const val::Value& data() const { return data_; }

  // Writes the tree to disk; false (with a trace line) when it could not be
  // written. The memory copy stays authoritative either way.
  bool flush();

  // Removes every member of data() (in place: handles to data() see an
  // empty object) and deletes the file.
  void clear();

  const std::string& name() const { return name_; }
  // The file ("" for a memory-only object).
  const std::filesystem::path& path() const { return path_; }
  // The previous generation beside it ("" for a memory-only object).
  std::filesystem::path previousPath() const;
  bool memoryOnly() const { return path_.empty(); }

  // Use getLocal; public for make_shared.
  SharedObject(std::string name, std::filesystem::path path);
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;

 private:
  void load();
  void removeLeftovers() const;
  // False when the file could not be moved (and stays where it is).
  bool moveAside(const std::filesystem::path& file, const std::string& reason) const;

  std::string name_;
  std::filesystem::path path_;
  val::Value data_;
  // Set when a bad file could not be moved aside: flushing would overwrite
  // the player's file, so it is refused.
  bool protectFile_ = false;
};

}  // namespace rt
