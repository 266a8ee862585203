/*
 * Queues escaped, prefixed log lines in memory and writes them to a file on a background thread.
 * Write appends to pending_ under the mutex and wakes the writer; WriterLoop swaps the buffer out,
 * writes and flushes it without the lock, then signals written_ so Sync can return. Nothing is
 * logged until Open succeeds.
 */
#include "CommandLog.h"

namespace zep::sim {

// stop_ is set under the lock so the writer cannot miss it; the writer drains remaining lines
// before exiting, and the file is closed only after join.
CommandLog::~CommandLog() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
  }
  if (file_) std::fclose(file_);
}

bool CommandLog::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) return false;
  writer_ = std::thread([this] { WriterLoop(); });
  return true;
}

void CommandLog::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
    std::string lines;
    lines.swap(pending_);
    const bool stop = stop_;
    // Keeps Sync waiting while a swapped-out batch is still being written, even though pending_ is
    // already empty.
    writing_ = true;
    lock.unlock();
    if (!lines.empty()) {
      std::fwrite(lines.data(), 1, lines.size(), file_);
      // Tests read the log while the simulator runs.
      std::fflush(file_);
    }
    lock.lock();
    writing_ = false;
    written_.notify_all();
    // Lines added during the final write get one more pass before the thread exits.
    if (stop && pending_.empty()) return;
  }
}

void CommandLog::Sync() {
  if (!writer_.joinable()) return;
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

std::string CommandLog::Escape(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Example: 'A', CR, 0x01 become A\r\x01.
    auto b = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void CommandLog::Write(std::string_view prefix, std::string_view text) {
  if (!file_) return;
  // Large dataset records would make the log unreadable; their start is enough to identify them.
  constexpr std::size_t kMaxLoggedBytes = 65536;
  std::string line(prefix);
  // Longer text keeps its first 65536 bytes, counted before escaping, plus the total size.
  if (text.size() > kMaxLoggedBytes) {
    line += Escape(text.substr(0, kMaxLoggedBytes));
    line += "... (" + std::to_string(text.size()) + " bytes)";
  } else {
    line += Escape(text);
  }
  line += '\n';
  {
    std::lock_guard lock(mutex_);
    pending_ += line;
  }
  wake_.notify_one();
}

}  // namespace zep::sim
