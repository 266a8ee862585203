#pragma once
// Every command received and every reply sent, one line each, so that tests can check what a client
// sent. Lines: "> " command bytes, "< " reply bytes, "! " events (baud switch, faults, boot loader).
// Carriage returns and other control bytes are written as \r, \n or \xHH. Lines are written by a
// thread of their own, so a slow disk never holds up reading the line; the link waits for them only
// before it sends a reply.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zep::sim {

class CommandLog {
 public:
  CommandLog() = default;
  ~CommandLog();
  CommandLog(const CommandLog&) = delete;
  CommandLog& operator=(const CommandLog&) = delete;

  bool Open(const std::string& path);
  void Received(std::string_view command) { Write("> ", command); }
  void Sent(std::string_view reply) { Write("< ", reply); }
  void Event(std::string_view text) { Write("! ", text); }

  // Waits until every line logged so far is in the file.
  void Sync();

  static std::string Escape(std::string_view bytes);

 private:
  void Write(std::string_view prefix, std::string_view text);
  void WriterLoop();

  std::FILE* file_ = nullptr;
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;  // the writer has caught up
  std::string pending_;  // lines not yet written
  bool stop_ = false;
  bool writing_ = false;
};

}  // namespace zep::sim
