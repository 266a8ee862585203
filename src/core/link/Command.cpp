/*
 * Runs single command exchanges on a SerialPort. A command is normalised, encoded to Windows-1252
 * and terminated with ";". A query's reply is read up to ";" within a byte and time bound chosen
 * by its keyword. A setting is followed by "ERROR?" when checkError is set. ExecuteWithRepeat
 * retries timing, I/O and timeout results, and confirms a MODE setting by querying MODE?.
 */
#include "link/Command.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "base/Encoding.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "link/Keywords.h"

namespace zep {

namespace {

std::string NormalisedName(std::string_view name) {
  // Lookups and the bytes sent use the trimmed upper-case name, so " mode? " and "MODE?" are
  // treated alike.
  return AsciiUpperCopy(Trim(name));
}

constexpr std::size_t kWordReply = 64;          // a keyword or a number
constexpr std::size_t kIdentityReply = 1024;     // the identification fields
constexpr std::size_t kRecordReply = 1 << 20;    // a table entry, a setup, a dataset's header
constexpr std::size_t kDatasetReply = std::size_t{64} << 20;  // a dataset's values

struct ReplyBound {
  std::string_view name;
  std::size_t maxBytes;
};

constexpr ReplyBound kReplyBounds[] = {
    {"REMOTE?", kWordReply},       {"MODE?", kWordReply},         {"MEAS_RUN?", kWordReply},
    {"ERROR?", kWordReply},        {"DL_NUMBER?", kWordReply},    {"DEV_INFO?", kIdentityReply},
    {"DEV_ID?", kIdentityReply},   {"DL_DATA?", kDatasetReply},
};

}  // namespace

std::size_t MaxReplyBytes(std::string_view name) {
  const std::string normalised = NormalisedName(name);
  // The query keyword alone: "DL_DATA? 1,2" is bounded as "DL_DATA?".
  const std::string_view keyword = std::string_view(normalised).substr(0, normalised.find(' '));
  for (const ReplyBound& bound : kReplyBounds)
    if (bound.name == keyword) return bound.maxBytes;
  // Every query not in the table, such as a table entry or a setup, gets the 1 MiB record bound.
  return kRecordReply;
}

int MaxReplyMs(std::size_t maxBytes, int timeoutMs) {
  // Example: a 64-byte word reply with a 5000 ms timeout may take 5000 + 64 * 100 = 11400 ms. The
  // 64 MiB dataset bound far exceeds INT_MAX ms, hence the 64-bit sum and the clamp.
  const long long total = static_cast<long long>(timeoutMs) + static_cast<long long>(maxBytes) * kSlowestByteMs;
  return static_cast<int>(std::min<long long>(total, INT_MAX));
}

bool IsQuery(std::string_view name) {
  std::size_t at = name.find_first_of("? ");
  // Example: "DL_DATA? 1" is a query; "MODE 1?" is not, because its blank comes before the "?".
  return at != std::string_view::npos && name[at] == '?';
}

std::string CommandBytes(const CommandRequest& command) {
  std::string text = Utf8ToWin1252(NormalisedName(command.name));
  if (!command.parameter.empty()) {
    text += ' ';
    text += Utf8ToWin1252(command.parameter);
  }
  text += ';';
  return text;
}

std::string DisplayText(const CommandRequest& command) {
  std::string text = command.name;
  if (command.parameter.empty()) return text;
  text += ' ';
  std::size_t start = 0;
  // Example: parameter "a,b,c" with shownFields 2 gives "NAME a,b"; with shownFields larger than
  // the field count the rest is appended once and the loop stops.
  for (int field = 0; field < command.shownFields; ++field) {
    std::size_t comma = command.parameter.find(',', start);
    if (field > 0) text += ',';
    if (comma == std::string::npos) {
      text.append(command.parameter, start, std::string::npos);
      break;
    }
    text.append(command.parameter, start, comma - start);
    start = comma + 1;
  }
  return text;
}

int QueryErrorStatus(SerialPort& port) {
  int written = port.Write("ERROR?;");
  if (written != kResultOk) return written;
  std::string reply;
  int read = port.ReadUntil(reply, port.timeoutMs(), ";", false, kWordReply, MaxReplyMs(kWordReply, port.timeoutMs()));
  if (read != kResultOk) return read;
  // "0" means no error; any other text goes through the number check below.
  if (reply == "0") return kResultOk;
  // A code is a non-negative number; anything else (also a negative one, which would pose as one
  // of the link's own failures) is an invalid reply.
  int code = 0;
  const char* begin = reply.data();
  const char* end = begin + reply.size();
  auto [next, ec] = std::from_chars(begin, end, code);
  // from_chars also fails on a leading blank or on a number too large for int, so both end up as
  // kResultTimeout.
  if (ec != std::errc() || next == begin || code < 0) return kResultTimeout;
  return code;
}

int Execute(SerialPort& port, CommandRequest& command) {
  // Nothing is written on a cancelled or closed port, and nothing is written if the input could
  // not be purged. Purging first keeps stale bytes from being read as this command's reply.
  if (port.cancelled() || !port.IsOpen() || port.PurgeInput() != kResultOk) return kResultTimeout;
  int written = port.Write(CommandBytes(command));
  if (written != kResultOk) return written;
  if (IsQuery(command.name)) {
    std::string reply;
    const std::size_t maxBytes = MaxReplyBytes(command.name);
    int read = port.ReadUntil(reply, port.timeoutMs(), ";", false, maxBytes, MaxReplyMs(maxBytes, port.timeoutMs()));
    if (read == kResultOk) {
      command.reply = Win1252ToUtf8(reply);
      // A device that refuses a query (remote control switched off on it, say) answers with an
      // empty reply: its error status tells a refusal from an empty value.
      if (reply.empty() && command.checkError) {
        const int status = QueryErrorStatus(port);
        if (IsDeviceError(status)) return status;
      }
      return kResultOk;
    }
    // After a failed read of a checked query, the device's error status replaces the read failure
    // as the result.
    if (read == kResultIoFailure && command.checkError) return QueryErrorStatus(port);
    return read;
  }
  // A setting without a check only reports that it was written; no reply is read.
  return command.checkError ? QueryErrorStatus(port) : kResultWritten;
}

int ExecuteWithRepeat(SerialPort& port, CommandRequest& command) {
  int result = Execute(port, command);
  int repeats = port.repeatCount();
  // With a repeat count of n the command runs at most 1 + n times; after the last attempt its
  // result is returned unchecked.
  if (repeats <= 0) return result;
  const bool modeSetting = NormalisedName(command.name) == kw::kMode;
  while (true) {
    if (modeSetting) {
      CommandRequest check = CommandRequest::Session(kw::kModeQuery);
      // A mode setting is judged by the mode the device reports, not by the result of the setting,
      // so an error result can still end in success.
      if (Execute(port, check) == kResultOk && check.reply == command.parameter) return kResultOk;
    } else if (result != kErrorTiming && result != kResultIoFailure && result != kResultTimeout) {
      return result;
    }
    if (port.cancelled()) return result;
    result = Execute(port, command);
    if (--repeats <= 0) return result;
  }
}

}  // namespace zep
