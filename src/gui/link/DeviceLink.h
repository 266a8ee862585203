#pragma once
// The GUI side of the device link: starts and stops the core's command link, shows the session's
// state in the status bar and hands the session's hints to the documents.
#include <memory>

namespace zep::gui {

class CZEPTOOLSApp;

class DeviceLink {
 public:
  explicit DeviceLink(CZEPTOOLSApp& app);
  ~DeviceLink();
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  bool Start();
  void Stop();
  void OnApplicationTimer();
  void Disconnect();

  bool IsDisconnected() const;
  bool IsConnecting() const;
  bool OperationRunning() const;
  // Device actions are ignored while a connection is being made or an operation runs.
  bool CanStartAction() const { return !IsConnecting() && !OperationRunning(); }

  void StartDiagnostics();

 private:
  struct Impl;
  CZEPTOOLSApp& app_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zep::gui
