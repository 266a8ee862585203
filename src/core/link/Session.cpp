/*
 * Connects the port, the command worker in CommandLink and the front end. Connect opens the port
 * and enters Connecting. Each application-timer tick then starts a command sequence: ";REMOTE ON"
 * while connecting, or a remote query as keep-alive once connected. Each reply in OnSessionResult
 * enqueues the next step until CompleteConnect runs the registered pending action.
 * sequenceInProgress_ lets only one sequence run at a time; replies, flushes and Disconnect clear
 * it. OnResult turns link or device failures into a disconnect with a message. Disconnect flushes
 * the worker, sends the closing commands straight on the port and closes it.
 */
#include "link/Session.h"

#include <algorithm>
#include <chrono>

#include "app/Strings.h"
#include "link/Command.h"
#include "link/Keywords.h"
#include "link/LinkStrings.h"
#include "link/OpenLink.h"

namespace zep {

namespace {

// Calls set(true) now and set(false) when the scope ends, so the busy indicator is cleared on
// every return path of Connect and Disconnect.
class BusyScope {
 public:
  explicit BusyScope(std::function<void(bool)> set) : set_(std::move(set)) { set_(true); }
  ~BusyScope() { set_(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::function<void(bool)> set_;
};

}  // namespace

// The link notifications are wired after link_ exists, so every callback can reach members that
// are already built.
Session::Session(SerialPort& port, Dispatcher& dispatcher, Prompts& prompts)
    : port_(port), dispatcher_(dispatcher), prompts_(prompts), link_(port, dispatcher) {
  LinkNotifications n;
  n.result = [this](const CommandRequest& command, int result) { OnResult(command, result); };
  n.busyText = [this](const std::string& text) { Notify([&](SessionObserver& o) { o.ShowStatusMessage(text); }); };
  n.idle = [this] { Notify([](SessionObserver& o) { o.ShowIdleMessage(); }); };
  n.progress = [this](int percent) { Notify([&](SessionObserver& o) { o.SetProgress(percent); }); };
  n.operationStarted = [this] { Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::OperationStarted); }); };
  // The end of every operation also ends the connection.
  n.operationEnded = [this] {
    Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::OperationEnded); });
    Disconnect();
  };
  // After a flush, the next timer tick may start a new sequence.
  n.flushed = [this] { sequenceInProgress_ = false; };
  link_.SetNotifications(std::move(n));
}

// Stop disconnects while link_ and the port still exist.
Session::~Session() { Stop(); }

void Session::AddObserver(SessionObserver* observer) {
  // Null pointers and observers already listed are ignored.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void Session::RemoveObserver(SessionObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Session::RegisterAction(int pendingAction, std::function<void()> start) {
  // A later registration replaces the earlier one for the same action.
  actions_[pendingAction] = std::move(start);
}

void Session::Notify(const std::function<void(SessionObserver&)>& call) {
  // A copy: an observer may remove itself while being told.
  std::vector<SessionObserver*> observers = observers_;
  for (SessionObserver* o : observers) call(*o);
}

void Session::SetState(ConnectionState state) {
  state_ = state;
  Notify([state](SessionObserver& o) { o.ShowConnectionState(state); });
}

int Session::Message(const std::string& text, unsigned type) { return prompts_.ShowMessage(text, type); }

bool Session::Start() {
  // A second call does nothing. The timer starts only after the worker has started.
  if (started_) return true;
  if (!link_.Start()) return false;
  dispatcher_.StartTimer(std::chrono::milliseconds(kApplicationTimerMs), [this] { OnApplicationTimer(); });
  started_ = true;
  return true;
}

void Session::Stop() {
  Disconnect();
  if (started_) dispatcher_.StopTimer();
  started_ = false;
  link_.Stop();
}

bool Session::CanStartDeviceAction() const {
  // Allows both Connected and Disconnected; only connecting, searching or a running operation
  // block it.
  return state_ != ConnectionState::Connecting && state_ != ConnectionState::Searching && !link_.IsOperationRunning();
}

bool Session::IsIdleAndConnected() const {
  return !link_.IsOperationRunning() && state_ == ConnectionState::Connected;
}

bool Session::RequestAction(int pendingAction) {
  if (!CanStartDeviceAction()) return false;
  // The pending action is set before connecting. It is started only from CompleteConnect, that is,
  // at the end of a connect sequence.
  pendingAction_ = pendingAction;
  bool connected = Connect();
  // The broadcast is sent even when the open failed.
  Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::ConnectRequested); });
  return connected;
}

void Session::LoadParameters() {
  // The defaults are set before the hook or file load, so values the load leaves alone keep them.
  params_ = CommParameters();
  params_.timeout = kDefaultTimeoutMs;
  params_.waitAfterWrite = kDefaultWaitAfterWriteMs;
  params_.repeatCount = kDefaultRepeatCount;
  if (hooks_.loadParameters)
    hooks_.loadParameters(params_);
  else
    LoadCommParameters(params_);
  // Runs after every load, including the reload after the settings dialog.
  if (hooks_.adjustParameters) hooks_.adjustParameters(params_);
}

bool Session::Connect() {
  // Any state other than Disconnected counts as success, without opening again.
  if (state_ != ConnectionState::Disconnected) return true;
  BusyScope busy([this](bool on) { Notify([on](SessionObserver& o) { o.SetBusy(on); }); });
  LoadParameters();

  OpenLinkEnvironment env;
  env.prompts = &prompts_;
  env.searching = [this] { Notify([](SessionObserver& o) { o.ShowConnectionState(ConnectionState::Searching); }); };
  env.enumeratePorts = hooks_.enumeratePorts;
  env.save = hooks_.saveParameters;

  bool opened = false;
  // The first attempt skips the dialog unless alwaysShowDialog is set and automatic search is off.
  if (params_.automaticSearch || !params_.alwaysShowDialog) opened = OpenLink(port_, params_, env);
  // Each round shows the dialog, reloads and opens. A cancelled dialog returns false. A failed
  // open repeats only while alwaysShowDialog is set.
  while (!opened) {
    Notify([](SessionObserver& o) { o.ShowConnectionState(ConnectionState::Disconnected); });
    if (!hooks_.settingsDialog || !hooks_.settingsDialog(params_)) return false;
    LoadParameters();
    opened = OpenLink(port_, params_, env);
    if (!opened) {
      Notify([](SessionObserver& o) { o.ShowConnectionState(ConnectionState::Disconnected); });
      if (!params_.alwaysShowDialog) return false;
    }
  }
  // 20 ticks of 1000 ms give the connect sequence about 20 s.
  connectCountdown_ = kConnectCountdownTicks;
  sequenceInProgress_ = false;
  // The state is set directly, without SetState; observers learn of Connecting on the next timer
  // tick.
  state_ = ConnectionState::Connecting;
  return true;
}

void Session::Enqueue(const char* name, std::string parameter) {
  link_.Enqueue(CommandRequest::Session(name, std::move(parameter), true));
}

void Session::OnApplicationTimer() {
  switch (state_) {
    case ConnectionState::Disconnected:
    case ConnectionState::Searching:
      return;
    case ConnectionState::Connected:
      Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::ConnectedTick); });
      break;
    case ConnectionState::Connecting:
      // Pre-decrement: the 20th tick spent connecting reaches 0 and gives up.
      if (--connectCountdown_ <= 0) {
        Disconnect();
        Message(LoadString(str::kConnectFailed), mb::kOk | mb::kIconStop);
        return;
      }
      break;
  }
  if (!sequenceInProgress_) {
    sequenceInProgress_ = true;
    if (state_ == ConnectionState::Connecting) {
      SetState(ConnectionState::Connecting);
      // A new connect sequence always begins with ";REMOTE ON". A connected tick instead sends the
      // remote query as a keep-alive.
      Enqueue(kw::kRemote, kw::kOn);
    } else {
      Enqueue(kw::kRemoteQuery);
    }
  } else if (state_ == ConnectionState::Connecting) {
    // While a sequence runs, Connecting is announced again on each tick.
    SetState(ConnectionState::Connecting);
  }
}

void Session::OnResult(const CommandRequest& command, int result) {
  // Commands without an operation belong to the session itself.
  if (!command.operation) {
    OnSessionResult(command, result);
  } else if (result == kResultOk && command.operation == link_.runningOperation()) {
    // Keep the handler alive through its own End().
    std::shared_ptr<DeviceOperation> handler = command.operation;
    handler->OnReply(command, result);
  }
  // Error handling applies only while connected. A failure during connecting only makes the next
  // tick start over.
  if (state_ != ConnectionState::Connected) return;
  // A 412 on a session command matches none of these branches and is ignored here.
  if (result == kErrorRemoteOff && command.operation) {
    // The operation cannot go on: remote control was switched off on the device meanwhile.
    Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::ConnectionEnded); });
    Disconnect();
    // The flag keeps a second message from stacking on this one.
    if (!showingError_) {
      showingError_ = true;
      Message(LoadString(str::kRemoteSwitchedOff), mb::kOk | mb::kIconExclamation);
      showingError_ = false;
    }
  } else if (IsDeviceError(result) && result != kErrorRemoteOff) {
    Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::ConnectionEnded); });
    Disconnect();
    ShowLinkError(command, DeviceErrorMessage(result));
  } else if (result == kResultIoFailure || result == kResultTimeout) {
    // The queued commands are dropped before disconnecting; Disconnect then flushes again.
    link_.Flush();
    Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::ConnectionEnded); });
    Disconnect();
    ShowLinkError(command, LoadString(str::kLinkLost));
  }
}

void Session::ShowLinkError(const CommandRequest& command, const std::string& text) {
  // A second link error while one is shown is dropped.
  if (showingError_) return;
  showingError_ = true;
  const std::string failed = DisplayText(command);
  Notify([&](SessionObserver& o) {
    o.ShowStatusMessage(failed);
    o.SetFailedCommand(true, failed);
  });
  Message(text, mb::kOk | mb::kIconStop);
  Notify([](SessionObserver& o) {
    o.SetFailedCommand(false, std::string());
    o.ShowIdleMessage();
  });
  showingError_ = false;
}

void Session::OnSessionResult(const CommandRequest& command, int result) {
  const std::string& name = command.name;
  if (state_ == ConnectionState::Connected) {
    // Once connected, only the remote query's reply matters here.
    if (name != kw::kRemoteQuery) return;
    sequenceInProgress_ = false;
    // A successful reply other than ON means remote control was switched off on the device. A
    // failed query is left to the error handling in OnResult.
    if (result == kResultOk && command.reply != kw::kOn) {
      Disconnect();
      sequenceInProgress_ = false;
      Message(LoadString(str::kRemoteSwitchedOff), mb::kOk | mb::kIconExclamation);
    }
    return;
  }
  if (state_ != ConnectionState::Connecting) return;

  // 406 on MODE is the only failure the sequence carries on past.
  const bool modeTimingError = name == kw::kMode && result == kErrorTiming;
  if (result != kResultOk && !modeTimingError) {
    sequenceInProgress_ = false;  // the next tick starts again with ";REMOTE"
    return;
  }
  if (name == kw::kRemote) {
    Enqueue(kw::kModeQuery);
  } else if (name == kw::kModeQuery) {
    Enqueue(command.reply == kw::kModeSafety ? kw::kServiceTableSelection : kw::kDeviceInfo);
  } else if (name == kw::kServiceTableSelection) {
    // A safety measurement without a service table cannot run: switch to a plain mode.
    if (command.reply == kw::kNoServiceTableSelected)
      Enqueue(kw::kMode, kw::kModeTime);
    else
      Enqueue(kw::kDeviceInfo);
  } else if (name == kw::kMode) {
    // A 406 switches to spectrum mode. Another 406 enqueues the same switch again.
    if (modeTimingError)
      Enqueue(kw::kMode, kw::kModeSpectrum);
    else
      Enqueue(kw::kDeviceInfo);
  } else if (name == kw::kDeviceInfo) {
    // A reply that fails to parse clears the flag, so the next tick starts over from ";REMOTE".
    if (!deviceInfo_.ParseDeviceInfo(command.reply)) {
      sequenceInProgress_ = false;
    } else if (deviceInfo_.IsFirmwareTooOld()) {
      Disconnect();
      sequenceInProgress_ = false;
      Message(LoadString(str::kFirmwareTooOld), mb::kOk | mb::kIconExclamation);
    } else {
      Enqueue(kw::kDeviceId);
    }
  } else if (name == kw::kDeviceId) {
    deviceInfo_.SetDeviceId(command.reply);
    // Only firmware 1.5 or later is asked whether a measurement runs.
    if (deviceInfo_.HasFirmwareAtLeast(1, 5))
      Enqueue(kw::kMeasRunQuery);
    else
      CompleteConnect();
  } else if (name == kw::kMeasRunQuery) {
    // A running measurement is stopped before the connection completes; Disconnect starts it
    // again.
    if (command.reply == kw::kStart)
      Enqueue(kw::kMeasRun, kw::kStop);
    else
      CompleteConnect();
  } else if (name == kw::kMeasRun) {
    CompleteConnect();
  }
}

void Session::CompleteConnect() {
  SetState(ConnectionState::Connected);
  Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::Connected); });
  // pendingAction_ is kept until Disconnect resets it.
  sequenceInProgress_ = false;
  auto it = actions_.find(pendingAction_);
  // An action with no entry, or with an empty entry, starts nothing.
  if (it != actions_.end() && it->second) it->second();
}

void Session::Disconnect() {
  if (state_ == ConnectionState::Disconnected) return;
  BusyScope busy([this](bool on) { Notify([on](SessionObserver& o) { o.SetBusy(on); }); });
  SetState(ConnectionState::Disconnected);
  link_.Flush();
  // The worker is idle now: the port is ours. Let the device measure again and leave remote.
  CommandRequest measure = CommandRequest::Session(kw::kMeasRun, kw::kStart, false);
  // Sent in this order straight on the port. The baud reset is sent only when ";REMOTE OFF"
  // reports kResultWritten.
  ExecuteWithRepeat(port_, measure);
  CommandRequest remoteOff = CommandRequest::Session(kw::kRemote, kw::kOff, false);
  if (ExecuteWithRepeat(port_, remoteOff) == kResultWritten) {
    CommandRequest baud = CommandRequest::Session(kw::kBaud, kw::kLow, false);
    ExecuteWithRepeat(port_, baud);
  }
  // Close drains the output and waits kCloseWaitMs first.
  port_.Close();
  pendingAction_ = action::kNone;
  sequenceInProgress_ = false;
  // OnResult broadcasts ConnectionEnded before calling here, so observers may receive it twice.
  Notify([](SessionObserver& o) { o.BroadcastUpdate(UpdateHint::ConnectionEnded); });
}

}  // namespace zep
