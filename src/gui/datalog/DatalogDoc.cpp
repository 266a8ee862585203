/*
 * Owns the Read Out Data state: the dataset store (a CDatasetTree), the current dataset, the
 * received datasets and the source shown in the title. OnUpdateCommand and OnCommand carry the
 * Datasets menu; device and file commands mostly require the active session to be idle. Before the
 * store's contents are replaced, storeAboutToBeReplaced is emitted and the current dataset is
 * cleared, so views can drop references first. The new contents are then announced with
 * DatasetAdded. Broadcast goes through the application when a mode is active, and otherwise only
 * to this document's views.
 */
#include "gui/datalog/DatalogDoc.h"

#include <QApplication>
#include <QGuiApplication>

#include "app/AppMode.h"
#include "app/AppStrings.h"
#include "gui/app/CommandIds.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Strings.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/datalog/DatasetDlg.h"
#include "archive/MeasurementArchive.h"
#include "datalog/DatasetReadout.h"
#include "gui/app/MainFrame.h"
#include "gui/datalog/ArchiveCommands.h"
#include "gui/datalog/ExportWizard.h"
#include "gui/link/DeviceLink.h"
#include "link/Session.h"

namespace zep::gui {

// The store exists from construction on, so Store() is non-null until a reset replaces it.
CDatalogDoc::CDatalogDoc() : store_(std::make_unique<CDatasetTree>()) {}

CDatalogDoc::~CDatalogDoc() = default;

bool CDatalogDoc::OnNewDocument() {
  if (!CZEPTSDoc::OnNewDocument()) return false;
  // Clears the current dataset before the old store is destroyed, without any broadcast.
  current_.Clear();
  store_.reset();
  store_ = std::make_unique<CDatasetTree>();
  received_.clear();
  // source_ is cleared directly rather than through SetSource, so the window title is not touched
  // here.
  source_.clear();
  return true;
}

bool CDatalogDoc::OnOpenDocument(const QString& path) {
  // A failed reset stops the open before the file is read.
  if (!OnNewDocument()) return false;
  return OpenDatasetsFile(*this, path);
}

Session* CDatalogDoc::ActiveSession() const {
  // A session set with SetSession wins; otherwise the one of the application's device link is
  // used. The result is null when there is no application or no link.
  if (session_) return session_;
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  return app && app->Link() ? &app->Link()->session() : nullptr;
}

void CDatalogDoc::Broadcast(UpdateHint hint, const HintSubject& subject) {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  if (app && app->Mode() != kModeNone)
    app->BroadcastUpdate(hint, subject);
  else
    UpdateAllViews(nullptr, hint, subject);
}

void CDatalogDoc::SelectRow(const CDatasetNode* node, int subNumber) {
  // The wait cursor covers only the selection itself, not the message box. A null node counts as a
  // failure.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = node && current_.SelectRow(*node, subNumber);
  QGuiApplication::restoreOverrideCursor();
  if (!ok) ShowProgramMessage(str::kInternalError, mb::kOk | mb::kIconStop);
  // Broadcast even on failure, so views resynchronise with whatever is current.
  Broadcast(UpdateHint::CurrentDatasetChanged);
}

void CDatalogDoc::ClearCurrent(bool announce) {
  const bool was = current_.GetState() == CurrentDataset::kPicked;
  current_.Clear();
  // Nothing is broadcast when no dataset was picked, since nothing visible changes.
  if (announce && was) Broadcast(UpdateHint::CurrentDatasetChanged);
}

bool CDatalogDoc::ConnectionBusy() const {
  // No session at all counts as busy, which disables Load From Device.
  Session* s = ActiveSession();
  return !s || !s->CanStartDeviceAction();
}

// Returning true marks the command as handled here; unknown ids return false so other handlers can
// answer. A missing session blocks loading only; Export, Open and Save check only that no
// operation runs. For example, Export needs at least one device in the store and no running
// operation.
bool CDatalogDoc::OnUpdateCommand(int id, CommandState& state) {
  Session* s = ActiveSession();
  switch (id) {
    case cmd::kLoadFromDevice:
      state.enabled = store_ && !ConnectionBusy();
      return true;
    case cmd::kExport:
      state.enabled = store_ && store_->DeviceCount() > 0 && !(s && s->IsOperationRunning());
      return true;
    case cmd::kOpenFromArchive:
    case cmd::kOpenDatasetsFile:
      state.enabled = store_ && !(s && s->IsOperationRunning());
      return true;
    case cmd::kSaveDatasetsAs:
      state.enabled = !received_.empty() && !(s && s->IsOperationRunning());
      return true;
    case cmd::kImportDatasetsFile:
      state.enabled = !ImportRunning();
      return true;
    case cmd::kKeepReadoutsInArchive:
      state.enabled = true;
      state.checked = KeepReadoutsInArchive();
      return true;
    default:
      return false;
  }
}

bool CDatalogDoc::OnCommand(int id) {
  switch (id) {
    case cmd::kLoadFromDevice:
      OnLoadFromDevice();
      return true;
    case cmd::kExport:
      OnExport();
      return true;
    case cmd::kOpenFromArchive:
      OpenFromArchive(*this);
      return true;
    case cmd::kSaveDatasetsAs:
      SaveDatasetsAs(*this);
      return true;
    case cmd::kOpenDatasetsFile:
      OpenDatasetsFile(*this);
      return true;
    case cmd::kImportDatasetsFile:
      ImportDatasetsFile(*this);
      return true;
    case cmd::kKeepReadoutsInArchive:
      // Toggles the setting; the checkmark follows it through OnUpdateCommand.
      SetKeepReadoutsInArchive(!KeepReadoutsInArchive());
      return true;
    default:
      return false;
  }
}

void CDatalogDoc::OnLoadFromDevice() {
  Session* s = ActiveSession();
  // Repeats the enable checks, because the slot can be called directly and not just from the menu.
  if (!s || !store_ || !s->CanStartDeviceAction()) return;
  if (!ConfirmReplaceLoadedDatasets(*store_, s->prompts())) return;
  CDatasetReadout::RequestOnSession(
      *s, *store_, s->prompts(), *this,
      [this](UpdateHint hint, CDeviceNode* node) {
        // The progress callback passes on only DatasetAdded hints, with the new device node as
        // subject.
        if (hint == UpdateHint::DatasetAdded) Broadcast(hint, node);
      },
      [this, s](std::shared_ptr<CDatasetReadout> readout) { RecordReadout(*this, *s, *readout); });
}

void CDatalogDoc::OnExport() {
  Session* s = ActiveSession();
  if (!store_ || store_->DeviceCount() == 0 || (s && s->IsOperationRunning())) return;
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  // The wizard needs the session's prompts, so there is no export without a session.
  if (!app || !s) return;
  // The suggested file name carries the type of the meter the datasets came from (read out now or
  // opened from the archive), never that of a meter connected since.
  RunExportWizard(QApplication::activeWindow(), *store_, app->Dispatcher(), s->prompts(), ShownDevice().deviceType);
}

bool CDatalogDoc::SelectDatasets(DatasetSelectionModel& model) {
  QWidget* parent = QApplication::activeWindow();
  CDatasetDlg dialog(model, parent);
  // Emitted before exec, so watchers get the dialog while it is modal.
  emit selectionDialogShown(&dialog);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Confirming replaces the whole store: nothing may keep pointing into it.
  if (ok && model.CanConfirm()) {
    emit storeAboutToBeReplaced();
    ClearCurrent(true);
    received_.clear();
  }
  return ok;
}

bool CDatalogDoc::ReplaceDatasets(std::vector<ReceivedDataset> datasets, const QString& source, int* failed) {
  Session* s = ActiveSession();
  // Asks for confirmation only when a session exists; without one, the replacement goes ahead
  // unasked.
  if (!store_ || (s && !ConfirmReplaceLoadedDatasets(*store_, s->prompts()))) return false;
  emit storeAboutToBeReplaced();
  ClearCurrent(true);
  store_->Clear();
  received_.clear();
  int bad = 0;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // For example, with 5 datasets of which 2 fail to parse, received_ holds 3 and *failed becomes
  // 2; only datasets that were added are moved in.
  for (auto& d : datasets) {
    if (AddReceivedDataset(*store_, d))
      received_.push_back(std::move(d));
    else
      ++bad;
  }
  QGuiApplication::restoreOverrideCursor();
  if (failed) *failed = bad;
  SetSource(source);
  // The subject is the first device, or null when nothing could be added.
  Broadcast(UpdateHint::DatasetAdded, store_->DeviceCount() > 0 ? store_->DeviceAt(0) : nullptr);
  return true;
}

DeviceInfo CDatalogDoc::ShownDevice() const {
  // Matches the store's first device by serial number: the session's device wins, then the one
  // recorded on load, else a DeviceInfo carrying only the serial.
  const std::string serial = store_ && store_->DeviceCount() > 0 ? store_->DeviceAt(0)->Device().SerialNumber() : "";
  const Session* s = ActiveSession();
  if (s && s->deviceInfo().serialNumber == serial) return s->deviceInfo();
  if (loadedDevice_.serialNumber == serial) return loadedDevice_;
  DeviceInfo device;
  device.serialNumber = serial;
  return device;
}

void CDatalogDoc::SetSource(const QString& source) {
  source_ = source;
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  // source_ is always kept, but the title changes only in Read Out Data mode with a frame; it
  // becomes the mode title, or "title - source".
  if (!app || !app->Frame() || app->Mode() != kModeReadOutData) return;
  const QString title = Qs(FrameTitle(kModeReadOutData));
  app->Frame()->setWindowTitle(source.isEmpty() ? title : title + QStringLiteral(" - ") + source);
}

}  // namespace zep::gui
