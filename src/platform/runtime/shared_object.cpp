#include "platform/runtime/shared_object.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/runtime/trace.h"
#include "platform/value/json.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

std::mutex gMutex;
fs::path gDirectory;
std::map<std::string, std::weak_ptr<SharedObject>> gOpen;

std::string utcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

std::string errnoText() { return std::strerror(errno); }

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

}  // namespace

bool SharedObject::validName(std::string_view name) {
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
  std::lock_guard lock(gMutex);
  fs::path file;
  std::string key;
  if (gDirectory.empty()) {
    key = "memory:" + std::string(name);
  } else {
    file = gDirectory / (std::string(name) + ".json");
    key = file.string();
  }
  auto it = gOpen.find(key);
  if (it != gOpen.end())
    if (auto so = it->second.lock()) return so;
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

void SharedObject::load() {
  if (path_.empty()) return;
  std::error_code ec;
  // Temporary files left by an interrupted write are never the live file.
  // They start with "." so they cannot be the file of another store name.
  const std::string tmpPrefix = "." + name_ + ".json.tmp-";
  for (fs::directory_iterator it(path_.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string fn = it->path().filename().string();
    if (fn.rfind(tmpPrefix, 0) == 0) {
      std::error_code rec;
      fs::remove(it->path(), rec);
    }
  }
  ec.clear();
  fs::file_status st = fs::status(path_, ec);
  if (!fs::exists(st)) return;  // a fresh store
  if (!fs::is_regular_file(st)) {
    moveAside("not a regular file");
    return;
  }
  std::uintmax_t size = fs::file_size(path_, ec);
  if (ec) {
    tracef("[SharedObject] cannot read ", path_.string(), ": ", ec.message(),
           "; starting empty and leaving the file untouched");
    protectFile_ = true;
    return;
  }
  if (size > kMaxFileBytes) {
    moveAside("file of " + std::to_string(size) + " bytes is larger than the limit of " +
              std::to_string(kMaxFileBytes));
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    tracef("[SharedObject] cannot open ", path_.string(), ": ", errnoText(),
           "; starting empty and leaving the file untouched");
    protectFile_ = true;
    return;
  }
  std::string text;
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    tracef("[SharedObject] short read of ", path_.string(), "; starting empty and leaving the file untouched");
    protectFile_ = true;
    return;
  }
  auto parsed = val::parseJson(text, kMaxDepth + 1);
  if (!parsed.ok()) {
    moveAside(parsed.error);
    return;
  }
  val::Value root = parsed.value;
  if (!root.isObject() || !root.get("data").isObject()) {
    moveAside("wrong shape (expected an object with an object under \"data\")");
    return;
  }
  data_ = root.get("data");
}

void SharedObject::moveAside(const std::string& reason) {
  fs::path dir = path_.parent_path();
  std::string stem = name_ + ".corrupt-" + utcStamp();
  fs::path backup = dir / (stem + ".json");
  std::error_code ec;
  for (int n = 2; fs::exists(backup, ec) && n < 1000; ++n) backup = dir / (stem + "-" + std::to_string(n) + ".json");
  fs::rename(path_, backup, ec);
  if (ec) {
    tracef("[SharedObject] ", path_.string(), " is unreadable (", reason, ") and could not be moved aside (",
           ec.message(), "); starting empty, the file is left untouched and will not be overwritten");
    protectFile_ = true;
    return;
  }
  tracef("[SharedObject] ", path_.string(), " is unreadable (", reason, "); moved to ", backup.string(),
         "; starting empty");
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
  if (!data_.isObject()) {
    tracef("[SharedObject] not writing ", path_.string(), ": data is a ", val::kindName(data_.kind()),
           ", not an object");
    return false;
  }
  val::Value root = val::Value::object({{"version", 1}, {"data", data_}});
  std::string text, error;
  if (!val::writeJson(root, text, error, 1, kMaxDepth + 1)) {
    tracef("[SharedObject] not writing ", path_.string(), ": ", error);
    return false;
  }
  text += '\n';
  if (text.size() > kMaxFileBytes) {
    tracef("[SharedObject] not writing ", path_.string(), ": ", text.size(), " bytes is over the limit of ",
           kMaxFileBytes);
    return false;
  }
  fs::path dir = path_.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    tracef("[SharedObject] cannot create ", dir.string(), ": ", ec.message(), "; ", name_, " not written");
    return false;
  }
  std::string tmpl = (dir / ("." + name_ + ".json.tmp-XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    tracef("[SharedObject] cannot create a file in ", dir.string(), ": ", errnoText(), "; ", name_,
           " not written");
    return false;
  }
  auto failWith = [&](const char* what) {
    std::string why = errnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(tmpl.c_str());
    tracef("[SharedObject] ", what, " ", path_.string(), ": ", why, "; the previous file is unchanged");
    return false;
  };
  ::fchmod(fd, 0644);
  if (!writeAll(fd, text)) return failWith("cannot write");
  if (::fsync(fd) != 0) return failWith("cannot sync");
  if (::close(fd) != 0) {
    fd = -1;
    return failWith("cannot close");
  }
  fd = -1;
  if (::rename(tmpl.c_str(), path_.c_str()) != 0) return failWith("cannot replace");
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    if (::fsync(dfd) != 0) tracef("[SharedObject] cannot sync folder ", dir.string(), ": ", errnoText());
    ::close(dfd);
  }
  return true;
}

void SharedObject::clear() {
  if (data_.isObject()) data_.clear();
  else data_ = val::Value::object();
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove(path_, ec);
  if (ec) tracef("[SharedObject] cannot delete ", path_.string(), ": ", ec.message());
  else protectFile_ = false;
}

}  // namespace rt
