#include "link/Command.h"

#include <charconv>

#include "base/Encoding.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "link/Keywords.h"

namespace zep {

namespace {

std::string NormalisedName(std::string_view name) {
  return AsciiUpperCopy(Trim(name));
}

}  // namespace

bool IsQuery(std::string_view name) {
  std::size_t at = name.find_first_of("? ");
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
  int read = port.ReadUntil(reply, port.timeoutMs(), ";", false);
  if (read != kResultOk) return read;
  if (reply == "0") return kResultOk;
  // A code is a non-negative number; anything else (also a negative one, which would pose as one
  // of the link's own failures) is an invalid reply.
  int code = 0;
  const char* begin = reply.data();
  const char* end = begin + reply.size();
  auto [next, ec] = std::from_chars(begin, end, code);
  if (ec != std::errc() || next == begin || code < 0) return kResultTimeout;
  return code;
}

int Execute(SerialPort& port, CommandRequest& command) {
  if (!port.IsOpen() || port.PurgeInput() != kResultOk) return kResultTimeout;
  int written = port.Write(CommandBytes(command));
  if (written != kResultOk) return written;
  if (IsQuery(command.name)) {
    std::string reply;
    int read = port.ReadUntil(reply, port.timeoutMs(), ";", false);
    if (read == kResultOk) {
      command.reply = Win1252ToUtf8(reply);
      return kResultOk;
    }
    if (read == kResultIoFailure && command.checkError) return QueryErrorStatus(port);
    return read;
  }
  return command.checkError ? QueryErrorStatus(port) : kResultWritten;
}

int ExecuteWithRepeat(SerialPort& port, CommandRequest& command) {
  int result = Execute(port, command);
  int repeats = port.repeatCount();
  if (repeats <= 0) return result;
  const bool modeSetting = NormalisedName(command.name) == kw::kMode;
  while (true) {
    if (modeSetting) {
      CommandRequest check = CommandRequest::Session(kw::kModeQuery);
      if (Execute(port, check) == kResultOk && check.reply == command.parameter) return kResultOk;
    } else if (result != kErrorTiming && result != kResultIoFailure && result != kResultTimeout) {
      return result;
    }
    result = Execute(port, command);
    if (--repeats <= 0) return result;
  }
}

}  // namespace zep
