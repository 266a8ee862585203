#pragma once
// The GUI side of the device link: runs the core's connection session on the Qt event loop, shows
// its state in the status bar, hands its hints to the documents, and carries the Device menu.
#include <memory>

#include "gui/app/CommandTarget.h"

namespace zep {
class Session;
}

namespace zep::gui {

class CZEPTOOLSApp;

class DeviceLink : public CommandTarget {
 public:
  explicit DeviceLink(CZEPTOOLSApp& app);
  ~DeviceLink() override;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // Starts the command worker and the one-second application timer.
  bool Start();
  void Stop();
  void Disconnect();

  bool IsDisconnected() const;
  // Device actions are ignored while a connection is being made or an operation runs.
  bool CanStartAction() const;
  Session& session();

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zep::gui
