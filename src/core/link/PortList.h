#pragma once
// The serial ports of this machine, by device path.
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// Every tty under /sys/class/tty bound to a device driver (ttyS only with a real UART), plus the
// colon-separated paths of ZEPTOOLS_EXTRA_PORTS; sorted by name with numbers in numeric order.
std::vector<std::string> EnumerateSerialPorts(bool descending = false);

// The same from other roots, for tests: `sysClassTty` stands for /sys/class/tty, `devDir` for /dev.
std::vector<std::string> EnumerateSerialPortsIn(const std::string& sysClassTty, const std::string& devDir,
                                                std::string_view extraPorts, bool descending);

// "ttyUSB2" < "ttyUSB10": runs of digits compare by value.
bool PortNameLess(std::string_view a, std::string_view b);

// The message for a port that could not be opened: with EACCES/EPERM it tells how to get access
// (the group owning the port, usually dialout); when another program holds the port it says so
// (with its process number when the lock table tells it); otherwise "Unable to open COM port.".
std::string OpenFailureMessage(const std::string& path, int error);

}  // namespace zep
