#pragma once
// Opening the ports the boot loader may answer on. The loader always talks at 115200 baud.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/CommParameters.h"

namespace zep {

class SerialPort;

using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;
// Ports on the real devices (termios).
std::unique_ptr<SerialPort> MakeSystemSerialPort();

// Automatic search opens the stored port and every listed port at once, each in its own object
// (the first answer decides); manual opens the stored port only. Returns "" with `ports` filled,
// or the message to show ("Unable to find any valid COM port." / "Unable to open COM port.").
std::string OpenLoaderPorts(const CommParameters& params, const std::vector<std::string>& listedPorts,
                            const SerialPortFactory& makePort, std::vector<std::unique_ptr<SerialPort>>& ports);
// The same with this machine's port list, highest first.
std::string OpenLoaderPorts(const CommParameters& params, std::vector<std::unique_ptr<SerialPort>>& ports);

}  // namespace zep
