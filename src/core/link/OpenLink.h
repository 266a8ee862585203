#pragma once
// Opening the link to the device: the baud-rate switch, the manual port and the automatic search.
#include <functional>
#include <string>
#include <vector>

#include "app/Prompts.h"
#include "link/CommParameters.h"
#include "link/SerialPort.h"

namespace zep {

constexpr int kSearchTimeoutMs = 500;
constexpr int kSearchPasses = 2;

// Opens the port and brings the device to the requested rate: kOpenOk (the port stays open),
// kOpenFailed, or kOpenHighBaudRefused (230400 asked for but refused; the port is closed).
int OpenWithBaudSwitch(SerialPort& port, const CommParameters& params);

struct OpenLinkEnvironment {
  Prompts* prompts = nullptr;
  std::function<void()> searching;                        // the search starts ("Searching...")
  std::function<std::vector<std::string>()> enumeratePorts;  // ascending; EnumerateSerialPorts if empty
  std::function<void(const CommParameters&)> save;         // the found port; SaveCommParameters if empty
};

// The manual port, or the automatic search (two passes, the stored port first) which keeps the
// found port in `params` and saves it. On failure the message is shown and false returned; on
// success the port is open.
bool OpenLink(SerialPort& port, CommParameters& params, const OpenLinkEnvironment& env);

}  // namespace zep
