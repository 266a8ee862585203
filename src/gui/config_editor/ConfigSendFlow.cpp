/*
 * Connects the core send sequence to the window. It owns the meter adapter and, for each send, a
 * fresh archive history and ConfigSend object. It answers the sequence's prompts with status-bar
 * text and dialogs. It observes the session for its whole life so that session status messages can
 * carry the current step's name. step_ is cleared when the changes dialog opens and when a send
 * ends.
 */
#include "gui/config_editor/ConfigSendFlow.h"

#include "app/Strings.h"
#include "gui/app/MainFrame.h"
#include "gui/app/MainStatusBar.h"
#include "gui/config_editor/SendDiffDlg.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

ConfigSendFlow::ConfigSendFlow(CMainFrame& frame, Session& session, Prompts& prompts, TransferPrompts& transferPrompts,
                               std::function<bool(int)> request,
                               std::function<void(std::shared_ptr<ConfigTransferOperation>)> writeStarted,
                               std::function<void()> ended)
    : frame_(frame),
      session_(session),
      prompts_(prompts),
      transferPrompts_(transferPrompts),
      meter_(session, transferPrompts, std::move(request), std::move(writeStarted)),
      ended_(std::move(ended)) {
  // Removed again in the destructor, so the session must outlive this object.
  session_.AddObserver(this);
}

ConfigSendFlow::~ConfigSendFlow() { session_.RemoveObserver(this); }

bool ConfigSendFlow::Start(CAbstractConfigDoc& doc) {
  if (IsRunning()) return false;
  // The history is made for each send so it uses the archive location current at that time.
  history_ = std::make_unique<ArchiveSendHistory>(AppArchiveLocation());
  send_ = std::make_unique<ConfigSend>(doc, BackUpBeforeSend(), meter_, *history_, prompts_, transferPrompts_, *this);
  send_->Start([this](ConfigSend::Outcome) {
    // Clearing the step stops ShowStatusMessage from showing later session messages.
    step_.clear();
    if (ended_) ended_();
  });
  return true;
}

void ConfigSendFlow::ReadMeter(CAbstractConfigDoc& doc, ConfigSendMeter::Done done) {
  meter_.ReadConfiguration(doc, std::move(done));
}

void ConfigSendFlow::ShowStep(const std::string& text) {
  step_ = text;
  if (MainStatusBar* bar = frame_.StatusBar()) bar->ShowStatusMessage(Qs(text));
}

void ConfigSendFlow::ShowStatusMessage(const std::string& text) {
  // Outside a step, session messages are not shown by this observer.
  if (step_.empty()) return;
  if (MainStatusBar* bar = frame_.StatusBar()) bar->ShowStatusMessage(Qs(step_ + "  " + text));
}

bool ConfigSendFlow::ConfirmChanges(const ConfigComparison& changes, const std::string& backupNote) {
  // The step ends before the dialog, so no later message carries its name.
  step_.clear();
  CSendDiffDlg dialog(changes, Qs(backupNote), &frame_);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace zep::gui

namespace zep::gui {

// The window has the Setup Error dialog after the write for each of them: the user may go on.
bool ConfigSendFlow::AcceptBrokenSetups(const std::vector<BrokenSetup>& broken) {
  const std::string text = BrokenSetupsText(broken) + "\n\n" + LoadString("transfer.BrokenSetupsAsk");
  // Only a Yes answer lets the send go on past the broken setups.
  return prompts_.ShowMessage(text, mb::kYesNo | mb::kIconExclamation) == id::kYes;
}

}  // namespace zep::gui
