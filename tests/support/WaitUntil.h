#pragma once
// Waiting for another thread or process to get somewhere: the condition itself is polled until it
// holds or the time is up, instead of a sleep that guesses how long it takes.
#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace zep::test {

// Polls `done` every `slice` until it holds; false when `limit` passed first.
template <class Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds limit = std::chrono::seconds(10),
               std::chrono::milliseconds slice = std::chrono::milliseconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(slice);
  }
  return true;
}

// True when a wire trace (link/WireTrace.h) shows bytes read after the program wrote a command
// containing `command` (any command when empty): the program is then inside its reply.
inline bool ReadingReplyTo(const std::string& trace, std::string_view command = {}) {
  for (std::size_t at = trace.find(" > "); at != std::string::npos; at = trace.find(" > ", at + 3)) {
    const std::size_t end = std::min(trace.find('\n', at), trace.size());
    if (std::string_view(trace).substr(at, end - at).find(command) != std::string_view::npos)
      return trace.find(" < ", end) != std::string::npos;
  }
  return false;
}

}  // namespace zep::test
