#pragma once
// The running device action (a read-out, a configuration transfer, the diagnostics): it receives
// the successful results of its counted commands on the front-end thread and ends the connection
// when it is done. Failed results never reach it; the link handles them centrally.
#include <memory>
#include <string>

#include "link/CommandRequest.h"

namespace zep {

class CommandLink;

class DeviceOperation : public std::enable_shared_from_this<DeviceOperation> {
 public:
  virtual ~DeviceOperation() = default;

  // Makes `handler` the running operation with `countedCommands` commands for the progress bar.
  static void Start(CommandLink& link, std::shared_ptr<DeviceOperation> handler, int countedCommands);

  // Ends the operation if it is still the running one (OnFinished, then the disconnect).
  void End();
  bool IsRunning() const;

  // A successful result (result 0) of one of this operation's commands.
  virtual void OnReply(const CommandRequest& command, int result) = 0;
  // Called once when the operation ends, also after a failure or a stop.
  virtual void OnFinished() {}

 protected:
  // Queues a counted command of this operation.
  void Enqueue(std::string name, std::string parameter = {}, bool checkError = true, int shownFields = 1);
  CommandLink* link() const { return link_; }

 private:
  friend class CommandLink;
  CommandLink* link_ = nullptr;
};

}  // namespace zep
