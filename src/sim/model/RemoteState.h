#pragma once
// The instrument's own state as the remote-control interface sees it.
#include <string>

#include "Firmware.h"
#include "Scenario.h"

namespace zep::sim {

struct RemoteState {
  Identity identity;
  FirmwareVersion firmware;
  std::string mode = "SPECTRUM";
  bool remote = false;
  bool measuring = true;
  bool highBaud = false;
  // What "ERROR?" reports: the result of the last command, read once.
  int lastError = 0;
  int commandsSeen = 0;
};

// Measurement modes the instrument knows.
bool IsKnownMode(const std::string& mode);

}  // namespace zep::sim
