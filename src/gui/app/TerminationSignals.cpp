/*
 * Catches SIGINT, SIGTERM and SIGHUP with a self-pipe. The handler writes the signal number as one
 * byte, the socket notifier wakes the event loop, and OnReadable hands each byte read to the
 * callback. Only one instance can install this at a time; later ones leave installed() false.
 */
#include "gui/app/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace zep::gui {

namespace {

constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
int gPipe[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> gPrevious{};

// Only async-signal-safe calls here: the signal number goes down the pipe.
extern "C" void OnTerminationSignal(int signal) {
  // errno is kept so that the interrupted code never sees a value changed by write.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  (void)!::write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
  // The pipe is non-blocking, so the handler's write cannot stall and the read loop stops once the
  // pipe is empty.
  if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::OnReadable);
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  // The old handlers come back before the pipe closes, so no handler can write to a closed
  // descriptor.
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  delete notifier_;
  notifier_ = nullptr;
  ::close(gPipe[0]);
  ::close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}

void TerminationSignals::OnReadable() {
  unsigned char byte = 0;
  while (::read(gPipe[0], &byte, 1) == 1)
    if (onSignal_) onSignal_(byte);
}

}  // namespace zep::gui
