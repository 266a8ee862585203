// Before any Qt header: the transfer model has members named "slots".
#include "config/transfer/ConfigTransfer.h"
#include "gui/config_editor/TransferCommands.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "app/Strings.h"
#include "archive/ArchiveWriter.h"
#include "archive/ConfigHistory.h"
#include "config/TableEditing.h"
#include "gui/app/MainFrame.h"
#include "gui/app/MainStatusBar.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigSendFlow.h"
#include "gui/config_editor/ConfigView.h"
#include "gui/config_editor/TransferDialogs.h"
#include "gui/link/DeviceLink.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "link/Session.h"

namespace zep::gui {

namespace {
constexpr int kResultShownMs = 8000;

// Keeps a configuration read from a meter in the history, off the window's thread; a failure is
// said in a message of its own once it is known.
void KeepReadInHistory(const CAbstractConfigDoc& doc, const std::string& serialNumber) {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  if (!app) return;
  app->ArchiveWrites().Post([entry = HistoryEntryOf(doc), serialNumber](MeasurementArchive& archive,
                                                                       const std::string& location) {
    const auto kept = KeepHistoryEntry(archive, location, entry, serialNumber, ConfigDirection::Read);
    archive.Close();
    if (kept) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message = kept.error().message] {
          ShowProgramMessage(Qs(WrapMessageText(Substitute(LoadString("archive.HistoryNotKept"), {message}))),
                             mb::kOk | mb::kIconExclamation);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace

TransferCommands::TransferCommands(CConfigView& view, CMainFrame& frame)
    : view_(view), frame_(frame), transferPrompts_(std::make_unique<GuiTransferPrompts>(&frame)) {}

TransferCommands::~TransferCommands() = default;

bool TransferCommands::Sending() const { return sendFlow_ && sendFlow_->IsRunning(); }

void TransferCommands::EnsureActions() {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  if (registered_ || !app || !app->Link() || !view_.Configuration()) return;
  registered_ = true;
  auto started = [this](std::shared_ptr<ConfigTransferOperation> run) { lastRun_ = run; };
  RegisterTransferActionsWith(app->Link()->session(), view_.Configuration()->Core(), *transferPrompts_, started);
  sendFlow_ = std::make_unique<ConfigSendFlow>(
      frame_, app->Link()->session(), app->Prompts(), *transferPrompts_,
      [this](int pendingAction) { return StartTransfer(pendingAction); }, started,
      [this] { view_.Hint(UpdateHint::ConnectionEnded, nullptr); });
}

// The panes stay disabled from the request on, through the connection attempt, until the run ends.
bool TransferCommands::StartTransfer(int pendingAction) {
  connectPending_ = true;
  view_.Hint(UpdateHint::ConnectRequested, nullptr);
  const bool started = CZEPTOOLSApp::Instance()->Link()->session().RequestAction(pendingAction);
  connectPending_ = false;
  view_.Hint(started ? UpdateHint::ConnectRequested : UpdateHint::ConnectionEnded, nullptr);
  return started;
}

void TransferCommands::FromDevice() {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  ConfigDocument* config = view_.Configuration();
  if (!app || !app->Link() || !config) return;
  if (ShowProgramMessage(Text("cfged.RemoveAllQuestion"), mb::kYesNo | mb::kIconQuestion) != id::kYes) return;
  EmptyBeforeTransfer(config->Core());
  EnsureActions();
  StartTransfer(action::kConfigFromDevice);
}

void TransferCommands::ToDevice() {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  ConfigDocument* config = view_.Configuration();
  if (!app || !app->Link() || !config) return;
  EnsureActions();
  sendFlow_->Start(config->Core());
}

bool TransferCommands::ReadMeter(CAbstractConfigDoc& doc, std::function<void(bool)> done) {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  if (!app || !app->Link()) return false;
  EnsureActions();
  if (!sendFlow_ || sendFlow_->IsRunning()) return false;
  sendFlow_->ReadMeter(doc, [&doc, done = std::move(done)](const MeterRunResult& result) {
    // Every configuration read from a meter is kept, as From ZEP To PC keeps it.
    if (result.completed) KeepReadInHistory(doc, result.serialNumber);
    done(result.completed);
  });
  return true;
}

void TransferCommands::OnConnectionEnded() {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  const auto run = lastRun_.lock();
  ShowResult();
  // A send keeps its own entries (ConfigSendFlow).
  if (app && app->Link() && view_.Configuration() && run &&
      run->direction() == ConfigTransferOperation::Direction::FromDevice &&
      run->outcome() == ConfigTransferOperation::Outcome::Completed)
    KeepReadInHistory(view_.Configuration()->Core(), app->Link()->session().deviceInfo().serialNumber);
}

// Nothing else confirms a finished transfer: the message pane says so for a while. Shown once the
// connection has ended, after the link's own idle texts.
void TransferCommands::ShowResult() {
  const std::shared_ptr<ConfigTransferOperation> run = lastRun_.lock();
  lastRun_.reset();
  const char* textId = CompletedTransferTextId(run.get());
  if (!textId) return;
  QPointer<CMainFrame> frame(&frame_);
  QTimer::singleShot(0, &frame_, [frame, textId] {
    CMainFrame* f = frame.data();
    if (MainStatusBar* bar = f ? f->StatusBar() : nullptr) bar->ShowResult(Text(textId), kResultShownMs);
  });
}

}  // namespace zep::gui
