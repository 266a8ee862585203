/*
 * Simulates the instrument's boot loader on a serial line as a state machine: Off until the
 * power-on time, then WaitingForCode, Receiving XMODEM packets, and Programming while it reports
 * the flash write. Bytes from the line enter through OnBytes into buffer_, which HandleReceived
 * consumes packet by packet. Answers go straight to the line or, once delayed, into the
 * time-ordered pending_ queue. The caller asks NextTimer when to call OnTimer, which powers the
 * unit on, releases queued bytes, ends programming and gives up on stalled packets. The
 * FaultSchedule injects silence, NAKs, cancels and answer delays.
 */
#include "Bootloader.h"

#include <cstdio>
#include <unistd.h>

#include "CommandLog.h"
#include "Line.h"

namespace zep::sim {

namespace {

constexpr char kSoh = 0x01;
constexpr char kStx = 0x02;
constexpr char kEot = 0x04;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kCan = 0x18;
constexpr char kPad = 0x1A;
constexpr char kCrcRequest = 'C';
// The loader repeats its start answer no more often than this while the code keeps coming.
constexpr Milliseconds kCodeAnswerGapMs{200};
// A packet that stops arriving halfway is given up after this long (and answered NAK).
constexpr Milliseconds kPacketTimeoutMs{1000};
constexpr std::size_t kFlashBlockBytes = 16384;
constexpr int kFirstFlashBlock = 4;
// The flash the loader can program; a longer image is refused.
constexpr std::size_t kMaxImageBytes = 16u << 20;

}  // namespace

// powerOnAt_ is fixed here from the start time. naksLeft_ takes the whole NAK fault budget, which
// Restart does not refill, so the budget spans every transfer. A zero or negative delay makes the
// unit ready at once.
Bootloader::Bootloader(Line& line, CommandLog& log, BootloaderOptions options, FaultSchedule faults,
                       TimePoint start)
    : line_(line),
      log_(log),
      options_(std::move(options)),
      faults_(std::move(faults)),
      powerOnAt_(start + Milliseconds(options_.powerOnAfterMs)),
      naksLeft_(faults_.bootNakBlocks) {
  if (options_.powerOnAfterMs <= 0) {
    phase_ = Phase::WaitingForCode;
    log_.Event("boot loader ready");
  }
}

// Works most significant bit first: each byte is XORed into the high half, then each of eight
// shifts XORs the polynomial in when the top bit falls out. Empty input returns 0.
std::uint16_t Bootloader::Crc16(const unsigned char* data, std::size_t size) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc = static_cast<std::uint16_t>(crc ^ (data[i] << 8));
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
  }
  return crc;
}

// Once anything is queued, every later answer queues too, at a time no earlier than the last
// queued entry, so answers leave in the order they were made. Example: with delay 0 and a
// programming line queued for t+20 ms, the answer also goes at t+20 ms.
void Bootloader::Answer(char byte, TimePoint now, const char* what) {
  log_.Event(std::string("answer ") + what);
  std::string bytes(1, byte);
  if (faults_.bootAnswerDelayMs > 0 || !pending_.empty()) {
    TimePoint at = now + Milliseconds(faults_.bootAnswerDelayMs);
    if (!pending_.empty() && pending_.back().at > at) at = pending_.back().at;
    pending_.push_back({at, bytes});
    return;
  }
  line_.Send(bytes);
}

// Power-on is checked here as well as in OnTimer, so bytes arriving at or after powerOnAt_ are
// handled even if the timer has not run yet.
void Bootloader::OnBytes(std::string_view bytes, TimePoint now) {
  if (phase_ == Phase::Off) {
    if (now < powerOnAt_) {
      log_.Event("switched off: ignored " + std::to_string(bytes.size()) + " bytes");
      return;
    }
    phase_ = Phase::WaitingForCode;
    log_.Event("boot loader ready");
  }
  if (phase_ == Phase::Programming) return;  // busy with the flash; the line is not read
  buffer_.append(bytes);
  HandleReceived(now);
}

void Bootloader::HandleReceived(TimePoint now) {
  while (!buffer_.empty()) {
    char first = buffer_[0];
    // While waiting for the code, bytes other than 'd' or 'b' are dropped one at a time. In
    // Receiving, a code byte before the first block is a repeated start; it is answered again, at
    // most once per kCodeAnswerGapMs.
    if (phase_ == Phase::WaitingForCode || (phase_ == Phase::Receiving && blocksReceived_ == 0 &&
                                            (first == 'd' || first == 'b'))) {
      buffer_.erase(0, 1);
      if (first != 'd' && first != 'b') continue;
      // The code is consumed but the phase stays WaitingForCode, so each later code meets the same
      // fault.
      if (faults_.bootNoAnswer) {
        log_.Event(std::string("file-type code ") + first + " not answered");
        continue;
      }
      if (phase_ == Phase::WaitingForCode) {
        fileType_ = first;
        crcMode_ = !options_.checksumMode;
        phase_ = Phase::Receiving;
        log_.Event(std::string("file-type code ") + first + (first == 'd' ? " (firmware)" : " (boot loader)"));
      } else if (now - lastCodeAnswer_ < kCodeAnswerGapMs) {
        continue;
      }
      lastCodeAnswer_ = now;
      // 'C' asks for CRC-16 packets, NAK for 8-bit sum packets; the choice sets the trailer size
      // parsed below.
      Answer(crcMode_ ? kCrcRequest : kNak, now, crcMode_ ? "C" : "NAK (checksum mode)");
      continue;
    }
    if (first == kCan) {
      // The whole run of CAN bytes is removed together, so a burst of cancels restarts the loader
      // once.
      std::size_t n = buffer_.find_first_not_of(kCan);
      buffer_.erase(0, n == std::string::npos ? buffer_.size() : n);
      log_.Event("transfer cancelled by the sender");
      Restart();
      continue;
    }
    if (first == kEot) {
      buffer_.erase(0, 1);
      Answer(kAck, now, "ACK (EOT)");
      FinishTransfer(now);
      return;
    }
    if (first != kSoh && first != kStx) {
      buffer_.erase(0, 1);  // line noise between packets
      continue;
    }
    // Example: SOH with CRC needs 3 + 128 + 2 = 133 bytes; STX with the 8-bit sum needs 3 + 1024 +
    // 1 = 1028.
    std::size_t dataSize = first == kSoh ? 128 : 1024;
    std::size_t packetSize = 3 + dataSize + (crcMode_ ? 2 : 1);
    if (buffer_.size() < packetSize) {
      // Only the first incomplete call sets the start, so the timeout counts from when the packet
      // began, not from its latest bytes.
      if (packetStarted_ == TimePoint{}) packetStarted_ = now;
      return;
    }
    packetStarted_ = TimePoint{};
    const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data());
    unsigned block = p[1];
    // The second header byte must be the complement of the block number, e.g. block 1 with 0xFE.
    bool headerOk = (p[1] ^ p[2]) == 0xFF;
    bool sumOk = false;
    if (crcMode_) {
      unsigned expected = (static_cast<unsigned>(p[3 + dataSize]) << 8) | p[4 + dataSize];
      sumOk = Crc16(p + 3, dataSize) == expected;
    } else {
      unsigned sum = 0;
      for (std::size_t i = 0; i < dataSize; ++i) sum += p[3 + i];
      // Only the low eight bits of the data sum are compared with the one trailer byte.
      sumOk = (sum & 0xFF) == p[3 + dataSize];
    }
    std::string data = buffer_.substr(3, dataSize);
    buffer_.erase(0, packetSize);
    std::string label = "block " + std::to_string(block) + " (" + std::to_string(dataSize) + ")";
    if (!headerOk || !sumOk) {
      Answer(kNak, now, (label + (headerOk ? ": bad check value, NAK" : ": bad block number, NAK")).c_str());
      continue;
    }
    // expectedBlock_ is 8-bit and wraps after 255, so the cast wraps the previous number too: with
    // 0 expected, a resent block 255 counts as a repeat.
    if (blocksReceived_ > 0 && block == static_cast<std::uint8_t>(expectedBlock_ - 1)) {
      Answer(kAck, now, (label + ": repeated, ACK").c_str());  // our ACK was lost
      continue;
    }
    if (block != expectedBlock_) {
      Answer(kCan, now, (label + ": out of sequence, CAN").c_str());
      Restart();
      return;
    }
    // The fault counts accepted blocks from 1, so a value of 1 cancels on the first good block.
    if (faults_.bootCancelAtBlock == blocksReceived_ + 1) {
      Answer(kCan, now, (label + ": CAN (fault)").c_str());
      Restart();
      return;
    }
    // Injected NAKs hit only good, in-sequence blocks, so the sender resends that block and the
    // count drops by one each time.
    if (naksLeft_ > 0) {
      --naksLeft_;
      Answer(kNak, now, (label + ": NAK (fault)").c_str());
      continue;
    }
    // Checked before appending, so image_ cannot exceed kMaxImageBytes.
    if (image_.size() + data.size() > kMaxImageBytes) {
      Answer(kCan, now, (label + ": image larger than the flash, CAN").c_str());
      Restart();
      return;
    }
    image_ += data;
    ++expectedBlock_;
    ++blocksReceived_;
    Answer(kAck, now, (label + ": ACK").c_str());
  }
}

// Runs on EOT: trims padding, saves the image, enters Programming and queues the report; OnTimer
// restarts the loader once the last report line has gone out.
void Bootloader::FinishTransfer(TimePoint now) {
  // The last block was padded; the padding is not part of the image.
  while (!image_.empty() && image_.back() == kPad) image_.pop_back();
  bool saved = SaveImage();
  log_.Event("received " + std::to_string(image_.size()) + " bytes (" + (fileType_ == 'b' ? "boot loader" : "firmware") +
             ")" + (saved ? "" : ", image not saved"));
  phase_ = Phase::Programming;
  buffer_.clear();

  // Rounded up and at least one: 40000 bytes give (40000 + 16383) / 16384 = 3 blocks, numbered 4
  // to 6.
  int blocks = static_cast<int>((image_.size() + kFlashBlockBytes - 1) / kFlashBlockBytes);
  if (blocks < 1) blocks = 1;
  int start = kFirstFlashBlock;
  int end = start + blocks - 1;
  std::vector<std::string> lines;
  lines.push_back("Image received: " + std::to_string(image_.size()) + " bytes");
  lines.push_back("Verify checksums");
  lines.push_back("Checksums verified correct");
  lines.push_back("dwStartBlock=" + std::to_string(start));
  lines.push_back("dwEndBlock=" + std::to_string(end));
  // Each erase line carries up to three blocks: blocks 4 to 6 make one line, 4 to 8 make two.
  for (int b = start; b <= end; b += 3) {
    std::string line;
    for (int k = b; k <= end && k < b + 3; ++k) line += (k > b ? "  " : "") + ("BLOCK_ERASED: " + std::to_string(k));
    lines.push_back(line);
  }
  for (int b = start; b <= end; ++b) lines.push_back("FlashWrite: Block " + std::to_string(b));
  lines.push_back("Verify checksums");
  lines.push_back("Checksums verified correct");
  lines.push_back("Programming done, restarting");

  // Report lines start after anything already queued, such as a delayed ACK for EOT, each
  // programLineMs after the previous one.
  TimePoint at = pending_.empty() ? now : pending_.back().at;
  for (const auto& line : lines) {
    at += Milliseconds(options_.programLineMs);
    pending_.push_back({at, line + "\r\n"});
  }
}

// An empty path means no file is wanted and counts as success. Each step is evaluated before "&&
// ok", so a failed write still flushes and closes the file; on failure the partial file is removed
// and rename is not attempted.
bool Bootloader::SaveImage() {
  if (options_.imagePath.empty()) return true;
  // Written beside the target and renamed, so a reader never sees half an image.
  std::string temp = options_.imagePath + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(image_.data(), 1, image_.size(), file) == image_.size();
  ok = (std::fflush(file) == 0) && ok;
  ok = (fsync(fileno(file)) == 0) && ok;
  ok = (std::fclose(file) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), options_.imagePath.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// pending_, crcMode_ and naksLeft_ are left as they are, so queued answers still go out after a
// restart.
void Bootloader::Restart() {
  phase_ = Phase::WaitingForCode;
  buffer_.clear();
  packetStarted_ = TimePoint{};
  expectedBlock_ = 1;
  blocksReceived_ = 0;
  image_.clear();
  fileType_ = 0;
}

// Earliest of three deadlines: the first queued send, power-on while Off, and the give-up time of
// a partial packet; empty when none applies.
std::optional<TimePoint> Bootloader::NextTimer() const {
  std::optional<TimePoint> next;
  if (!pending_.empty()) next = pending_.front().at;
  if (phase_ == Phase::Off && (!next || powerOnAt_ < *next)) next = powerOnAt_;
  if (packetStarted_ != TimePoint{}) {
    TimePoint giveUp = packetStarted_ + kPacketTimeoutMs;
    if (!next || giveUp < *next) next = giveUp;
  }
  return next;
}

void Bootloader::OnTimer(TimePoint now) {
  if (phase_ == Phase::Off && now >= powerOnAt_) {
    phase_ = Phase::WaitingForCode;
    log_.Event("boot loader ready");
  }
  while (!pending_.empty() && pending_.front().at <= now) {
    std::string bytes = std::move(pending_.front().bytes);
    pending_.pop_front();
    // Single answer bytes were already logged as events by Answer; only multi-byte programming
    // lines are logged as sent.
    if (bytes.size() > 1) log_.Sent(bytes);
    line_.Send(bytes);
  }
  // Programming ends only once the queue is empty, that is after the last report line has been
  // sent.
  if (phase_ == Phase::Programming && pending_.empty()) {
    log_.Event("programming done");
    Restart();
  }
  // A packet still incomplete after kPacketTimeoutMs is dropped with the rest of the buffer and
  // answered NAK so the sender resends it.
  if (packetStarted_ != TimePoint{} && now - packetStarted_ >= kPacketTimeoutMs) {
    packetStarted_ = TimePoint{};
    buffer_.clear();
    Answer(kNak, now, "NAK (packet incomplete)");
  }
}

}  // namespace zep::sim
