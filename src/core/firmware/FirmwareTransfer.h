#pragma once
// The firmware transfer: waits for the boot loader on the open ports, sends the file with XMODEM,
// then follows the loader's programming text. Runs on its own thread, owns the ports while it
// runs, and reports only through notifications and messages posted to the dispatcher.
//
// A front end opens the ports with OpenLoaderPorts (showing its message on failure), calls
// Start, shows the notifications, and calls Stop after kNoDevice, kSuccess or kFailure (that
// closes the ports) or to cancel.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "firmware/FirmwareNotification.h"
#include "firmware/XmodemSender.h"

namespace zep {

class Dispatcher;
class Prompts;
class SerialPort;

class FirmwareTransfer {
 public:
  static constexpr int kLoaderWaitSeconds = 30;       // time to switch the device on
  static constexpr int kLoaderPollTimeoutMs = 1;      // per port and round while waiting
  static constexpr int kLoaderLineTimeoutMs = 20000;  // per byte of the loader's programming text
  static constexpr std::size_t kCancelBurstBytes = 1024;

  // Runs on the dispatcher's thread.
  using NotifyFn = std::function<void(FirmwareNotification code, std::int32_t value)>;

  // `dispatcher` and `prompts` must outlive the transfer and the tasks it posted.
  FirmwareTransfer(Dispatcher& dispatcher, Prompts& prompts, NotifyFn notify);
  FirmwareTransfer(const FirmwareTransfer&) = delete;
  FirmwareTransfer& operator=(const FirmwareTransfer&) = delete;
  ~FirmwareTransfer();

  // Takes the open ports and starts the worker. When the thread cannot start, shows
  // "Unable to continue current task due to an internal error.", closes the ports and returns false.
  bool Start(const std::string& path, std::vector<std::unique_ptr<SerialPort>> ports);
  // Asks the worker to stop (it ends quietly with the cancel burst), waits for it, closes the ports.
  // Also the way to close the ports after the final notification. Front-end thread only.
  void Stop();
  bool Running() const { return running_; }

  // Shorter waits for the tests; the defaults are the loader's.
  void SetLoaderWaitSeconds(int seconds) { loaderWaitSeconds_ = seconds; }
  void SetLineTimeout(std::chrono::milliseconds timeout) { lineTimeout_ = timeout; }
  void SetBlockAnswerTimeout(std::chrono::milliseconds timeout) { blockAnswerTimeout_ = timeout; }

 private:
  void Run();
  // Index of the port the loader answered on, with its mode; -1 when none answered or on abort.
  int WaitForLoader(char fileTypeCode, bool& crcMode);
  bool SendFile(SerialPort& port, bool crcMode, class FirmwareFile& file);
  bool FollowProgramming(SerialPort& port);
  // One line of the loader's text: 1 a line, 0 the loader went quiet or the port failed, -1 abort.
  int ReadLine(SerialPort& port, std::string& line);
  void CloseOtherPorts(std::size_t keep);
  void CancelBurst();
  void Notify(FirmwareNotification code, std::int32_t value = 0);
  // Shows the message, sends the cancel burst, then notification 8 (the port is no longer used then).
  void Fail(const std::string& message);
  void FailWith(int messageId);

  Dispatcher& dispatcher_;
  Prompts& prompts_;
  NotifyFn notify_;
  // Cleared when the transfer is destroyed, so that tasks still queued do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::string path_;
  std::vector<std::unique_ptr<SerialPort>> ports_;
  std::thread worker_;
  std::thread closer_;  // closes the ports the loader did not answer on, while the transfer goes on
  std::vector<std::unique_ptr<SerialPort>> closing_;  // those ports; freed by Stop()
  std::atomic<bool> abort_{false};
  std::atomic<bool> running_{false};
  int loaderWaitSeconds_ = kLoaderWaitSeconds;
  std::chrono::milliseconds lineTimeout_{kLoaderLineTimeoutMs};
  std::chrono::milliseconds blockAnswerTimeout_{XmodemSender::kBlockAnswerTimeoutMs};
};

}  // namespace zep
