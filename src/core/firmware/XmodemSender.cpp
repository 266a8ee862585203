#include "firmware/XmodemSender.h"

#include "firmware/FirmwareStrings.h"
#include "firmware/XmodemPacket.h"
#include "link/ResultCodes.h"
#include "link/SerialPort.h"

namespace zep {
namespace {

// Time the bytes need on the line at 8N1 (ten bits each), rounded up.
int LineTimeMs(std::size_t bytes, int baud) {
  return static_cast<int>((bytes * 10 * 1000 + static_cast<std::size_t>(baud) - 1) / static_cast<std::size_t>(baud));
}

}  // namespace

XmodemSender::XmodemSender(SerialPort& port, bool crcMode, const std::atomic<bool>& abort)
    : port_(port), crcMode_(crcMode), abort_(abort) {
  packet_.reserve(xmodem::kHeaderBytes + xmodem::kLargeBlockBytes + 2);
}

XmodemSender::Outcome XmodemSender::SendImage(const ReadFn& read, const BlockFn& afterBlock) {
  std::vector<std::uint8_t> data(xmodem::kLargeBlockBytes);
  for (;;) {
    const long got = read(data.data(), data.size());
    if (got < 0) return Outcome::kReadFailed;
    if (got == 0) break;
    const auto count = static_cast<std::size_t>(got);
    const auto started = std::chrono::steady_clock::now();
    xmodem::BuildPacket(blockNumber_, data.data(), count, crcMode_, packet_);
    const Outcome outcome = SendPacket(packet_.data(), packet_.size());
    if (outcome != Outcome::kAcked) return outcome;
    ++blockNumber_;  // wraps after 255 to 0
    if (afterBlock)
      afterBlock(count, xmodem::BlockSizeFor(count),
                 std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started));
  }
  return SendEot();
}

XmodemSender::Outcome XmodemSender::SendEot() {
  const std::uint8_t eot = xmodem::kEot;
  return SendPacket(&eot, 1);
}

XmodemSender::Outcome XmodemSender::SendPacket(const std::uint8_t* bytes, std::size_t count) {
  bool refused = false;  // the last answer was a NAK, not silence
  for (int attempt = 0; attempt < kMaxTries; ++attempt) {
    const int written = port_.PurgeAndWrite(bytes, count);
    if (abort_) return Outcome::kAborted;
    if (written != kResultOk) return Outcome::kWriteFailed;
    std::uint8_t answer = 0;
    Outcome failure = Outcome::kNoAnswer;
    const bool eot = count == 1 && bytes[0] == xmodem::kEot;
    const int firstByteTimeoutMs = eot ? kEotAnswerTimeoutMs : blockAnswerTimeoutMs_ + LineTimeMs(count, kLineBaud);
    if (!AwaitAnswer(firstByteTimeoutMs, answer, failure)) {
      // No answer in time: the packet (or its answer) may have been lost; send it again.
      refused = false;
      if (failure == Outcome::kNoAnswer) continue;
      return failure;
    }
    if (answer == xmodem::kAck) return Outcome::kAcked;
    if (answer == xmodem::kCan) return Outcome::kRefused;
    // NAK: the receiver wants the packet again.
    refused = true;
  }
  return refused ? Outcome::kRefused : Outcome::kNoAnswer;
}

bool XmodemSender::AwaitAnswer(int firstByteTimeoutMs, std::uint8_t& answer, Outcome& failure) {
  using Clock = std::chrono::steady_clock;
  failure = Outcome::kNoAnswer;
  auto byteDeadline = Clock::now() + std::chrono::milliseconds(firstByteTimeoutMs);
  int failuresInARow = 0;
  std::size_t stray = 0;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(byteDeadline - Clock::now()).count();
    // A long first-byte wait is taken in slices, so that a stop request is seen soon. Past the
    // deadline one last look without waiting: an answer that came while this thread was not
    // running has still come in time.
    const bool last = left <= 0;
    unsigned char byte = 0;
    const int result = port_.ReadByte(byte, last ? 0 : static_cast<int>(left < kAnswerTimeoutMs ? left : kAnswerTimeoutMs));
    if (abort_) {
      failure = Outcome::kAborted;
      return false;
    }
    if (last && result != kResultOk) return false;
    if (result == kResultTimeout) continue;
    if (result == kResultIoFailure) {
      if (++failuresInARow >= kMaxFailedReadsInARow) return false;
      continue;
    }
    if (result != kResultOk) return false;
    failuresInARow = 0;
    byteDeadline = Clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
    // The byte that ends the answer decides; noise before it is not taken for an acknowledgement.
    if (byte == xmodem::kAck || byte == xmodem::kNak || byte == xmodem::kCan) {
      answer = byte;
      return true;
    }
    if (++stray > kMaxStrayBytes) return false;
  }
}

int XmodemFailureMessage(XmodemSender::Outcome outcome) {
  switch (outcome) {
    case XmodemSender::Outcome::kWriteFailed:
    case XmodemSender::Outcome::kRefused:
      return str::kSendFailed;
    case XmodemSender::Outcome::kNoAnswer:
      return str::kNoDeviceResponse;
    case XmodemSender::Outcome::kReadFailed:
      return str::kUnreadableFirmwareFile;
    default:
      return 0;
  }
}

}  // namespace zep
