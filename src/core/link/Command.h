#pragma once
// The exchange of one command with the device, on the calling thread.
#include <cstddef>
#include <string>
#include <string_view>

#include "link/CommandRequest.h"
#include "link/SerialPort.h"

namespace zep {

// A name is a query when its first "?" comes before any blank.
bool IsQuery(std::string_view name);
// The bytes sent: the trimmed upper-case name, a blank and the parameter when there is one, ";";
// in Windows-1252.
std::string CommandBytes(const CommandRequest& command);
// The status text of a counted command: the name and the first `shownFields` parameter fields.
std::string DisplayText(const CommandRequest& command);

// The longest valid reply of a query, by its name; a longer one is a broken line (another device,
// noise), not a reply.
std::size_t MaxReplyBytes(std::string_view name);
// The time the longest valid reply may take as a whole, on a line that still moves a byte every
// kSlowestByteMs: beyond that the reply is given up even while bytes keep coming.
constexpr int kSlowestByteMs = 100;
int MaxReplyMs(std::size_t maxBytes, int timeoutMs);

// One attempt: purge the input, write, read the reply of a query or ask "ERROR?" after a setting.
// 0, a device error code, -2, -3, or -4 for a setting written without an error check.
int Execute(SerialPort& port, CommandRequest& command);
// Writes "ERROR?;" and reads the code: 0, the device's code, -2/-3 (also for a reply that is not a
// non-negative number).
int QueryErrorStatus(SerialPort& port);
// Execute, repeated up to the port's repeatCount times after 406, -2 or -3; a "MODE" setting counts
// as done as soon as "MODE?" reports the requested mode.
int ExecuteWithRepeat(SerialPort& port, CommandRequest& command);

}  // namespace zep
