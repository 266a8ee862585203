#pragma once
// The values of the "Communication Parameters" section, read before every connection attempt.
#include <string>

namespace zep {

struct CommParameters {
  bool automaticSearch = true;
  int port = 1;             // 1..256, the number kept for compatibility
  std::string portName;     // the device path ("Port Name"); empty: derived from `port`
  bool highBaudRate = false;  // 230400 instead of 115200 baud
  bool alwaysShowDialog = true;
  int timeout = 5000;        // ms, per byte read and for writes
  int waitAfterWrite = 5;    // ms after every command written
  int repeatCount = 1;       // repetitions of a failed command
};

// Reads the seven values (and "Port Name") with their defaults and corrections.
void LoadCommParameters(CommParameters& params);
void SaveCommParameters(const CommParameters& params);

}  // namespace zep
