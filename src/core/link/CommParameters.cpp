/*
 * Loads and stores the "Communication Parameters" settings section. Loading replaces out-of-range
 * or non-positive values with their defaults. Saving writes all eight values through one settings
 * batch.
 */
#include "link/CommParameters.h"

#include "app/Settings.h"

namespace zep {
namespace {

constexpr const char* kSection = "Communication Parameters";
constexpr int kDefaultTimeoutMs = 5000;
constexpr int kDefaultWaitAfterWriteMs = 5;
constexpr int kDefaultRepeatCount = 1;
constexpr int kFirstPort = 1;
constexpr int kLastPort = 256;

// Flags are the texts "true" and "false", compared exactly; anything else takes the value's fallback.
bool ReadFlag(const char* name, bool fallback) {
  // A missing setting or any other text than the exact lower-case "true" or "false" gives the
  // fallback, so "True" counts as unset.
  std::string text = GetSettingText(kSection, name);
  if (text == "true") return true;
  if (text == "false") return false;
  return fallback;
}

const char* FlagText(bool on) { return on ? "true" : "false"; }

}  // namespace

void LoadCommParameters(CommParameters& params) {
  params.automaticSearch = ReadFlag("Automatic Search", true);
  int port = GetSettingInt(kSection, "Port", kFirstPort);
  // A port outside 1..256 falls back to 1, not to the nearest limit.
  params.port = (port >= kFirstPort && port <= kLastPort) ? port : kFirstPort;
  params.portName = GetSettingText(kSection, "Port Name");
  // Compared directly rather than through ReadFlag: only the exact text "true" turns it on;
  // anything else, including a missing value, means false.
  params.highBaudRate = GetSettingText(kSection, "High Baud Rate") == "true";
  params.alwaysShowDialog = ReadFlag("Always Show Dialog", true);
  int timeout = GetSettingInt(kSection, "Timeout", kDefaultTimeoutMs);
  // Zero or a negative timeout gives 5000 ms. The wait time and the repeat count below follow the
  // same rule, with defaults 5 and 1.
  params.timeout = timeout < 1 ? kDefaultTimeoutMs : timeout;
  int wait = GetSettingInt(kSection, "Wait Time After Write Command", kDefaultWaitAfterWriteMs);
  params.waitAfterWrite = wait < 1 ? kDefaultWaitAfterWriteMs : wait;
  int repeat = GetSettingInt(kSection, "Repeat Count", kDefaultRepeatCount);
  params.repeatCount = repeat < 1 ? kDefaultRepeatCount : repeat;
}

void SaveCommParameters(const CommParameters& params) {
  // One atomic write, so a reader never sees half a record.
  SettingsWriteBatch()
      .Text(kSection, "Automatic Search", FlagText(params.automaticSearch))
      .Int(kSection, "Port", params.port)
      .Text(kSection, "Port Name", params.portName)
      .Text(kSection, "High Baud Rate", FlagText(params.highBaudRate))
      .Text(kSection, "Always Show Dialog", FlagText(params.alwaysShowDialog))
      .Int(kSection, "Timeout", params.timeout)
      .Int(kSection, "Wait Time After Write Command", params.waitAfterWrite)
      .Int(kSection, "Repeat Count", params.repeatCount)
      .Commit();
}

}  // namespace zep
