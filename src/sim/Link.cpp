#include "Link.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Pty.h"
#include "model/CommandLog.h"

namespace zep::sim {

namespace {
constexpr std::size_t kMaxWriteChunk = 4096;
// Sent bytes are dropped from the front of the queue once there are this many of them.
constexpr std::size_t kCompactAfterBytes = 1 << 16;
// How much idle line time a late wake-up may make up for, so that pacing runs at the line's rate
// without ever sending a longer burst than this.
constexpr Milliseconds kPacingSlackMs{20};
constexpr Milliseconds kPacingBatchMs{1};
// Input is read only while the client's bytes are known to wait (an emptied queue resets the
// clock), so a busy machine that wakes us late may catch up on more line time than output may.
constexpr Milliseconds kInputSlackMs{200};

Clock::duration ByteTime(int baud) {
  // Ten bits per byte on the wire (start, eight data, stop).
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / baud));
}
}  // namespace

Link::Link(Pty& pty, CommandLog& log, LinkOptions options) : pty_(pty), log_(log), options_(options) {}

void Link::Send(std::string_view bytes) {
  if (dead_) return;
  if (sent_ == queue_.size()) {
    queue_.clear();
    sent_ = 0;
    // An idle line earns no credit: a new reply starts at the line's pace.
    lineFreeAt_ = std::max(lineFreeAt_, Clock::now());
  } else if (sent_ >= kCompactAfterBytes) {
    queue_.erase(0, sent_);
    sent_ = 0;
  }
  queue_.append(bytes);
}

int Link::ClientBaud() const { return pty_.ClientBaud(); }

void Link::DiscardOutput() {
  queue_.clear();
  sent_ = 0;
}

std::size_t Link::AllowedNow(TimePoint now) const {
  std::size_t pending = queue_.size() - sent_;
  if (options_.slowByteGapMs > 0) return now >= lineFreeAt_ ? std::min<std::size_t>(pending, 1) : 0;
  if (options_.baudPacing) {
    // Everything the line could have carried since it was last free, and at least one byte.
    TimePoint base = std::max(lineFreeAt_, now - kPacingSlackMs);
    if (base > now) return 0;
    auto fits = static_cast<std::size_t>((now - base) / ByteTime(PacedBaud()));
    return std::min(pending, std::max<std::size_t>(fits, 1));
  }
  return pending;
}

std::optional<TimePoint> Link::NextWriteTime(TimePoint now) const {
  if (!HasOutput() || dead_ || blocked_) return std::nullopt;
  if (options_.slowByteGapMs > 0) return std::max(now, lineFreeAt_);
  // Paced output goes in batches of about a millisecond of line time, not byte by byte.
  if (options_.baudPacing) return std::max(now, lineFreeAt_ + kPacingBatchMs);
  return now;
}

void Link::Flush(TimePoint now) {
  blocked_ = false;
  while (HasOutput() && !dead_) {
    std::size_t n = std::min(AllowedNow(now), kMaxWriteChunk);
    if (options_.dropAfterBytes >= 0) {
      n = static_cast<std::size_t>(
          std::min<std::int64_t>(static_cast<std::int64_t>(n), options_.dropAfterBytes - totalSent_));
      if (n == 0) {
        Die();
        return;
      }
    }
    if (n == 0) return;
    // A client that has the reply finds everything logged before it in the log.
    log_.Sync();
    ssize_t written = write(pty_.masterFd(), queue_.data() + sent_, n);
    if (written < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) blocked_ = true;
      // EIO and the like: nobody listens; keep the bytes for the next client read attempt.
      return;
    }
    sent_ += static_cast<std::size_t>(written);
    totalSent_ += written;
    if (options_.slowByteGapMs > 0) {
      lineFreeAt_ = now + Milliseconds(options_.slowByteGapMs);
    } else if (options_.baudPacing) {
      lineFreeAt_ = std::max(lineFreeAt_, now - kPacingSlackMs) + ByteTime(PacedBaud()) * static_cast<Clock::rep>(written);
    }
    if (options_.dropAfterBytes >= 0 && totalSent_ >= options_.dropAfterBytes) {
      Die();
      return;
    }
    if (static_cast<std::size_t>(written) < n) {
      blocked_ = true;
      return;
    }
  }
}

std::size_t Link::InputAllowed(TimePoint now) {
  if (!options_.baudPacing) return static_cast<std::size_t>(-1);
  if (!inputClock_) {
    // The first byte is on its way now; it has come down the line one byte time later.
    inputClock_ = now;
    return 0;
  }
  const TimePoint base = std::max(*inputClock_, now - kInputSlackMs);
  if (base > now) return 0;
  return static_cast<std::size_t>((now - base) / ByteTime(PacedBaud()));
}

void Link::InputTaken(std::size_t got, std::size_t wanted) {
  if (!options_.baudPacing || !inputClock_) return;
  if (got < wanted) {
    inputClock_.reset();  // nothing more was waiting: an idle line earns no credit
    return;
  }
  const TimePoint base = std::max(*inputClock_, Clock::now() - kInputSlackMs);
  inputClock_ = base + ByteTime(PacedBaud()) * static_cast<Clock::rep>(got);
}

std::optional<TimePoint> Link::NextReadTime(std::size_t waiting) const {
  if (!inputClock_) return std::nullopt;
  if (waiting == 0) return *inputClock_ + kPacingBatchMs;  // then the line turns out idle
  const auto batchBytes = static_cast<std::size_t>(std::max<Clock::rep>(1, kPacingBatchMs / ByteTime(PacedBaud())));
  return *inputClock_ + ByteTime(PacedBaud()) * static_cast<Clock::rep>(std::min(waiting, batchBytes));
}

void Link::Die() {
  dead_ = true;
  DiscardOutput();
  log_.Event("link dropped");
}

void Link::OnInputWhileDead() {
  // The hang-up comes with the client's next bytes, so it still reads what was sent before.
  if (options_.dropHangsUp && pty_.isOpen()) {
    log_.Event("hang-up");
    pty_.Close();
  }
}

}  // namespace zep::sim
