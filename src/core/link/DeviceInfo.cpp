/*
 * Parses the device's "DEV_INFO?" and "DEV_ID?" replies into a DeviceInfo record and reads the
 * firmware version from it for the age checks. Every reply field passes through DeviceText before
 * it is stored. ParseDeviceInfo fills a copy and replaces the record only once the version reads
 * as three numbers. IsFirmwareTooOld and HasFirmwareAtLeast both depend on GetVersionNumbers
 * succeeding.
 */
#include "link/DeviceInfo.h"

#include "app/DateText.h"
#include "base/TextHelpers.h"

namespace zep {

namespace {

constexpr std::size_t kMaxInfoFields = 7;

// Leading decimal integer as the C library's atoi reads it (blanks, sign, digits); 0 when none.
// Values beyond the int range are clamped; no firmware has such numbers.
int LeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1000000000) break;
  }
  return static_cast<int>(negative ? -value : value);
}

// "DD.MM.YY" with the two-digit year in this century.
OleDate ParseShortDate(std::string_view text) {
  std::string checked;
  if (!ParseDatePattern(text, "DD.MM.YY", checked)) return OleDate();
  DateTimeParts parts;
  // Once the pattern matches, the fixed positions hold the parts: "15.03.24" gives day 15, month
  // 3, year 2024.
  parts.day = LeadingInt(text.substr(0, 2));
  parts.month = LeadingInt(text.substr(3, 2));
  parts.year = 2000 + LeadingInt(text.substr(6, 2));
  return OleDate::FromParts(parts);
}

}  // namespace

std::string DeviceText(std::string_view text) {
  std::string_view trimmed = TrimView(text);
  if (trimmed.size() > kMaxDeviceTextBytes) trimmed = trimmed.substr(0, kMaxDeviceTextBytes);
  return EscapeControlChars(trimmed);
}

bool DeviceInfo::ParseDeviceInfo(std::string_view reply) {
  std::vector<std::string> fields = SplitFields(reply, ",\r");
  // Anything but exactly seven fields fails before the record is touched.
  if (fields.size() > kMaxInfoFields || fields.size() < kMaxInfoFields) return false;
  // The reply is outside input: a field is kept short and printable wherever it is shown.
  for (auto& field : fields) field = DeviceText(field);
  // Works on a copy, so a failed version check further down leaves *this as it was.
  DeviceInfo parsed = *this;
  parsed.info0 = fields[0];
  parsed.deviceType = fields[1];
  parsed.info2 = fields[2];
  parsed.serialNumber = fields[3];
  parsed.info4 = fields[4];
  OleDate date = ParseShortDate(fields[5]);
  if (date.IsValid()) {
    parsed.calibrationDate = date;
    parsed.calibrationDateText = FormatDate(date);
  } else {
    parsed.calibrationDate = OleDate();
    parsed.calibrationDateText = fields[5];
  }
  parsed.firmwareVersion = fields[6];
  int major = 0, minor = 0, build = 0;
  if (!parsed.GetVersionNumbers(major, minor, build)) return false;
  *this = std::move(parsed);
  return true;
}

void DeviceInfo::SetDeviceId(std::string_view reply) { deviceId = DeviceText(reply); }

bool DeviceInfo::GetVersionNumbers(int& major, int& minor, int& build) const {
  major = minor = build = 0;
  if (firmwareVersion.empty()) return false;
  // The first character, the letter of "V1.5.7", is dropped; rest is then "1.5.7", which splits
  // into "1", "5" and "7".
  std::string_view rest = std::string_view(firmwareVersion).substr(1);
  std::size_t firstDot = rest.find('.');
  std::string_view majorText = TrimView(rest.substr(0, firstDot));
  if (majorText.empty()) return false;
  std::string_view minorText;
  std::string_view buildText;
  if (firstDot != std::string_view::npos) {
    std::string_view afterFirst = rest.substr(firstDot + 1);
    std::size_t secondDot = afterFirst.find('.');
    minorText = afterFirst.substr(0, secondDot);
    if (secondDot != std::string_view::npos) buildText = afterFirst.substr(secondDot + 1);
  }
  major = LeadingInt(majorText);
  minor = LeadingInt(minorText);
  build = LeadingInt(buildText);
  // A result of 0 is accepted only when the text really is zero, so "Vx.5.7" fails; a missing
  // build part, as in "V1.5", leaves buildText empty and fails too.
  if (major == 0 && majorText != "0") return false;
  if (minor == 0 && minorText != "0") return false;
  if (build == 0 && (buildText.empty() || buildText.front() != '0')) return false;
  return true;
}

bool DeviceInfo::IsFirmwareTooOld() const {
  int major = 0, minor = 0, build = 0;
  if (!GetVersionNumbers(major, minor, build)) return true;
  // For example, 1.3.9 is too old, 1.4.0 and 2.0.0 are not, and any 0.x version is too old.
  if (major > 1) return false;
  if (major == 1) return minor < 4;
  return true;
}

bool DeviceInfo::HasFirmwareAtLeast(int wantedMajor, int wantedMinor) const {
  int major = 0, minor = 0, build = 0;
  if (!GetVersionNumbers(major, minor, build)) return false;
  return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
}

}  // namespace zep
