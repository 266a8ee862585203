#pragma once
// The connection session: connect (open the link, then the connect sequence on the application
// timer), keep-alive while connected, the pending device action, disconnect, and the central
// handling of command results. The GUI and the CLI drive the same object and watch it through
// SessionObserver.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "app/UpdateHint.h"
#include "link/CommParameters.h"
#include "link/CommandLink.h"
#include "link/DeviceInfo.h"
#include "link/SerialPort.h"

namespace zep {

enum class ConnectionState { Searching = 0, Connecting = 1, Connected = 2, Disconnected = 3 };

// Pending actions: what runs when the connect sequence completes.
namespace action {
constexpr int kNone = 0;
constexpr int kReadout = 1;
constexpr int kConfigFromDevice = 3;
constexpr int kConfigToDevice = 4;
constexpr int kDiagnostics = 5;
constexpr int kConfigBackup = 6;  // the meter's configuration read for a send's backup or a comparison
constexpr int kIdentify = 100;  // connect and identify only (the CLI's "info")
}  // namespace action

constexpr int kApplicationTimerMs = 1000;
constexpr int kConnectCountdownTicks = 20;

// Status-bar style notifications; all on the front-end thread.
class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  virtual void ShowConnectionState(ConnectionState) {}
  virtual void ShowStatusMessage(const std::string&) {}  // a counted command starts
  virtual void ShowIdleMessage() {}
  virtual void SetProgress(int) {}                       // 0..100
  virtual void SetFailedCommand(bool, const std::string&) {}
  virtual void BroadcastUpdate(UpdateHint) {}
  virtual void SetBusy(bool) {}                          // wait cursor around connect/disconnect
};

struct SessionHooks {
  std::function<void(CommParameters&)> loadParameters;          // LoadCommParameters when empty
  std::function<void(const CommParameters&)> saveParameters;    // SaveCommParameters when empty
  std::function<void(CommParameters&)> adjustParameters;        // after every load (CLI --port)
  std::function<bool(CommParameters&)> settingsDialog;          // the settings dialog; empty: cancel
  std::function<std::vector<std::string>()> enumeratePorts;     // EnumerateSerialPorts when empty
};

class Session {
 public:
  Session(SerialPort& port, Dispatcher& dispatcher, Prompts& prompts);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  SessionHooks& hooks() { return hooks_; }
  void AddObserver(SessionObserver* observer);
  void RemoveObserver(SessionObserver* observer);
  // The owner of a pending action: called on the front-end thread when the connect sequence
  // completes with that action pending.
  void RegisterAction(int pendingAction, std::function<void()> start);

  // Starts the command worker and the application timer; false when the worker cannot start.
  bool Start();
  // Disconnects, stops the timer and the worker.
  void Stop();

  // A device action: ignored (false) while connecting or while an operation runs; otherwise sets
  // the pending action, connects and broadcasts ConnectRequested. False when the link cannot be opened.
  bool RequestAction(int pendingAction);
  bool Connect();
  void Disconnect();
  // Esc / Stop Transmission.
  void StopTransmission() { Disconnect(); }
  void OnApplicationTimer();

  ConnectionState state() const { return state_; }
  bool CanStartDeviceAction() const;
  bool IsIdleAndConnected() const;
  bool IsOperationRunning() const { return link_.IsOperationRunning(); }
  int pendingAction() const { return pendingAction_; }
  const DeviceInfo& deviceInfo() const { return deviceInfo_; }
  const CommParameters& parameters() const { return params_; }
  CommandLink& link() { return link_; }
  SerialPort& port() { return port_; }
  Prompts& prompts() { return prompts_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  // True while an error message of the link is open (no second one is stacked on it).
  bool IsShowingErrorMessage() const { return showingError_; }

 private:
  void Notify(const std::function<void(SessionObserver&)>& call);
  void SetState(ConnectionState state);
  void LoadParameters();
  void Enqueue(const char* name, std::string parameter = {});
  void OnResult(const CommandRequest& command, int result);
  void OnSessionResult(const CommandRequest& command, int result);
  void CompleteConnect();
  void ShowLinkError(const CommandRequest& command, const std::string& text);
  int Message(const std::string& text, unsigned type);

  SerialPort& port_;
  Dispatcher& dispatcher_;
  Prompts& prompts_;
  SessionHooks hooks_;
  std::vector<SessionObserver*> observers_;
  std::map<int, std::function<void()>> actions_;
  CommParameters params_;
  DeviceInfo deviceInfo_;
  ConnectionState state_ = ConnectionState::Disconnected;
  int pendingAction_ = action::kNone;
  bool sequenceInProgress_ = false;
  int connectCountdown_ = 0;
  bool showingError_ = false;
  bool started_ = false;
  CommandLink link_;  // last: stopped first, while the members above still exist
};

}  // namespace zep
