/*
 * Decides a firmware file's loader code from its lowercased base name, checks a file before an
 * update, and wraps the POSIX descriptor used for the transfer. CheckFirmwareFile goes through
 * FirmwareFile::Open too, so the regular-file and exclusive-lock rules apply to the check; its
 * object unlocks and closes the file on return.
 */
#include "firmware/FirmwareFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/Strings.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "firmware/FirmwareMessages.h"
#include "firmware/FirmwareStrings.h"

namespace zep {
namespace {

std::string LowerBaseName(std::string_view path) {
  std::string_view name = TrimView(path);
  const auto slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return AsciiLowerCopy(name);
}

// The name must be strictly longer than the suffix, so a bare ".bin" with nothing before it does
// not count.
bool EndsWith(const std::string& name, std::string_view suffix) {
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The search starts at index 1, so a leading dot as in ".bin.old" is not counted, while
// "image.bin.old" is.
bool ContainsAfterFirst(const std::string& name, std::string_view part) {
  return name.size() > 1 && name.find(part, 1) != std::string::npos;
}

}  // namespace

// The checks run in this order: "a.bld.bin" ends in ".bin" and gets the image code before the
// ".bld" inside it is looked at.
char FirmwareFileTypeCode(std::string_view path) {
  const std::string name = LowerBaseName(path);
  if (EndsWith(name, ".bin")) return kFirmwareImageCode;
  if (EndsWith(name, ".bld")) return kBootLoaderImageCode;
  if (ContainsAfterFirst(name, ".bin")) return kFirmwareImageCode;
  if (ContainsAfterFirst(name, ".bld")) return kBootLoaderImageCode;
  return 0;
}

bool HasFirmwareExtension(std::string_view path) {
  const std::string name = LowerBaseName(path);
  return EndsWith(name, ".bin") || EndsWith(name, ".bld");
}

std::string CheckFirmwareFile(const std::string& path) {
  if (!HasFirmwareExtension(path)) return LoadString(str::kOnlyBinaryFiles);
  FirmwareFile file;
  if (!file.Open(path)) return UnreadableFileMessage(path);
  if (file.Size() == 0) return EmptyFileMessage(path);
  return {};
}

FirmwareFile::~FirmwareFile() { Close(); }

bool FirmwareFile::Open(const std::string& path) {
  // Releases any descriptor and lock left from an earlier Open.
  Close();
  // Non-blocking open: a FIFO given by mistake must not hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  // LOCK_NB makes a file already locked elsewhere fail at once instead of waiting; each failure
  // closes the descriptor before returning.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

void FirmwareFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

// Loops until `max` bytes have arrived, retrying reads cut short by a signal, so a short count
// means the end of the file.
long FirmwareFile::Read(std::uint8_t* buffer, std::size_t max) {
  if (fd_ < 0) return -1;
  std::size_t got = 0;
  while (got < max) {
    const ssize_t n = ::read(fd_, buffer + got, max - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

}  // namespace zep
