/*
 * Saves files through a temporary file. AtomicOutput::Open checks the target, creates the
 * temporary beside it with CreateTempBeside and copies the permissions with SetOutputMode. The
 * caller writes to Fd(), then Commit syncs and closes the file, renames it over the target through
 * ReplaceWithTemp and syncs the folder. Discard also runs in the destructor and at the start of
 * Open, and it closes and removes whatever temporary file is still held.
 */
#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace zep {

bool IsReplaceableOutput(const std::string& path) {
  struct stat st {};
  // A failing stat counts as replaceable only when nothing exists at the path; any other error,
  // such as EACCES, refuses.
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

int CreateTempBeside(const std::string& path, std::string& temp) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The temporary name is "." + name + ".XXXXXX"; a long name gives up its own tail so that the
  // whole still fits the file system's limit.
  constexpr std::size_t kOwnPart = 8;
  // kOwnPart is the leading dot plus ".XXXXXX". With a NAME_MAX of 255, a 250-character name keeps
  // 247 characters, so the temporary name is exactly 255 long.
  const std::string kept = name.size() + kOwnPart > NAME_MAX ? name.substr(0, NAME_MAX - kOwnPart) : name;
  std::string pattern = dir + "." + kept + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  // mkstemp creates with O_EXCL: an existing name, link or not, is never opened.
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd >= 0) temp = buffer.data();
  return fd;
}

bool SetOutputMode(int fd, const std::string& path) {
  struct stat st {};
  mode_t mode = 0;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A new file
    // then gets 0666 minus the mask, for example 0644 for a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  return ::fchmod(fd, mode) == 0;
}

bool ReplaceWithTemp(const std::string& temp, const std::string& path) {
  int saved = EINVAL;  // not a regular file
  // The target is checked again right before the rename, since it may have changed since Open
  // checked it.
  if (IsReplaceableOutput(path)) {
    if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
    saved = errno;
  }
  ::unlink(temp.c_str());
  errno = saved;
  return false;
}

int CheckOutputTarget(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return EISDIR;
  if (name.size() > NAME_MAX) return ENAMETOOLONG;
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return errno;
  if (!IsReplaceableOutput(path)) return EINVAL;
  return 0;
}

AtomicOutput::~AtomicOutput() { Discard(); }

bool AtomicOutput::Open(const std::string& path) {
  Discard();
  if (!IsReplaceableOutput(path)) {
    errno = EINVAL;
    return false;
  }
  path_ = path;
  fd_ = CreateTempBeside(path, temp_);
  if (fd_ < 0) return false;
  if (!SetOutputMode(fd_, path)) {
    const int saved = errno;
    Discard();
    errno = saved;
    return false;
  }
  return true;
}

bool AtomicOutput::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  const bool synced = ::fsync(fd_) == 0;
  int saved = errno;
  const bool closed = ::close(fd_) == 0;
  // An errno from a failed fsync is kept over any later close error; a close error is reported
  // only when fsync succeeded.
  if (synced && !closed) saved = errno;
  fd_ = -1;
  if (!synced || !closed) {
    ::unlink(temp_.c_str());
    temp_.clear();
    errno = saved;
    return false;
  }
  const bool replaced = ReplaceWithTemp(temp_, path_);
  temp_.clear();
  if (!replaced) return false;
  const std::size_t slash = path_.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path_.substr(0, slash));
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void AtomicOutput::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace zep
