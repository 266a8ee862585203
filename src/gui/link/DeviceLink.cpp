/*
 * Wraps a Session in a private Impl that is also the session's observer, turning its callbacks
 * into status bar updates, document hints and the busy cursor. The constructor registers the
 * observer, the settings dialog hook and the identify action. The destructor stops the session
 * before removing the observer. The AppLink methods forward to the session, and the command
 * handlers cover only stop transmission and communication settings, returning false for any other
 * id.
 */
#include "gui/link/DeviceLink.h"

#include <QGuiApplication>
#include <map>

#include "gui/link/LinkCommands.h"
#include "gui/widgets/GuiText.h"
#include "gui/app/MainStatusBar.h"
#include "gui/widgets/MessageHook.h"
#include "app/Strings.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/link/CommDlg.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"

namespace zep::gui {

struct DeviceLink::Impl : SessionObserver {
  // session is built from port, which is declared above it and so constructed first; putting
  // session before port would hand it an unconstructed port.
  explicit Impl(CZEPTOOLSApp& a) : app(a), session(port, a.Dispatcher(), a.Prompts()) {}

  // Each status callback goes through here and does nothing while there is no main frame.
  MainStatusBar* Bar() const {
    CMainFrame* frame = app.Frame();  // a QPointer, read once
    return frame ? frame->StatusBar() : nullptr;
  }

  void ShowConnectionState(ConnectionState state) override {
    if (MainStatusBar* bar = Bar()) bar->ShowConnectionState(static_cast<ConnectionDisplay>(state));
  }
  void ShowStatusMessage(const std::string& text) override {
    if (MainStatusBar* bar = Bar()) bar->ShowStatusMessage(Qs(text));
  }
  void ShowIdleMessage() override {
    if (MainStatusBar* bar = Bar()) bar->ShowIdleMessage();
  }
  void SetProgress(int percent) override {
    if (MainStatusBar* bar = Bar()) bar->SetProgress(percent);
  }
  void SetFailedCommand(bool on, const std::string& text) override {
    if (MainStatusBar* bar = Bar()) bar->SetFailedCommand(on, Qs(text));
  }
  void BroadcastUpdate(UpdateHint hint) override {
    app.BroadcastUpdate(hint);
    if (app.Frame()) app.Frame()->UpdateCommandUI();
  }
  // Pushes and pops the application override cursor, so each SetBusy(true) needs one
  // SetBusy(false) to bring back the normal cursor.
  void SetBusy(bool on) override {
    if (on)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QGuiApplication::restoreOverrideCursor();
  }

  void ShowIdentifiedVersion() {
    // The version is copied before Disconnect, so the message shows what was read while connected.
    const std::string version = session.deviceInfo().firmwareVersion;
    session.Disconnect();
    ShowProgramMessage(Qs(Substitute(LoadString("firmware.VersionShown"), {version})), mb::kOk | mb::kIconInformation);
  }

  // Returns whether the user accepted. The dialog saves the settings itself, which is why the hook
  // ignores its CommParameters argument.
  bool ShowSettingsDialog() {
    CCommDlg dialog(app.Frame());
    return dialog.exec() == QDialog::Accepted;
  }

  CZEPTOOLSApp& app;
  PosixSerialPort port;
  Session session;
};

DeviceLink::DeviceLink(CZEPTOOLSApp& app) : impl_(std::make_unique<Impl>(app)) {
  impl_->session.AddObserver(impl_.get());
  impl_->session.hooks().settingsDialog = [this](CommParameters&) { return impl_->ShowSettingsDialog(); };
  impl_->session.RegisterAction(action::kIdentify, [this] { impl_->ShowIdentifiedVersion(); });
}

// Stop runs while the observer is still registered, so state changes caused by stopping still
// reach the status bar.
DeviceLink::~DeviceLink() {
  Stop();
  impl_->session.RemoveObserver(impl_.get());
}

bool DeviceLink::Start() { return impl_->session.Start(); }
void DeviceLink::Stop() { impl_->session.Stop(); }
void DeviceLink::Disconnect() { impl_->session.Disconnect(); }
bool DeviceLink::IsDisconnected() const { return impl_->session.state() == ConnectionState::Disconnected; }
bool DeviceLink::CanStartAction() const { return impl_->session.CanStartDeviceAction(); }
Session& DeviceLink::session() { return impl_->session; }

// Returns true only for the link's two commands. Settings stay disabled while connecting or
// searching, and stop stays disabled while disconnected.
bool DeviceLink::OnUpdateCommand(int id, CommandState& state) {
  const ConnectionState s = impl_->session.state();
  switch (id) {
    case cmd::kStopTransmission:
      state.enabled = s != ConnectionState::Disconnected;
      return true;
    case cmd::kCommunicationSettings:
      state.enabled = s != ConnectionState::Connecting && s != ConnectionState::Searching;
      return true;
    default:
      return false;
  }
}

bool DeviceLink::OnCommand(int id) {
  switch (id) {
    case cmd::kStopTransmission:
      impl_->session.StopTransmission();
      return true;
    case cmd::kCommunicationSettings:
      impl_->ShowSettingsDialog();
      return true;
    default:
      return false;
  }
}

}  // namespace zep::gui
