#pragma once
// From PC To ZEP in the window: the core's send sequence (ConfigSend) on the window's session,
// answered with the window's dialogs (message boxes, "Changes on the Meter") and with the backup
// read shown as a step of its own in the status bar.
#include <functional>
#include <memory>
#include <string>

#include "archive/ConfigHistory.h"
#include "config/transfer/ConfigSend.h"
#include "link/Session.h"

namespace zep::gui {

class CMainFrame;

class ConfigSendFlow : public ConfigSendPrompts, public SessionObserver {
 public:
  // `request` starts a connection for a pending action; `writeStarted` receives each write run;
  // `ended` is called when a send has ended, however it ended.
  ConfigSendFlow(CMainFrame& frame, Session& session, Prompts& prompts, TransferPrompts& transferPrompts,
                 std::function<bool(int)> request,
                 std::function<void(std::shared_ptr<ConfigTransferOperation>)> writeStarted,
                 std::function<void()> ended);
  ~ConfigSendFlow() override;
  ConfigSendFlow(const ConfigSendFlow&) = delete;
  ConfigSendFlow& operator=(const ConfigSendFlow&) = delete;

  // Sends `doc` (the backup first when the setting says so); false while a send is under way.
  bool Start(CAbstractConfigDoc& doc);
  bool IsRunning() const { return send_ && send_->IsRunning(); }
  // Reads the meter's configuration into `doc` as the backup read does (for a comparison).
  void ReadMeter(CAbstractConfigDoc& doc, ConfigSendMeter::Done done);

  // ConfigSendPrompts
  void ShowStep(const std::string& text) override;
  bool ConfirmChanges(const ConfigComparison& changes, const std::string& backupNote) override;
  bool AcceptBrokenSetups(const std::vector<BrokenSetup>& broken) override;
  // SessionObserver: while a step runs, its name heads each command shown.
  void ShowStatusMessage(const std::string& text) override;

 private:
  CMainFrame& frame_;
  Session& session_;
  Prompts& prompts_;
  TransferPrompts& transferPrompts_;
  SessionSendMeter meter_;
  std::unique_ptr<ArchiveSendHistory> history_;  // made for each send, at the archive of the moment
  std::unique_ptr<ConfigSend> send_;
  std::function<void()> ended_;
  std::string step_;
};

}  // namespace zep::gui
