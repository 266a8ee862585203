/*
 * Keeps the user's settings in a file under the config folder and reads machine-wide ones from a
 * second file. Reads go through Load, which caches parsed contents per path and reuses them while
 * the file's device, inode, size and modification time are unchanged. Every write goes through
 * SettingsWriteBatch::Commit into Update. Update serializes writers in the process with a mutex
 * and across processes with a lock file, re-reads the current file, applies the batch, and
 * replaces the file through a synced temporary and a rename. The root set by SetSettingsRoot names
 * the folder and file that both paths end in.
 */
#include "app/Settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>

#include "base/Encoding.h"

namespace zep {
namespace {

struct Root {
  std::string company = "Velmor";
  std::string profile = "ZEPTOOLS 2.0";
};

std::mutex& RootMutex() {
  static std::mutex m;
  return m;
}

Root& TheRoot() {
  static Root root;
  return root;
}

std::string EnvDir(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

std::string HomeDir() {
  std::string home = EnvDir("HOME");
  if (!home.empty()) return home;
  // HOME wins over the password database; with neither available, files go under /tmp.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

std::string FileUnder(std::string dir) {
  // The root is copied under its lock and used afterwards, so SetSettingsRoot may run at the same
  // time without tearing the strings.
  Root root;
  {
    std::lock_guard lock(RootMutex());
    root = TheRoot();
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + root.company + "/" + root.profile + ".conf";
}

// ---- reading, with a cache keyed by the identity of the file ----

struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  // Nanoseconds let two writes of equal size within the same second still give different
  // identities.
  long long mtimeNs = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

FileId IdOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size,
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

struct CacheEntry {
  FileId id;
  SettingsData data;
};
// One entry per path (the user file and the machine file; tests switch paths).
using Cache = std::map<std::string, CacheEntry>;

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}

Cache& TheCache() {
  static Cache cache;
  return cache;
}

bool ReadAll(int fd, std::string& out) {
  out.clear();
  char buf[65536];
  // Reading stops at end of file or once the content has reached kSettingsFileMaxBytes, which it
  // may pass by less than one buffer.
  while (out.size() < kSettingsFileMaxBytes) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

// The current values of a file; a missing or unreadable file has none.
SettingsData Load(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {};
  }
  FileId id = IdOf(st);
  {
    std::lock_guard lock(CacheMutex());
    Cache& c = TheCache();
    auto it = c.find(path);
    // The identity comes from the open descriptor, taken before reading, so even if the file is
    // replaced meanwhile, the entry describes the content actually read.
    if (it != c.end() && it->second.id == id) {
      ::close(fd);
      return it->second.data;
    }
  }
  std::string content;
  bool ok = ReadAll(fd, content);
  ::close(fd);
  if (!ok) return {};
  SettingsData data = ParseSettingsFile(content);
  std::lock_guard lock(CacheMutex());
  // The cache is emptied whole once it holds more than 16 paths, which keeps it bounded when tests
  // switch paths often.
  if (TheCache().size() > 16) TheCache().clear();
  TheCache()[path] = CacheEntry{id, data};
  return data;
}

// ---- writing: lock, re-read, change, temporary file, fsync, rename ----

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  std::size_t slash = dir.find_last_of('/');
  // Parents are made first, recursively. EEXIST is accepted because another process may create the
  // same folder at the same moment.
  if (slash != std::string::npos && slash > 0 && !MakeDirs(dir.substr(0, slash))) return false;
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

class FileLock {
 public:
  explicit FileLock(const std::string& path) {
    // The lock sits on a separate ".lock" file because the settings file is replaced by rename,
    // and a lock on it would stay on the old inode.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    // flock waits while another holder has the lock; only an interruption by a signal is retried.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Threads of one process queue here; processes queue on the lock file.
std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

bool Update(const std::function<void(SettingsData&)>& change) {
  const std::string path = UserSettingsPath();
  const std::size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  std::lock_guard threadLock(WriteMutex());
  if (!MakeDirs(dir)) return false;
  FileLock lock(path + ".lock");
  if (!lock.ok()) return false;

  // Reading inside the lock means entries that other processes wrote are kept; only the entries
  // named in the batch change.
  SettingsData data = Load(path);  // what other instances wrote since we last looked
  change(data);
  data.damagedLines = 0;
  const std::string content = SerializeSettingsFile(data);

  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // The file is owner-only before any byte is written. It is synced before the rename, so the
  // rename never publishes a partly written file after a crash.
  bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
  // close runs even when an earlier step failed, so the descriptor is always released, and its
  // result still counts.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable.
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  struct stat st {};
  // The cache is refreshed with the written data under the new file's identity, so the next Load
  // needs no re-read.
  if (::stat(path.c_str(), &st) == 0) {
    std::lock_guard cacheLock(CacheMutex());
    TheCache()[path] = CacheEntry{IdOf(st), std::move(data)};
  }
  return true;
}

}  // namespace

void SetSettingsRoot(std::string company, std::string profile) {
  std::lock_guard lock(RootMutex());
  TheRoot() = Root{std::move(company), std::move(profile)};
}

std::string UserSettingsPath() {
  std::string dir = EnvDir("ZEPTOOLS_CONFIG_HOME");
  if (dir.empty()) dir = EnvDir("XDG_CONFIG_HOME");
  if (dir.empty() || dir.front() != '/') dir = HomeDir() + "/.config";  // relative XDG paths are invalid
  return FileUnder(dir);
}

std::string MachineSettingsPath() {
  std::string file = EnvDir("ZEPTOOLS_MACHINE_CONFIG");
  // This variable names the file itself, not a folder.
  if (!file.empty()) return file;
  return FileUnder("/etc/xdg");
}

std::vector<std::uint8_t> EncodeSettingUnits(std::u16string_view units) {
  std::vector<std::uint8_t> bytes;
  // Each unit gives two bytes, low byte first, followed by a terminating zero unit, so u"ab"
  // becomes 61 00 62 00 00 00.
  bytes.reserve(2 * (units.size() + 1));
  for (char16_t u : units) {
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

std::u16string DecodeSettingUnits(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 2) return {};
  // The last whole unit is taken as the terminator and dropped, and an odd trailing byte is
  // ignored; six bytes give two units.
  std::size_t count = bytes.size() / 2 - 1;
  std::u16string units(count, u'\0');
  for (std::size_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return units;
}

std::vector<std::uint8_t> EncodeSettingText(std::string_view text) { return EncodeSettingUnits(Utf8ToUtf16(text)); }

std::string DecodeSettingText(const std::vector<std::uint8_t>& bytes) { return Utf16ToUtf8(DecodeSettingUnits(bytes)); }

std::u16string GetSettingTextUnits(std::string_view section, std::string_view name) {
  auto bytes = GetSettingBinary(section, name);
  return bytes ? DecodeSettingUnits(*bytes) : std::u16string();
}

bool WriteSettingTextUnits(std::string_view section, std::string_view name, std::u16string_view units) {
  std::vector<std::uint8_t> bytes = EncodeSettingUnits(units);
  return WriteSettingBinary(section, name, bytes.data(), bytes.size());
}

int GetSettingInt(std::string_view section, std::string_view name, int defaultValue) {
  SettingsData data = Load(UserSettingsPath());
  const SettingValue* v = data.Find(section, name);
  // A value stored with another kind, such as binary, reads as the default.
  if (!v || v->kind != SettingValueKind::Dword) return defaultValue;
  return static_cast<int>(v->dword);
}

bool WriteSettingInt(std::string_view section, std::string_view name, int value) {
  return SettingsWriteBatch().Int(section, name, value).Commit();
}

std::string GetSettingText(std::string_view section, std::string_view name, std::string_view defaultValue) {
  auto bytes = GetSettingBinary(section, name);
  if (!bytes) return std::string(defaultValue);
  return DecodeSettingText(*bytes);
}

bool WriteSettingText(std::string_view section, std::string_view name, std::string_view text) {
  return SettingsWriteBatch().Text(section, name, text).Commit();
}

std::optional<std::vector<std::uint8_t>> GetSettingBinary(std::string_view section, std::string_view name) {
  SettingsData data = Load(UserSettingsPath());
  const SettingValue* v = data.Find(section, name);
  if (!v || v->kind != SettingValueKind::Binary) return std::nullopt;
  return v->bytes;
}

bool WriteSettingBinary(std::string_view section, std::string_view name, const void* bytes, std::size_t count) {
  return SettingsWriteBatch().Binary(section, name, bytes, count).Commit();
}

std::string GetMachineSettingText(std::string_view section, std::string_view name) {
  SettingsData data = Load(MachineSettingsPath());
  const SettingValue* v = data.Find(section, name);
  if (!v || v->kind != SettingValueKind::Sz) return {};
  return v->text;
}

SettingsWriteBatch& SettingsWriteBatch::Int(std::string_view section, std::string_view name, int value) {
  items_.push_back({std::string(section), std::string(name),
                    SettingValue::FromDword(static_cast<std::uint32_t>(value))});
  return *this;
}

SettingsWriteBatch& SettingsWriteBatch::Text(std::string_view section, std::string_view name, std::string_view text) {
  items_.push_back({std::string(section), std::string(name), SettingValue::FromBytes(EncodeSettingText(text))});
  return *this;
}

SettingsWriteBatch& SettingsWriteBatch::Binary(std::string_view section, std::string_view name, const void* bytes,
                                               std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  std::vector<std::uint8_t> copy;
  // A null pointer or a zero count stores an empty binary value.
  if (p && count) copy.assign(p, p + count);
  items_.push_back({std::string(section), std::string(name), SettingValue::FromBytes(std::move(copy))});
  return *this;
}

bool SettingsWriteBatch::Commit() {
  // An empty batch succeeds without touching the file.
  if (items_.empty()) return true;
  for (const Item& item : items_)
    if (item.section.empty()) return false;
  bool ok = Update([this](SettingsData& data) {
    for (Item& item : items_) data.Set(item.section, item.name, std::move(item.value));
  });
  // After an attempt the batch is emptied, whether it succeeded or not, so a second Commit writes
  // nothing.
  items_.clear();
  return ok;
}

}  // namespace zep
