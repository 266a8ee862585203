/*
 * Runs a firmware update on a worker thread. Start hands over the path and the open ports; Run
 * then waits for a loader answer on any port and keeps only that port. It sends the file with
 * XmodemSender and reads the loader's lines until ProgrammingProgress completes. The worker and
 * the front end share the abort_ and running_ atomics. Everything the user sees goes through tasks
 * posted to the dispatcher, each guarded by the shared alive_ flag.
 */
#include "firmware/FirmwareTransfer.h"

#include <system_error>

#include "app/AppStrings.h"
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "base/TextHelpers.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareMessages.h"
#include "firmware/FirmwareStrings.h"
#include "firmware/ProgrammingProgress.h"
#include "firmware/TransferEstimate.h"
#include "firmware/XmodemPacket.h"
#include "firmware/XmodemSender.h"
#include "link/ResultCodes.h"
#include "link/SerialPort.h"

namespace zep {
namespace {

constexpr int kAbortPollMs = 100;             // longest stretch between two looks at the abort flag
constexpr std::size_t kMaxLineBytes = 4096;   // a longer loader line is taken in pieces
constexpr unsigned kErrorMessage = mb::kOk | mb::kIconStop;

}  // namespace

FirmwareTransfer::FirmwareTransfer(Dispatcher& dispatcher, Prompts& prompts, NotifyFn notify)
    : dispatcher_(dispatcher), prompts_(prompts), notify_(std::move(notify)) {}

// Cleared before Stop, so tasks the worker posts while it is being joined, or that are still
// queued, do nothing.
FirmwareTransfer::~FirmwareTransfer() {
  *alive_ = false;
  Stop();
}

bool FirmwareTransfer::Start(const std::string& path, std::vector<std::unique_ptr<SerialPort>> ports) {
  // A previous run is joined and its ports closed before the new state is set.
  Stop();
  abort_ = false;
  path_ = path;
  ports_ = std::move(ports);
  // Set before the thread exists, so Running() is already true when Start returns; the worker
  // clears it when Run returns.
  running_ = true;
  try {
    worker_ = std::thread([this] {
      Run();
      running_ = false;
    });
  } catch (const std::system_error&) {
    running_ = false;
    prompts_.ShowMessage(LoadString(str::kInternalError), kErrorMessage);
    Stop();
    return false;
  }
  return true;
}

void FirmwareTransfer::Stop() {
  abort_ = true;
  if (worker_.joinable()) worker_.join();
  if (closer_.joinable()) closer_.join();
  // The closer thread is joined first, so the ports it closes are freed only after it is done.
  closing_.clear();
  for (auto& port : ports_) port->Close();
  ports_.clear();
  running_ = false;
}

void FirmwareTransfer::Run() {
  FirmwareFile file;
  // The file is opened, and so locked, before the loader is awaited, and it stays open until Run
  // returns.
  if (!file.Open(path_)) {
    Fail(UnreadableFileMessage(path_));
    return;
  }
  const char code = FirmwareFileTypeCode(path_);
  if (code == 0) {
    FailWith(str::kOnlyBinaryFiles);
    return;
  }
  bool crcMode = false;
  const int index = WaitForLoader(code, crcMode);
  if (index < 0) return;

  // A countdown of 0 clears the wait display before the device is reported.
  Notify(FirmwareNotification::kCountdown, 0);
  CloseOtherPorts(static_cast<std::size_t>(index));
  Notify(FirmwareNotification::kDeviceFound);
  Notify(FirmwareNotification::kTransferProgress, 0);
  SerialPort& port = *ports_.front();
  if (!SendFile(port, crcMode, file)) return;
  Notify(FirmwareNotification::kTransferDone);
  if (!FollowProgramming(port)) return;
  Notify(FirmwareNotification::kSuccess);
}

int FirmwareTransfer::WaitForLoader(char fileTypeCode, bool& crcMode) {
  const std::uint8_t codeByte = static_cast<std::uint8_t>(fileTypeCode);
  const std::string answers{static_cast<char>(xmodem::kNak), static_cast<char>(xmodem::kCrcRequest)};
  const auto started = std::chrono::steady_clock::now();
  int secondsPosted = 0;
  std::string reply;
  for (;;) {
    // Ask every port; the loader answers the code with NAK or "C" once it runs.
    for (auto& port : ports_) {
      port->PurgeAndWrite(&codeByte, 1);
      if (abort_) {
        CancelBurst();
        return -1;
      }
    }
    for (std::size_t i = 0; i < ports_.size(); ++i) {
      const int result = ports_[i]->ReadUntil(reply, kLoaderPollTimeoutMs, answers, true);
      if (abort_) {
        CancelBurst();
        return -1;
      }
      // Only a reply of exactly one answer byte counts; 'C' selects CRC mode and NAK the other.
      if (result == kResultOk && reply.size() == 1) {
        crcMode = reply[0] == static_cast<char>(xmodem::kCrcRequest);
        return static_cast<int>(i);
      }
    }
    // With no ports, nothing in the round waits, so this pause stands in for the reads.
    if (ports_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(kLoaderPollTimeoutMs));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Posts one countdown per whole second passed, catching up when a round ran long: with 30
    // seconds, 2.4 s elapsed posts 29 and then 28.
    while (secondsPosted < loaderWaitSeconds_ && elapsed >= std::chrono::seconds(secondsPosted + 1)) {
      ++secondsPosted;
      Notify(FirmwareNotification::kCountdown, loaderWaitSeconds_ - secondsPosted);
    }
    // On timeout the message is queued before kNoDevice, so the front end receives them in that
    // order.
    if (secondsPosted >= loaderWaitSeconds_) {
      const std::string message = LoadString(str::kNoLoaderAnswer);
      dispatcher_.Post([alive = alive_, &prompts = prompts_, message] {
        if (*alive) prompts.ShowMessage(message, kErrorMessage);
      });
      CancelBurst();
      Notify(FirmwareNotification::kNoDevice);
      return -1;
    }
  }
}

bool FirmwareTransfer::SendFile(SerialPort& port, bool crcMode, FirmwareFile& file) {
  const std::uint64_t size = file.Size();
  std::uint64_t sent = 0;
  TransferEstimate estimate;
  XmodemSender sender(port, crcMode, abort_);
  sender.SetBlockAnswerTimeoutMs(static_cast<int>(blockAnswerTimeout_.count()));
  const auto outcome = sender.SendImage(
      [&file](std::uint8_t* buffer, std::size_t max) { return file.Read(buffer, max); },
      [&](std::size_t bytes, std::size_t blockSize, std::chrono::milliseconds took) {
        sent += bytes;
        // For example, a 1000-byte file with 250 bytes sent reports 25 percent; a file that grew
        // never goes past 100.
        const std::uint64_t done = sent < size ? sent : size;  // the file may have grown meanwhile
        if (size > 0) Notify(FirmwareNotification::kTransferProgress, static_cast<std::int32_t>(done * 100 / size));
        const std::int64_t seconds =
            estimate.AfterBlock(size - done, took, blockSize, TransferEstimate::Clock::now());
        if (seconds >= 0) Notify(FirmwareNotification::kEstimate, EncodeEstimate(seconds));
      });
  switch (outcome) {
    case XmodemSender::Outcome::kAcked:
      return true;
    // An abort ends quietly with the cancel burst and no failure notification.
    case XmodemSender::Outcome::kAborted:
      CancelBurst();
      return false;
    case XmodemSender::Outcome::kReadFailed:
      Fail(UnreadableFileMessage(path_));
      return false;
    default:
      FailWith(XmodemFailureMessage(outcome));
      return false;
  }
}

bool FirmwareTransfer::FollowProgramming(SerialPort& port) {
  ProgrammingProgress progress;
  std::string line;
  while (!progress.Complete()) {
    const int got = ReadLine(port, line);
    // -1 is an abort and ends quietly; 0 means the loader stayed silent past the line timeout or
    // the port failed.
    if (got < 0) {
      CancelBurst();
      return false;
    }
    if (got == 0) {
      FailWith(str::kNoDeviceResponse);
      return false;
    }
    const std::string_view text = TrimView(line);
    // A CR LF pair yields an empty line after the first one, which is skipped here.
    if (text.empty()) continue;
    const int percent = progress.OnLine(text);
    if (percent >= 0) Notify(FirmwareNotification::kProgramProgress, percent);
  }
  return true;
}

int FirmwareTransfer::ReadLine(SerialPort& port, std::string& line) {
  line.clear();
  auto lastByte = std::chrono::steady_clock::now();
  for (;;) {
    unsigned char byte = 0;
    // Short reads keep a stop request from waiting for the loader's long per-byte timeout.
    const int result = port.ReadByte(byte, kAbortPollMs);
    if (abort_) return -1;
    const auto now = std::chrono::steady_clock::now();
    if (result == kResultTimeout) {
      // 100 ms timeouts repeat until lineTimeout_ has passed since the last byte; with the default
      // 20000 ms, that is about 200 empty reads.
      if (now - lastByte >= lineTimeout_) return 0;
      continue;
    }
    if (result != kResultOk) return 0;
    lastByte = now;
    if (byte == '\r' || byte == '\n') return 1;
    line += static_cast<char>(byte);
    // A line reaching 4096 bytes is returned as it stands; the rest comes with the next call.
    if (line.size() >= kMaxLineBytes) return 1;
  }
}

void FirmwareTransfer::CloseOtherPorts(std::size_t keep) {
  for (std::size_t i = 0; i < ports_.size(); ++i)
    if (i != keep) closing_.push_back(std::move(ports_[i]));
  // The chosen port becomes index 0, so from here on CancelBurst reaches only it.
  auto chosen = std::move(ports_[keep]);
  ports_.clear();
  ports_.push_back(std::move(chosen));
  if (closing_.empty()) return;
  // Each close lets the line drain first; the loader must not wait that long for its first block.
  try {
    closer_ = std::thread([this] {
      for (auto& port : closing_) port->Close();
    });
  } catch (const std::system_error&) {
    // Without a thread, the ports are closed here, and the transfer waits out their drain time.
    for (auto& port : closing_) port->Close();
  }
}

void FirmwareTransfer::CancelBurst() {
  // 1024 CAN bytes go, after a purge, to every port still held and open.
  const std::vector<std::uint8_t> burst(kCancelBurstBytes, xmodem::kCan);
  for (auto& port : ports_)
    if (port && port->IsOpen()) port->PurgeAndWrite(burst.data(), burst.size());
}

void FirmwareTransfer::Notify(FirmwareNotification code, std::int32_t value) {
  // The task holds its own copies of alive_ and notify_, so it stays valid after the transfer is
  // destroyed and then skips the call.
  dispatcher_.Post([alive = alive_, notify = notify_, code, value] {
    if (*alive && notify) notify(code, value);
  });
}

void FirmwareTransfer::Fail(const std::string& message) {
  // The message is posted before kFailure, and the burst is sent in between, so the port is
  // finished with by the time the front end sees the final notification.
  dispatcher_.Post([alive = alive_, &prompts = prompts_, message] {
    if (*alive) prompts.ShowMessage(message, kErrorMessage);
  });
  CancelBurst();
  Notify(FirmwareNotification::kFailure);
}

void FirmwareTransfer::FailWith(int messageId) { Fail(LoadString(messageId)); }

}  // namespace zep
