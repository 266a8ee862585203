/*
 * Builds the firmware update's texts from the string table: file-name messages with the name
 * shortened to 30 characters, time labels filled by FillTwoDigits, and the cancel question and
 * note chosen by how far the transfer came.
 */
#include "firmware/FirmwareMessages.h"

#include <initializer_list>

#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "firmware/FirmwareStrings.h"

namespace zep {
namespace {

constexpr int kFileNameLimit = 30;

// Fills "%02d" placeholders in order with two-digit (at least) numbers.
std::string FillTwoDigits(std::string_view format, std::initializer_list<int> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 4, "%02d") == 0 && next != values.end()) {
      int v = *next++;
      // Negative values print as "00"; 7 gives "07" and 125 stays "125". Placeholders left over
      // once the values run out are copied as they stand.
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
  return Substitute(LoadString(str::kUnreadableFirmwareFile), {ShortFileName(path, kFileNameLimit)});
}

std::string EmptyFileMessage(std::string_view path) {
  return Substitute(LoadString("firmware.EmptyFile"), {ShortFileName(path, kFileNameLimit)});
}

std::string CountdownLabel(int seconds) { return FillTwoDigits(LoadString("firmware.Countdown"), {seconds}); }

std::string EstimateLabel(int minutes, int seconds) {
  return FillTwoDigits(LoadString("firmware.Estimate"), {minutes, seconds});
}

CancelTexts CancelStateTexts(bool loaderAnswered, bool transferDone) {
  // Before the loader answered, both texts are empty; once the transfer is done the programming
  // texts apply, otherwise the in-loader ones.
  if (!loaderAnswered) return {};
  if (transferDone) return {LoadString("firmware.CancelProgrammingQuestion"), LoadString("firmware.CancelledProgramming")};
  return {LoadString("firmware.CancelQuestion"), LoadString("firmware.CancelledInLoader")};
}

}  // namespace zep
