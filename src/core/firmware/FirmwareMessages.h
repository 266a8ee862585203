#pragma once
// The firmware update's texts that name the file and show the transfer time.
#include <string>
#include <string_view>

namespace zep {

// "Unable to read binary file "%s"." with the shortened file name.
std::string UnreadableFileMessage(std::string_view path);
std::string EmptyFileMessage(std::string_view path);

// The labels of the transfer page: "00:%02d min" with the countdown, "%02d:%02d min" with the estimate.
std::string CountdownLabel(int seconds);
std::string EstimateLabel(int minutes, int seconds);

// Where a cancelled update leaves the meter, by how far the transfer had come: the question before
// cancelling and the note afterwards. Empty before the boot loader answered (nothing was changed).
struct CancelTexts {
  std::string question;
  std::string afterwards;
};
CancelTexts CancelStateTexts(bool loaderAnswered, bool transferDone);

}  // namespace zep
