/*
 * Lists the machine's serial ports and words the message for a port that failed to open. Port
 * paths come from the sysfs tty directory, limited to entries with a bound driver, plus extra
 * paths from an environment variable, all ordered by PortNameLess. The failure message looks up
 * the port's owning group through stat and getgrgid_r, or the lock holder through PortLockHolder.
 */
#include "link/PortList.h"

#include <grp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/Strings.h"
#include "link/LinkStrings.h"
#include "link/PortLock.h"

namespace zep {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A ttyS entry exists for every possible 8250 slot; only those with a detected UART are ports.
bool HasRealUart(const std::filesystem::path& entry) {
  // An unreadable or non-numeric type file counts as no UART.
  std::ifstream in(entry / "type");
  int type = 0;
  if (!(in >> type)) return false;
  return type != 0;  // 0 is PORT_UNKNOWN
}

std::string GroupName(gid_t gid) {
  std::vector<char> buffer(4096);
  group g{};
  group* found = nullptr;
  // getgrgid_r reports ERANGE when the buffer is too small; the buffer is doubled up to 1 MiB, and
  // an unknown group falls back to the numeric id.
  while (getgrgid_r(gid, &g, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found && found->gr_name) return found->gr_name;
  return std::to_string(gid);
}

}  // namespace

bool PortNameLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      std::size_t ei = si, ej = sj;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      // With leading zeros skipped, a longer digit run is the larger number: in "ttyUSB2" against
      // "ttyUSB10" the runs "2" and "10" have lengths 1 and 2, so ttyUSB2 comes first.
      if (ei - si != ej - sj) return ei - si < ej - sj;
      int cmp = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
      if (cmp != 0) return cmp < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // When one name is a prefix of the other, the shorter comes first; names equal by value, such as
  // "ttyS01" and "ttyS1", still get a fixed order from the plain comparison.
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;
}

std::vector<std::string> EnumerateSerialPortsIn(const std::string& sysClassTty, const std::string& devDir,
                                                std::string_view extraPorts, bool descending) {
  namespace fs = std::filesystem;
  std::vector<std::string> ports;
  std::error_code ec;
  // A directory that cannot be read ends the loop, leaving the list empty or partial.
  for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path();
    const std::string name = entry.filename().string();
    std::error_code driverError;
    if (!fs::exists(entry / "device" / "driver", driverError)) continue;
    if (name.rfind("ttyS", 0) == 0 && !HasRealUart(entry)) continue;
    ports.push_back((fs::path(devDir) / name).string());
  }
  std::size_t pos = 0;
  // The <= lets the text after the last colon be read; empty pieces and paths already found are
  // skipped, so an empty variable adds nothing.
  while (pos <= extraPorts.size()) {
    std::size_t colon = extraPorts.find(':', pos);
    if (colon == std::string_view::npos) colon = extraPorts.size();
    std::string_view path = extraPorts.substr(pos, colon - pos);
    if (!path.empty() && std::find(ports.begin(), ports.end(), path) == ports.end()) ports.emplace_back(path);
    pos = colon + 1;
  }
  std::sort(ports.begin(), ports.end(), [](const std::string& a, const std::string& b) { return PortNameLess(a, b); });
  if (descending) std::reverse(ports.begin(), ports.end());
  return ports;
}

std::vector<std::string> EnumerateSerialPorts(bool descending) {
  const char* extra = std::getenv("ZEPTOOLS_EXTRA_PORTS");
  return EnumerateSerialPortsIn("/sys/class/tty", "/dev", extra ? extra : "", descending);
}

std::string OpenFailureMessage(const std::string& path, int error) {
  if (error == EACCES || error == EPERM) {
    struct stat info {};
    std::string group = "dialout";
    if (::stat(path.c_str(), &info) == 0) group = GroupName(info.st_gid);
    return Substitute(LoadString("link.PortPermission"), {path, group, group});
  }
  // The port's exclusive lock is held (EWOULDBLOCK), or the tty is in exclusive mode (EBUSY).
  if (error == EWOULDBLOCK || error == EBUSY) {
    if (const pid_t holder = PortLockHolder(path); holder > 0)
      return Substitute(LoadString(str::kPortInUseBy), {path, std::to_string(holder)});
    return Substitute(LoadString(str::kPortInUse), {path});
  }
  return LoadString(str::kPortOpenFailed);
}

}  // namespace zep
