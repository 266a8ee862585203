#pragma once
// A fake serial port with a scripted boot loader behind it: answers the file-type code with "C" or
// NAK, takes XMODEM packets (recording each one), answers them from a script, acknowledges EOT
// and then prints its programming text.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "support/FakeSerialPort.h"
#include "firmware/XmodemPacket.h"

namespace zep::test {

class FakeLoaderPort : public FakeSerialPort {
 public:
  // The loader runs from the start; false: it ignores the code (device switched off).
  bool switchedOn = true;
  bool crcMode = true;
  // Answers for the packets in turn (the bytes sent back; "" is silence); ACK when the script is empty.
  std::deque<std::string> answers;
  // Printed after EOT was acknowledged.
  std::string programmingText;

  std::vector<std::vector<std::uint8_t>> Packets() {
    std::lock_guard lock(loaderMutex_);
    return packets_;
  }
  // The image as received: the data fields of the accepted blocks, in order.
  std::string Image() {
    std::lock_guard lock(loaderMutex_);
    return image_;
  }
  int codeBytes() {
    std::lock_guard lock(loaderMutex_);
    return codeBytes_;
  }
  char lastCode() {
    std::lock_guard lock(loaderMutex_);
    return lastCode_;
  }
  bool eotSeen() {
    std::lock_guard lock(loaderMutex_);
    return eot_;
  }
  // Length of the longest run of CAN bytes written after the transfer started.
  std::size_t cancelRun() {
    std::lock_guard lock(loaderMutex_);
    return longestCanRun_;
  }

 protected:
  long DeviceWrite(const void* bytes, std::size_t count, int timeoutMs) override {
    const long written = FakeSerialPort::DeviceWrite(bytes, count, timeoutMs);
    if (written <= 0) return written;
    std::string reply;
    {
      std::lock_guard lock(loaderMutex_);
      const auto* p = static_cast<const std::uint8_t*>(bytes);
      for (long i = 0; i < written; ++i) Take(p[i], reply);
    }
    if (!reply.empty()) Feed(reply);
    return written;
  }

 private:
  void Take(std::uint8_t byte, std::string& reply) {
    canRun_ = byte == xmodem::kCan ? canRun_ + 1 : 0;
    if (canRun_ > longestCanRun_) longestCanRun_ = canRun_;
    if (!started_) {
      if (byte == 'd' || byte == 'b') {
        ++codeBytes_;
        lastCode_ = static_cast<char>(byte);
        if (switchedOn) {
          started_ = true;
          reply += static_cast<char>(crcMode ? xmodem::kCrcRequest : xmodem::kNak);
        }
      }
      return;
    }
    if (eot_) return;
    if (buffer_.empty()) {
      if (byte == xmodem::kEot) {
        eot_ = true;
        reply += static_cast<char>(xmodem::kAck);
        reply += programmingText;
        return;
      }
      if (byte != xmodem::kSoh && byte != xmodem::kStx) return;  // stray file-type codes
    }
    buffer_.push_back(byte);
    const std::size_t block = buffer_[0] == xmodem::kSoh ? 128 : 1024;
    if (buffer_.size() < 3 + block + (crcMode ? 2 : 1)) return;
    packets_.push_back(buffer_);
    std::string answer(1, static_cast<char>(xmodem::kAck));
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    if (!answer.empty() && answer.back() == static_cast<char>(xmodem::kAck))
      image_.append(buffer_.begin() + 3, buffer_.begin() + 3 + static_cast<long>(block));
    reply += answer;
    buffer_.clear();
  }

  std::mutex loaderMutex_;
  bool started_ = false;
  bool eot_ = false;
  int codeBytes_ = 0;
  char lastCode_ = 0;
  std::size_t canRun_ = 0;
  std::size_t longestCanRun_ = 0;
  std::vector<std::uint8_t> buffer_;
  std::vector<std::vector<std::uint8_t>> packets_;
  std::string image_;
};

}  // namespace zep::test
