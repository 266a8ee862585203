/*
 * Finds which process holds the exclusive flock on a file by reading the kernel's lock table. The
 * file's device and inode come from stat, and each lock line is split into words and matched
 * against them.
 */
#include "link/PortLock.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace zep {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    std::size_t e = p;
    while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
    if (e > p) words.push_back(line.substr(p, e - p));
    p = e;
  }
  return words;
}

template <typename T>
bool Read(std::string_view text, T& value, int base) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size();
}

// "MAJOR:MINOR:INODE", major and minor in hex.
bool SameFile(std::string_view id, dev_t device, ino_t inode) {
  // For "08:02:1234" the colons split the text into major 8 and minor 2 in hex and inode 1234 in
  // decimal, which are compared against the stat values.
  const std::size_t a = id.find(':'), b = id.find(':', a == std::string_view::npos ? a : a + 1);
  if (a == std::string_view::npos || b == std::string_view::npos) return false;
  unsigned major = 0, minor = 0;
  unsigned long long node = 0;
  return Read(id.substr(0, a), major, 16) && Read(id.substr(a + 1, b - a - 1), minor, 16) &&
         Read(id.substr(b + 1), node, 10) && makedev(major, minor) == device && node == inode;
}

}  // namespace

pid_t FlockHolderIn(std::string_view locksTable, dev_t device, ino_t inode) {
  std::size_t p = 0;
  while (p < locksTable.size()) {
    std::size_t e = locksTable.find('\n', p);
    if (e == std::string_view::npos) e = locksTable.size();
    // "1: FLOCK  ADVISORY  WRITE 1234 00:19:5 0 EOF"; a waiter's line has "->" after the number.
    const std::vector<std::string_view> w = Words(locksTable.substr(p, e - p));
    p = e + 1;
    // A waiter's line has "->" as its second word, so it fails the FLOCK check; read locks and
    // POSIX locks are skipped too.
    if (w.size() < 6 || w[1] != "FLOCK" || w[3] != "WRITE") continue;
    pid_t pid = 0;
    if (Read(w[4], pid, 10) && pid > 0 && SameFile(w[5], device, inode)) return pid;
  }
  return 0;
}

pid_t PortLockHolder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  std::ifstream in("/proc/locks");
  // Read in blocks: GCC 12 sees a null stream buffer in the inlined istreambuf_iterator loop.
  std::string table;
  std::array<char, 4096> block;
  // The last, partial block is still appended through gcount; an unreadable table stays empty and
  // yields 0.
  while (in.read(block.data(), block.size()) || in.gcount() > 0)
    table.append(block.data(), static_cast<std::size_t>(in.gcount()));
  return FlockHolderIn(table, info.st_dev, info.st_ino);
}

}  // namespace zep
