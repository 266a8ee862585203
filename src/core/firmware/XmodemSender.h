#pragma once
// Sends an image to an XMODEM receiver over an open port: 1024-byte blocks (128 for a short last
// block), each repeated on NAK, then EOT. Knows nothing of the front end; the caller turns the
// outcome into a message.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace zep {

class SerialPort;

class XmodemSender {
 public:
  static constexpr int kMaxTries = 10;               // sends of one packet before giving up
  static constexpr int kAnswerTimeoutMs = 100;       // per byte of the receiver's answer once it answers
  // A loader may take a while to take a block in (a flash page, a busy machine): its answer is
  // awaited this long, then the block is sent again (a receiver acknowledges a repeated block).
  // The packet's time on the line comes on top: write() returns once the kernel has the bytes,
  // not when they have left.
  static constexpr int kBlockAnswerTimeoutMs = 3000;
  // EOT may be confirmed late: receivers wait for line noise to settle first (lrzsz: 1 s). A
  // complete image must not fail for that.
  static constexpr int kEotAnswerTimeoutMs = 3000;
  static constexpr int kMaxFailedReadsInARow = 200;  // system read failures tolerated in a row
  static constexpr std::size_t kMaxStrayBytes = 4096;  // noise before an answer: a broken line
  static constexpr int kLineBaud = 115200;

  enum class Outcome {
    kAcked,
    kWriteFailed,   // the port refused the packet
    kRefused,       // NAK on every try, or CAN
    kNoAnswer,      // no answer in time, or the port kept failing
    kReadFailed,    // the image could not be read
    kAborted,
  };

  // Reads up to `max` image bytes: fewer only at the end, 0 at the end, -1 on a failure.
  using ReadFn = std::function<long(std::uint8_t* buffer, std::size_t max)>;
  // After every acknowledged block: the image bytes it carried, its block size, the time it took.
  using BlockFn = std::function<void(std::size_t dataBytes, std::size_t blockSize, std::chrono::milliseconds took)>;

  XmodemSender(SerialPort& port, bool crcMode, const std::atomic<bool>& abort);

  // The whole image, then EOT.
  Outcome SendImage(const ReadFn& read, const BlockFn& afterBlock);
  // One packet (or the one EOT byte) with the handshake.
  Outcome SendPacket(const std::uint8_t* bytes, std::size_t count);
  Outcome SendEot();

  std::uint8_t nextBlockNumber() const { return blockNumber_; }
  // Shorter waits for the tests.
  void SetBlockAnswerTimeoutMs(int ms) { blockAnswerTimeoutMs_ = ms; }

 private:
  // Waits for ACK, NAK or CAN into `answer`; false with `failure` set when none came.
  bool AwaitAnswer(int firstByteTimeoutMs, std::uint8_t& answer, Outcome& failure);

  SerialPort& port_;
  const bool crcMode_;
  const std::atomic<bool>& abort_;
  std::uint8_t blockNumber_ = 1;
  int blockAnswerTimeoutMs_ = kBlockAnswerTimeoutMs;
  std::vector<std::uint8_t> packet_;
};

// The message number for a failed outcome (199, 184 or 7); 0 for kAcked and kAborted.
int XmodemFailureMessage(XmodemSender::Outcome outcome);

}  // namespace zep
