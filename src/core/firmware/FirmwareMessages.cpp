#include "firmware/FirmwareMessages.h"

#include <initializer_list>

#include "app/Strings.h"

namespace zep {
namespace {

constexpr int kFileNameLimit = 30;

// Shortens a file name for a message: the name after the last '/', with its middle cut out when
// it is too long.
std::string ShortName(std::string_view path, int limit) {
  const auto slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto n = static_cast<int>(name.size());
  if (limit <= 0 || n < limit + 3) return std::string(name);
  const int head = (limit + 1) / 2;
  const int tail = limit / 2;
  return std::string(name.substr(0, static_cast<std::size_t>(head))) + "..." +
         std::string(name.substr(static_cast<std::size_t>(n - tail)));
}

// Fills "%02d" placeholders in order with two-digit (at least) numbers.
std::string FillTwoDigits(std::string_view format, std::initializer_list<int> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 4, "%02d") == 0 && next != values.end()) {
      int v = *next++;
      if (v < 0) v = 0;
      if (v < 10) out += '0';
      out += std::to_string(v);
      i += 3;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

std::string UnreadableFileMessage(std::string_view path) {
  return Substitute(LoadString(kMsgUnreadableFile), {ShortName(path, kFileNameLimit)});
}

std::string EmptyFileMessage(std::string_view path) {
  return Substitute(LoadString("firmware_empty_file"), {ShortName(path, kFileNameLimit)});
}

std::string CountdownLabel(int seconds) { return FillTwoDigits(LoadString("firmware_countdown"), {seconds}); }

std::string EstimateLabel(int minutes, int seconds) {
  return FillTwoDigits(LoadString("firmware_estimate"), {minutes, seconds});
}

}  // namespace zep
