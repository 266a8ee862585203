#pragma once
// The GUI side of the device link: runs the core's connection session on the Qt event loop, shows
// its state in the status bar, hands its hints to the documents, and carries the Device menu.
#include <functional>
#include <memory>

#include "gui/app/AppLink.h"

namespace zep::gui {

class CZEPTOOLSApp;

class DeviceLink : public AppLink {
 public:
  explicit DeviceLink(CZEPTOOLSApp& app);
  ~DeviceLink() override;
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  bool Start() override;
  void Stop() override;
  void Disconnect() override;
  bool IsDisconnected() const override;
  bool CanStartAction() const override;
  Session& session() override;

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zep::gui
