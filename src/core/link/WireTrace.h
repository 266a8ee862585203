#pragma once
// A support trace of the serial line: every byte the program writes to or reads from a port
// (remote interface and boot loader), with time, port and direction, one line per chunk:
//
//   2026-12-13 23:15:01.123456 /dev/ttyACM0 > ;REMOTE ON\r
//   2026-12-13 23:15:01.131002 /dev/ttyACM0 < 0\r
//
// ">" is written, "<" read, "*" an event (open, close). Bytes outside printable ASCII appear as
// \r, \n, \t, \\ or \xNN, so a trace stays one readable text file. Off unless started.
#include <cstddef>
#include <string>
#include <string_view>

namespace zep {

enum class TraceDirection { Written, Read, Event };

class WireTrace {
 public:
  // Starts tracing into `path` (created or truncated, readable by the user only). False when the
  // file cannot be created; tracing is then off.
  static bool Start(const std::string& path);
  // Ends tracing and closes the file.
  static void Stop();
  static bool Active();
  // The file of the running trace; empty when off.
  static std::string Path();
  // Where the desktop program writes a trace asked for in its settings dialog:
  // $XDG_CACHE_HOME/zeptools/wire-trace.log (default ~/.cache); the folder may not exist yet.
  static std::string DefaultPath();
  // One record; nothing when tracing is off. Safe from any thread.
  static void Record(TraceDirection direction, std::string_view port, const void* bytes, std::size_t count);
  static void Event(std::string_view port, std::string_view text);

  // The printable form of bytes used in the file.
  static std::string Escape(const void* bytes, std::size_t count);
};

}  // namespace zep
