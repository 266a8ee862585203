#pragma once
// Message numbers of the firmware update and the texts that name the file.
#include <string>
#include <string_view>

namespace zep {

constexpr int kMsgFirmwareUpdated = 5;
constexpr int kMsgInternalError = 6;
constexpr int kMsgUnreadableFile = 7;
constexpr int kMsgOnlyBinaryFiles = 8;
constexpr int kMsgNoResponse = 184;
constexpr int kMsgSendFailed = 199;
constexpr int kMsgCannotOpenPort = 265;
constexpr int kMsgNoLoaderAnswer = 679;
constexpr int kMsgNoValidPort = 791;

// "Unable to read binary file "%s"." with the shortened file name.
std::string UnreadableFileMessage(std::string_view path);
std::string EmptyFileMessage(std::string_view path);

// The labels of the transfer page: "00:%02d min" with the countdown, "%02d:%02d min" with the estimate.
std::string CountdownLabel(int seconds);
std::string EstimateLabel(int minutes, int seconds);

}  // namespace zep
