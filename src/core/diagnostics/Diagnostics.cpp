/*
 * Turns the device's comma-separated diagnostics reply into a list of named rows, renders that
 * list as text and writes it to disk. ParseDiagnostics puts the identity rows from DeviceInfo
 * first, then maps reply fields 1 to 19 onto labelled rows, passing the status codes through
 * DiagnosticsStatusText, and builds the suggested file name from the given time.
 * SaveDiagnosticsFile takes the text from DiagnosticsFileText, converts it to Windows-1252 and
 * writes it to a temporary file beside the target. It calls ReplaceWithTemp only after the write,
 * sync, mode and close all succeeded.
 */
#include "diagnostics/Diagnostics.h"

#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "app/AppStrings.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "base/Encoding.h"
#include "base/TextHelpers.h"

namespace zep {

namespace {

constexpr int kShortPathLength = 30;
constexpr char kFirmwarePrefix[] = "ZEP-FW ";
constexpr char kHexSuffix[] = " (H)";
constexpr char kDegreesCelsius[] = "\xC2\xB0" "C";

std::string TwoDigits(int value) {
  // The double modulo also folds negative values into 0 to 99, so the result is always two digits:
  // 2024 gives "24", -3 gives "97".
  value = ((value % 100) + 100) % 100;
  std::string out(2, '0');
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out;
}

// Loops because write may store fewer bytes than asked; EINTR is retried, while any other error or
// a zero-byte write returns false so the loop cannot spin forever.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string DiagnosticsStatusText(std::string_view field) {
  if (field == "0000") return "OK";
  return std::string(field) + kHexSuffix;
}

bool ParseDiagnostics(std::string_view reply, const DeviceInfo& info, const DateTimeParts& now,
                      DiagnosticsList& list, std::string& suggestedName) {
  std::vector<std::string> f = SplitFields(reply, ",\r");
  // Fields up to index 19 are read below, so a shorter reply fails here before any access; field 0
  // is never shown and extra fields are ignored.
  if (f.size() < kMinDiagnosticsFields) return false;
  for (auto& field : f) field = Trim(field);

  auto item = [](int id, std::string value) { return DiagnosticsItem{LoadString(id), std::move(value)}; };
  // Empty name and value: DiagnosticsFileText writes it as a bare line end.
  const DiagnosticsItem separator;
  list = {
      item(234, info.deviceType),
      item(235, info.serialNumber),
      item(475, info.deviceId),
      item(236, kFirmwarePrefix + info.firmwareVersion),
      item(237, info.calibrationDateText),
      separator,
      item(30, DiagnosticsStatusText(f[1])),
      item(31, DiagnosticsStatusText(f[2])),
      item(32, DiagnosticsStatusText(f[3]) + " / " + f[4] + kHexSuffix),
      item(33, f[5]),
      item(34, f[6]),
      item(35, f[7]),
      item(36, f[8]),
      item(37, DiagnosticsStatusText(f[9])),
      item(38, DiagnosticsStatusText(f[10])),
      separator,
      item(39, f[11]),
      item(40, f[12]),
      item(41, f[13]),
      item(42, f[14]),
      item(43, f[15]),
      item(44, f[16] + kHexSuffix),
      item(45, f[17] + " V"),
      item(46, f[18] + " " + kDegreesCelsius),
      item(47, f[19] + " " + kDegreesCelsius),
      separator,
  };
  // For 14:05:09 on 3 July 2025 the name ends in "_070325_140509".
  suggestedName = info.deviceType + "_" + info.serialNumber + "_" + TwoDigits(now.month) + TwoDigits(now.day) +
                  TwoDigits(now.year - 2000) + "_" + TwoDigits(now.hour) + TwoDigits(now.minute) +
                  TwoDigits(now.second);
  return true;
}

bool ParseDiagnostics(std::string_view reply, const DeviceInfo& info, DiagnosticsList& list,
                      std::string& suggestedName) {
  DateTimeParts now = OleDate::Now().Parts().value_or(DateTimeParts{});
  return ParseDiagnostics(reply, info, now, list, suggestedName);
}

std::string DiagnosticsFileText(const DiagnosticsList& list, std::string_view separator) {
  std::string text;
  for (const DiagnosticsItem& item : list) {
    // Any row with an empty name, not only a full separator, becomes an empty line.
    if (!item.name.empty()) {
      text += item.name;
      text += separator;
      text += item.value;
    }
    text += "\r\n";
  }
  return text;
}

bool SaveDiagnosticsFile(const std::string& path, const DiagnosticsList& list, std::string_view separator) {
  if (!IsReplaceableOutput(path)) return false;
  const std::string bytes = Utf8ToWin1252(DiagnosticsFileText(list, separator));
  std::string temp;
  const int fd = CreateTempBeside(path, temp);
  if (fd < 0) return false;
  // Each later step is evaluated before ok, so the mode is set and the descriptor closed even
  // after a failed write; on any failure the temporary file is unlinked and the target is left
  // untouched.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = SetOutputMode(fd, path) && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) return ReplaceWithTemp(temp, path);
  ::unlink(temp.c_str());
  return false;
}

std::string SaveFailedMessage(const std::string& path) {
  return Substitute(LoadString(str::kWriteFailed), {ShortFileName(path, kShortPathLength)});
}

}  // namespace zep
