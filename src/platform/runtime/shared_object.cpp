/*
 * Keeps named value trees in memory and saves them as JSON files, with an older generation beside
 * the current one. getLocal shares one object per valid name and folder while somebody holds it,
 * and the constructor loads the newest readable generation. Changes reach the disk through flush,
 * which builds the text and leaves the file swap to storefile::replace. protectFile_ links both
 * directions: load sets it when the current file must stay put, flush then refuses, and clear can
 * lift it.
 */
#include "platform/runtime/shared_object.h"

#include <ctime>
#include <map>
#include <mutex>

#include "platform/runtime/store_file.h"
#include "platform/runtime/trace.h"
#include "platform/value/json.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

std::mutex gMutex;
fs::path gDirectory;
// Weak references: the map does not keep an object alive, so changes not flushed are lost with its
// last holder.
std::map<std::string, std::weak_ptr<SharedObject>> gOpen;

std::string utcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

bool SharedObject::validName(std::string_view name) {
  // With no slash accepted and no leading dot, the file stays directly in the store folder and
  // cannot match a temporary file's name.
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

void SharedObject::setDirectory(const fs::path& path) {
  std::lock_guard lock(gMutex);
  gDirectory = path;
}

fs::path SharedObject::directory() {
  std::lock_guard lock(gMutex);
  return gDirectory;
}

std::shared_ptr<SharedObject> SharedObject::getLocal(std::string_view name) {
  if (!validName(name)) {
    tracef("[SharedObject] refused store name \"", name,
           "\" (letters, digits, _ - . only, not starting with .); using a memory-only object");
    return std::make_shared<SharedObject>(std::string(name), fs::path());
  }
  // Held through construction and loading, so two callers cannot build separate objects over the
  // same file.
  std::lock_guard lock(gMutex);
  fs::path file;
  std::string key;
  if (gDirectory.empty()) {
    key = "memory:" + std::string(name);
  } else {
    file = gDirectory / (std::string(name) + ".json");
    // Keyed by full path, so after setDirectory the same name opens a different object.
    key = file.string();
  }
  auto it = gOpen.find(key);
  if (it != gOpen.end())
    if (auto so = it->second.lock()) return so;
  // Drops the entries of objects that are gone, so the map does not grow with names used once.
  for (auto e = gOpen.begin(); e != gOpen.end();) e = e->second.expired() ? gOpen.erase(e) : std::next(e);
  if (file.empty())
    tracef("[SharedObject] no store folder set; \"", name, "\" is kept in memory only");
  auto so = std::make_shared<SharedObject>(std::string(name), file);
  gOpen[key] = so;
  return so;
}

SharedObject::SharedObject(std::string name, fs::path path)
    : name_(std::move(name)), path_(std::move(path)), data_(val::Value::object()) {
  load();
}

fs::path SharedObject::previousPath() const {
  if (path_.empty()) return {};
  fs::path p = path_;
  p += ".previous";
  return p;
}

void SharedObject::removeLeftovers() const {
  // Temporary files left by an interrupted write are never the live file.
  // They start with "." so they cannot be the file of another store name.
  const std::string tmpPrefix = "." + path_.filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(path_.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string fn = it->path().filename().string();
    if (fn.rfind(tmpPrefix, 0) == 0) {
      // A separate error code, because a failed delete stored in ec would end the scan.
      std::error_code rec;
      fs::remove(it->path(), rec);
    }
  }
}

void SharedObject::load() {
  if (path_.empty()) return;
  removeLeftovers();
  // The newest generation first; each one that cannot be used says why, and
  // the next one is tried.
  const fs::path generations[] = {path_, previousPath()};
  std::string whyNotNewest;
  bool anyFile = false;
  for (const fs::path& file : generations) {
    // Comparing addresses works because file is a reference into the array, not a copy.
    const bool newest = &file == &generations[0];
    storefile::Read r = storefile::read(file, kMaxFileBytes, kMaxDepth);
    switch (r.status) {
      case storefile::Read::Status::Ok:
        data_ = r.data;
        if (!newest)
          tracef("[SharedObject] loaded the previous generation ", file.string(), " (", whyNotNewest, ")");
        return;
      case storefile::Read::Status::Missing:
        if (newest) whyNotNewest = path_.string() + " is missing";
        // Goes straight to the next generation, past the line below the switch that would turn
        // "missing" into "unreadable".
        continue;
      case storefile::Read::Status::Unopenable:
        anyFile = true;
        if (newest) {
          tracef("[SharedObject] cannot read ", file.string(), ": ", r.fault, "; the file is left untouched");
          // Writing would replace a file that may still hold the player's data.
          protectFile_ = true;
        } else {
          moveAside(file, r.fault);  // out of the way of the next write's rename
        }
        // Leaves only the switch: the previous generation may still load, but a protected newest
        // file keeps flush refusing.
        break;
      case storefile::Read::Status::Bad:
        anyFile = true;
        // Both generations are moved aside when bad, but only a failure on the newest blocks
        // writing.
        if (!moveAside(file, r.fault) && newest) protectFile_ = true;
        break;
    }
    if (newest) whyNotNewest = path_.string() + " is unreadable";
  }
  if (anyFile) tracef("[SharedObject] no readable generation of \"", name_, "\"; starting empty");
}

bool SharedObject::moveAside(const fs::path& file, const std::string& reason) const {
  fs::path dir = file.parent_path();
  std::string stem = name_ + ".corrupt-" + utcStamp();
  fs::path backup = dir / (stem + ".json");
  std::error_code ec;
  // The stamp counts whole seconds, so a second bad file within one second gets "-2", the next
  // "-3"; renaming onto a taken name would replace that backup.
  for (int n = 2; fs::exists(backup, ec) && n < 1000; ++n) backup = dir / (stem + "-" + std::to_string(n) + ".json");
  fs::rename(file, backup, ec);
  if (ec) {
    tracef("[SharedObject] ", file.string(), " is unreadable (", reason, ") and could not be moved aside (",
           ec.message(), "); it is left untouched and will not be overwritten");
    return false;
  }
  tracef("[SharedObject] ", file.string(), " is unreadable (", reason, "); moved to ", backup.string());
  return true;
}

bool SharedObject::flush() {
  if (path_.empty()) {
    tracef("[SharedObject] \"", name_, "\" is memory-only; not written");
    return false;
  }
  if (protectFile_) {
    tracef("[SharedObject] not writing ", path_.string(), ": it holds data that could not be read");
    return false;
  }
  // data() hands out a mutable reference, so a caller may have replaced the root; load would
  // reject such a file.
  if (!data_.isObject()) {
    tracef("[SharedObject] not writing ", path_.string(), ": data is a ", val::kindName(data_.kind()),
           ", not an object");
    return false;
  }
  val::Value root = val::Value::object({{"version", 1}, {"data", data_}});
  std::string text, error;
  // The wrapper object adds one level: a tree of 64 levels needs 65 here, the same allowance
  // storefile::read gives the parser.
  if (!val::writeJson(root, text, error, 1, kMaxDepth + 1)) {
    tracef("[SharedObject] not writing ", path_.string(), ": ", error);
    return false;
  }
  text += '\n';
  // Checked after the newline is added, against the limit used for reading; a larger file would be
  // moved aside as corrupt at the next load.
  if (text.size() > kMaxFileBytes) {
    tracef("[SharedObject] not writing ", path_.string(), ": ", text.size(), " bytes is over the limit of ",
           kMaxFileBytes);
    return false;
  }
  std::string why;
  if (!storefile::replace(path_, previousPath(), text, why)) {
    tracef("[SharedObject] ", name_, " not written to ", path_.string(), ": ", why,
           "; the previous file is unchanged");
    return false;
  }
  return true;
}

void SharedObject::clear() {
  if (data_.isObject()) data_.clear();
  else data_ = val::Value::object();
  if (path_.empty()) return;
  // The previous generation goes first: interrupted in between, the erase
  // has not happened rather than bringing back the older save.
  bool removed = true;
  for (const fs::path& file : {previousPath(), path_}) {
    std::error_code ec;
    // A file that does not exist is no error here, so clearing an object that was never saved
    // still counts as removed.
    fs::remove(file, ec);
    if (ec) {
      tracef("[SharedObject] cannot delete ", file.string(), ": ", ec.message());
      removed = false;
    }
  }
  // With both files gone there is nothing left to protect, and flush may write again.
  if (removed) protectFile_ = false;
}

}  // namespace rt
