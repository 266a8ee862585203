/*
 * Runs the simulator's single-threaded loop. Each turn flushes whatever output the link's pacing
 * allows. It then takes the nearest of three wake-up times: the link's next write, the device's
 * timer and the link's next input batch. With that deadline it ppolls standard input and the
 * terminal's master. Readable input goes through ReadInput, which reads no more than the line has
 * carried and hands it to the device. The loop ends on the stop flag, on a ppoll failure other
 * than EINTR, or when standard input reaches its end.
 */
#include "Server.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "Link.h"
#include "Pty.h"
#include "model/Clock.h"
#include "model/Device.h"

namespace zep::sim {

namespace {
// Without a client the master can report a hang-up continuously; this keeps the loop from spinning.
constexpr int kIdlePollMs = 50;
constexpr int kMaxPollMs = 1000;

// Paced lines need wake-ups finer than a millisecond.
timespec TimeUntil(std::optional<TimePoint> when, TimePoint now) {
  // Capped at kMaxPollMs so the stop flag is checked at least once a second. A deadline 2.5 ms
  // ahead gives tv_sec 0, tv_nsec 2500000.
  auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(Milliseconds(kMaxPollMs));
  if (when) wait = std::min(wait, std::chrono::duration_cast<std::chrono::nanoseconds>(*when - now));
  // A deadline already passed becomes zero, so ppoll returns at once instead of failing on a
  // negative time.
  if (wait.count() < 0) wait = std::chrono::nanoseconds(0);
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(wait.count() / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(wait.count() % 1'000'000'000);
  return ts;
}
}  // namespace

void Server::ReadInput(TimePoint now) {
  char buffer[65536];
  // Without pacing InputAllowed returns the largest size_t, so this is then simply the buffer's
  // 65536.
  const std::size_t wanted = std::min(sizeof buffer, link_.InputAllowed(now));
  if (wanted == 0) return;
  ssize_t n = read(pty_.masterFd(), buffer, wanted);
  // On a dead link the bytes read are thrown away; they only trigger the hang-up fault.
  if (n > 0 && link_.dead()) {
    link_.OnInputWhileDead();
  } else if (n > 0) {
    link_.InputTaken(static_cast<std::size_t>(n), wanted);
    device_.OnBytes(std::string_view(buffer, static_cast<std::size_t>(n)), now);
  } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
    // A hard read error, such as EIO with no client attached, sleeps so the loop does not spin.
    usleep(kIdlePollMs * 1000);
  } else {
    // Nothing was read, so got is below wanted and the link resets its input clock.
    link_.InputTaken(0, wanted);
  }
}

void Server::Run(const std::atomic<bool>& stop, bool watchStdin) {
  char buffer[256];
  while (!stop.load()) {
    TimePoint now = Clock::now();
    if (pty_.isOpen() && link_.HasOutput() && !link_.blocked()) link_.Flush(now);
    now = Clock::now();

    std::optional<TimePoint> wake = link_.NextWriteTime(now);
    if (auto t = device_.NextTimer(); t && (!wake || *t < *wake)) wake = t;
    // A paced line holds input back until its next batch is due.
    int waiting = 0;
    // If FIONREAD fails, this counts as no bytes waiting.
    if (pty_.isOpen() && ::ioctl(pty_.masterFd(), FIONREAD, &waiting) != 0) waiting = 0;
    const std::optional<TimePoint> readAt = link_.NextReadTime(static_cast<std::size_t>(waiting));
    // The batch is not yet due: POLLIN is left out below so the bytes stay queued in the terminal.
    const bool holdInput = readAt && *readAt > now;
    if (readAt && (!wake || *readAt < *wake)) wake = readAt;
    timespec timeout = TimeUntil(wake, now);

    pollfd fds[2];
    nfds_t count = 0;
    int stdinIndex = -1, ptyIndex = -1;
    if (watchStdin) {
      stdinIndex = static_cast<int>(count);
      fds[count++] = pollfd{STDIN_FILENO, POLLIN, 0};
    }
    if (pty_.isOpen()) {
      ptyIndex = static_cast<int>(count);
      short events = holdInput ? 0 : POLLIN;
      // POLLOUT is asked for only after a write hit a full terminal, since a writable master would
      // wake the loop constantly.
      if (link_.blocked()) events |= POLLOUT;
      fds[count++] = pollfd{pty_.masterFd(), events, 0};
    }
    int ready = ppoll(fds, count, &timeout, nullptr);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    now = Clock::now();
    if (stdinIndex >= 0 && fds[stdinIndex].revents != 0) {
      ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;  // the parent is gone: so are we
    }
    if (ptyIndex >= 0 && pty_.isOpen()) {
      short revents = fds[ptyIndex].revents;
      if (revents & POLLOUT) link_.Flush(now);
      if (revents & POLLIN) {
        ReadInput(now);
      } else if (revents & (POLLHUP | POLLERR)) {
        usleep(kIdlePollMs * 1000);
      } else if (readAt && *readAt <= now) {
        ReadInput(now);  // the batch is due and input may be waiting
      }
    }
    // Timers are checked after I/O on a fresh clock, so a timer that fell due during the poll runs
    // in this turn.
    if (auto t = device_.NextTimer(); t && *t <= Clock::now()) device_.OnTimer(Clock::now());
  }
}

}  // namespace zep::sim
