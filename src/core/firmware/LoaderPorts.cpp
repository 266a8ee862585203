/*
 * Opens serial ports for the boot loader with the high baud rate turned off: either the stored
 * port alone, or the stored port followed by every listed port not already among the candidates.
 */
#include "firmware/LoaderPorts.h"

#include <algorithm>

#include "app/Strings.h"
#include "firmware/FirmwareStrings.h"
#include "link/LinkStrings.h"
#include "link/PortList.h"
#include "link/PosixSerialPort.h"
#include "link/SerialPort.h"

namespace zep {

std::unique_ptr<SerialPort> MakeSystemSerialPort() { return std::make_unique<PosixSerialPort>(); }

std::string OpenLoaderPorts(const CommParameters& params, const std::vector<std::string>& listedPorts,
                            const SerialPortFactory& makePort, std::vector<std::unique_ptr<SerialPort>>& ports) {
  ports.clear();
  CommParameters loader = params;
  loader.highBaudRate = false;
  const std::string stored = PortPath(params);

  if (!loader.automaticSearch) {
    loader.portName = stored;
    auto port = makePort();
    // In manual mode a failed open ends the search with the port's own error text.
    if (port->Open(loader) != kOpenOk) return OpenFailureMessage(stored, port->lastOpenError());
    ports.push_back(std::move(port));
    return {};
  }

  // The stored port comes first, so the loader wait asks it first; copies of it in the list are
  // dropped.
  std::vector<std::string> candidates{stored};
  for (const auto& path : listedPorts)
    if (std::find(candidates.begin(), candidates.end(), path) == candidates.end()) candidates.push_back(path);
  for (const auto& path : candidates) {
    loader.portName = path;
    auto port = makePort();
    // Ports that fail to open are skipped silently; a message is returned only when none opened.
    if (port->Open(loader) == kOpenOk) ports.push_back(std::move(port));
  }
  return ports.empty() ? LoadString(str::kNoPortFound) : std::string();
}

std::string OpenLoaderPorts(const CommParameters& params, std::vector<std::unique_ptr<SerialPort>>& ports) {
  return OpenLoaderPorts(params, EnumerateSerialPorts(true), MakeSystemSerialPort, ports);
}

}  // namespace zep
