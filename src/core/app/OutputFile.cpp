#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace zep {

bool IsReplaceableOutput(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

int CreateTempBeside(const std::string& path, std::string& temp) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = dir + "." + name + ".XXXXXX";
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
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  return ::fchmod(fd, mode) == 0;
}

bool ReplaceWithTemp(const std::string& temp, const std::string& path) {
  int saved = EINVAL;  // not a regular file
  if (IsReplaceableOutput(path)) {
    if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
    saved = errno;
  }
  ::unlink(temp.c_str());
  errno = saved;
  return false;
}

}  // namespace zep
