/*
 * Writes a timestamped text trace of serial traffic into one process-wide file. Start opens and
 * checks the file, publishes its descriptor under the mutex, and only then sets the active flag.
 * Record and Event test that flag without locking, build the whole line outside the lock, and
 * write it under the mutex, so lines from different threads never mix inside one line. Stop clears
 * the flag first and then closes the descriptor under the mutex, so a writer that already passed
 * the flag check finds fd -1 and writes nothing.
 */
#include "link/WireTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace zep {
namespace {

// The mutex guards fd and path; active is read without it, as a cheap check before any formatting
// work.
struct TraceFile {
  std::mutex mutex;
  int fd = -1;
  std::string path;
  std::atomic<bool> active{false};
};

// A function-local static, built on first use and shared by every WireTrace call.
TraceFile& Trace() {
  static TraceFile trace;
  return trace;
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Only the sub-second part is kept: a clock count ending in ...123456 microseconds gives 123456,
  // printed as ".123456".
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  std::tm local{};
  ::localtime_r(&seconds, &local);
  // Forty bytes hold the 19 characters of date and time, the seven of ".NNNNNN" and the
  // terminator.
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // Written at offset n, the length strftime reports without its terminator, so the fraction
  // directly follows the seconds.
  std::snprintf(text + n, sizeof text - n, ".%06lld", static_cast<long long>(micros));
  return text;
}

// Event and any value outside the enum both end up as '*'.
char Mark(TraceDirection direction) {
  switch (direction) {
    case TraceDirection::Written: return '>';
    case TraceDirection::Read: return '<';
    case TraceDirection::Event: break;
  }
  return '*';
}

// Loops over partial writes; on an error or a zero-byte write, the rest of the line is dropped
// silently.
void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;  // a trace must never disturb the device work
    done += static_cast<std::size_t>(n);
  }
}

// The timestamp is taken before the lock, so two threads racing here can write their lines in the
// opposite order to their times.
void Append(TraceDirection direction, std::string_view port, std::string_view body) {
  TraceFile& trace = Trace();
  std::string line = Timestamp();
  line += ' ';
  line += port;
  line += ' ';
  line += Mark(direction);
  line += ' ';
  line += body;
  line += '\n';
  std::lock_guard lock(trace.mutex);
  // Checked again under the lock, because Stop may have closed the file after the caller's Active
  // check.
  if (trace.fd >= 0) WriteAll(trace.fd, line);
}

}  // namespace

// Stop runs first, so a previous trace file is closed even when this open fails, and tracing then
// stays off.
bool WireTrace::Start(const std::string& path) {
  Stop();
  // A link at the path is not followed and a FIFO does not block the open; only a regular file is
  // emptied and written.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  // Checks run on the opened descriptor, not the path. Truncation comes after the regular-file
  // test, so a FIFO or device is never truncated. Clearing O_NONBLOCK makes later writes block
  // normally.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0 ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    // Set after close, so that every rejected kind of file reports the same errno to the caller.
    errno = EINVAL;
    return false;
  }
  TraceFile& trace = Trace();
  {
    std::lock_guard lock(trace.mutex);
    trace.fd = fd;
    trace.path = path;
  }
  // Set after fd and path are stored, so a Record that sees the flag finds the descriptor in
  // place.
  trace.active = true;
  return true;
}

void WireTrace::Stop() {
  TraceFile& trace = Trace();
  trace.active = false;
  std::lock_guard lock(trace.mutex);
  if (trace.fd >= 0) ::close(trace.fd);
  trace.fd = -1;
  trace.path.clear();
}

// A relaxed load is enough: the flag only skips work, and the mutex in Append orders the access to
// fd.
bool WireTrace::Active() { return Trace().active.load(std::memory_order_relaxed); }

std::string WireTrace::Path() {
  TraceFile& trace = Trace();
  std::lock_guard lock(trace.mutex);
  return trace.path;
}

// Uses a non-empty XDG_CACHE_HOME, else a non-empty HOME plus ".cache", else the system temp
// directory. No folder is created here.
std::string WireTrace::DefaultPath() {
  std::filesystem::path base;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".cache";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return (base / "zeptools" / "wire-trace.log").string();
}

void WireTrace::Record(TraceDirection direction, std::string_view port, const void* bytes, std::size_t count) {
  // An empty chunk produces no line at all.
  if (!Active() || count == 0) return;
  Append(direction, port, Escape(bytes, count));
}

void WireTrace::Event(std::string_view port, std::string_view text) {
  if (!Active()) return;
  Append(TraceDirection::Event, port, text);
}

// For example, the bytes 'A', CR, 0x01 become the text A\r\x01. The reserve is only a lower bound,
// because each escape adds two to three characters.
std::string WireTrace::Escape(const void* bytes, std::size_t count) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char c = p[i];
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        // Only 0x20 to 0x7E pass through unchanged; DEL and all high bytes become \xNN.
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
        } else {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0x0F];
        }
    }
  }
  return out;
}

}  // namespace zep
