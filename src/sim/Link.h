#pragma once
// The device's side of the serial line: queued output, delivered no faster than the line allows
// (baud pacing, slow bytes) and cut off when a dropped-link fault says so.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Clock.h"
#include "model/Line.h"

namespace zep::sim {

class Pty;
class CommandLog;

struct LinkOptions {
  bool baudPacing = false;       // deliver no faster than the current baud rate (10 bits a byte)
  int lineBaud = 0;              // paced at this rate instead, whatever rate the device runs at
  int slowByteGapMs = 0;         // at least this gap between two output bytes
  std::int64_t dropAfterBytes = -1;    // after this many output bytes the device goes dead
  bool dropHangsUp = false;      // ... and the pseudo-terminal is closed (the port vanishes)
};

class Link : public Line {
 public:
  Link(Pty& pty, CommandLog& log, LinkOptions options);

  void Send(std::string_view bytes) override;
  // Drops whatever is still queued (a device that restarts its output).
  void DiscardOutput();
  bool HasOutput() const { return sent_ < queue_.size(); }

  void SetBaud(int baud) override { baud_ = baud; }
  int baud() const override { return baud_; }
  int ClientBaud() const override;

  // Writes what the pacing allows now. Returns when it would block or must wait.
  void Flush(TimePoint now);
  // When output waits for pacing: the moment the next byte may go.
  std::optional<TimePoint> NextWriteTime(TimePoint now) const;
  // True when the pseudo-terminal could not take more (wait for POLLOUT).
  bool blocked() const { return blocked_; }

  // Input pacing: the line is read no faster than it carries bytes, so what the client wrote waits
  // in the terminal's queue (where the client can still discard it) until its time, as in a UART.
  // How many bytes may be read now; 0 means wait for NextReadTime. Without pacing: no limit.
  std::size_t InputAllowed(TimePoint now);
  // After a read of `got` bytes out of `wanted`: fewer than wanted means the queue ran empty.
  void InputTaken(std::size_t got, std::size_t wanted);
  // While paced input is coming in: the moment to read the next batch, given how many bytes wait
  // (the last of a burst is read the moment it has come down the line). nullopt: read when input
  // comes.
  std::optional<TimePoint> NextReadTime(std::size_t waiting) const;

  bool dead() const { return dead_; }
  // A dead link ignores input; with the hang-up fault the pseudo-terminal closes now.
  void OnInputWhileDead();
  std::int64_t bytesSent() const { return totalSent_; }

 private:
  std::size_t AllowedNow(TimePoint now) const;
  int PacedBaud() const { return options_.lineBaud > 0 ? options_.lineBaud : baud_; }
  void Die();

  Pty& pty_;
  CommandLog& log_;
  LinkOptions options_;
  std::string queue_;
  std::size_t sent_ = 0;
  int baud_ = 115200;
  bool blocked_ = false;
  bool dead_ = false;
  std::int64_t totalSent_ = 0;
  // Pacing: the time at which the line is free again.
  TimePoint lineFreeAt_{};
  // Line time used by the input read so far; unset while the line is idle.
  std::optional<TimePoint> inputClock_;
};

}  // namespace zep::sim
