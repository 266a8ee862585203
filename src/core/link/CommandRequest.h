#pragma once
// One device command: what to send, who gets the result, and the reply of a query.
#include <memory>
#include <string>

namespace zep {

class DeviceOperation;

struct CommandRequest {
  // Who receives the result; none: the connection session.
  std::shared_ptr<DeviceOperation> operation;
  std::string name;        // keyword, e.g. "DEV_INFO?", "MODE", ";REMOTE"
  std::string parameter;   // sent after one blank; may be empty
  bool checkError = true;  // ask "ERROR?" after a setting (or a failed query read)
  // false: part of the running operation (shown, counted, queued ahead of background commands).
  bool background = false;
  int shownFields = 1;     // comma-separated parameter fields shown in the status text
  std::string reply;       // the reply of a query

  // A command of the session (keep-alive, connect sequence, disconnect).
  static CommandRequest Session(std::string name, std::string parameter = {}, bool checkError = true) {
    CommandRequest c;
    c.name = std::move(name);
    c.parameter = std::move(parameter);
    c.checkError = checkError;
    c.background = true;
    return c;
  }
};

}  // namespace zep
