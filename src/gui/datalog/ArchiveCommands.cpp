/*
 * Carries out the Datasets menu's archive and file commands for a CDatalogDoc. Opening, loading
 * and saving use a MeasurementArchive on the window's thread and load through LoadIds into the
 * document. The import instead runs as a job posted to the application's ArchiveWrites, and it
 * sends its result back to the window's thread with a queued call. Messages go through
 * ShowMessage. RecordReadout hooks a read-out so that each dataset reaches both the document and
 * the archive recorder.
 */
#include "gui/datalog/ArchiveCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>

#include "app/Prompts.h"
#include "app/Strings.h"
#include "archive/ArchiveRecorder.h"
#include "archive/ArchiveWriter.h"
#include "archive/MeasurementArchive.h"
#include "datalog/DatasetReadout.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "gui/app/MainStatusBar.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/widgets/SaveName.h"
#include "gui/archive/ArchiveDlg.h"
#include "gui/datalog/DatalogDoc.h"
#include "link/Session.h"

namespace zep::gui {

namespace {

// Passes each dataset on to the archive and keeps a copy in the document.
class DocumentRecorder : public ReadoutRecorder {
 public:
  DocumentRecorder(CDatalogDoc& doc, std::shared_ptr<ReadoutRecorder> archive) : doc_(doc), archive_(std::move(archive)) {}
  // The document keeps the dataset first. Without an archive recorder the document still gets
  // every dataset, and the end of the read-out then goes nowhere.
  void OnDatasetReceived(const ReceivedDataset& d) override {
    doc_.KeepReceived(d);
    if (archive_) archive_->OnDatasetReceived(d);
  }
  void OnReadoutEnded() override {
    if (archive_) archive_->OnReadoutEnded();
  }

 private:
  CDatalogDoc& doc_;
  std::shared_ptr<ReadoutRecorder> archive_;
};

void ShowMessage(CDatalogDoc& doc, const std::string& text, unsigned type) {
  const std::string wrapped = WrapMessageText(text);
  if (Session* s = doc.ActiveSession())
    s->prompts().ShowMessage(wrapped, type);
  else
    ShowProgramMessage(Qs(wrapped), type);  // at start, before the link exists
}

// Loads `ids` of an open archive into the document; tells about datasets that do not parse.
void LoadIds(CDatalogDoc& doc, MeasurementArchive& archive, const std::vector<std::int64_t>& ids, const QString& source) {
  std::vector<ReceivedDataset> data;
  // The wait cursor covers only the fetch and is restored before any message box can appear.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const auto fetched = archive.Fetch(ids, data);
  QGuiApplication::restoreOverrideCursor();
  if (!fetched) {
    ShowMessage(doc, fetched.error().message, mb::kOk | mb::kIconStop);
    return;
  }
  int failed = 0;
  // A refused replacement ends here with no message and leaves the shown device as it was; failed
  // counts the datasets that did not parse.
  if (!doc.ReplaceDatasets(std::move(data), source, &failed)) return;
  // The device is taken from the first id; an empty list gives a default DeviceInfo.
  doc.SetLoadedDevice(ids.empty() ? DeviceInfo{} : archive.DeviceOf(ids.front()));
  if (failed > 0)
    ShowMessage(doc, Substitute(LoadString("archive.LoadFailed"), {std::to_string(failed)}), mb::kOk | mb::kIconExclamation);
}

}  // namespace

void RecordReadout(CDatalogDoc& doc, Session& session, CDatasetReadout& readout) {
  // The session's address is captured so the archive's error callback can later show its message
  // through that session's prompts.
  Session* s = &session;
  auto archive = AttachReadoutArchive(readout, session.deviceInfo(), AppArchiveLocation(), true, [s](const std::string& message) {
    s->prompts().ShowMessage(WrapMessageText(message), mb::kOk | mb::kIconExclamation);
  });
  // The document recorder wraps the archive recorder, so the read-out sees a single recorder.
  readout.SetRecorder(std::make_shared<DocumentRecorder>(doc, archive));
  doc.SetSource(Qs(Substitute(LoadString("archive.SourceDevice"), {session.deviceInfo().serialNumber})));
}

void OpenFromArchive(CDatalogDoc& doc) {
  MeasurementArchive archive;
  if (!archive.Open(AppArchiveLocation(), MeasurementArchive::Access::Read)) {
    ShowMessage(doc, archive.Message(), mb::kOk | mb::kIconExclamation);
    return;
  }
  CArchiveDlg dialog(archive, QApplication::activeWindow());
  // A non-empty Failure means the dialog could not be prepared, so it is reported instead of
  // shown.
  if (!dialog.Failure().empty()) {
    ShowMessage(doc, dialog.Failure(), mb::kOk | mb::kIconStop);
    return;
  }
  // Listeners get the dialog before its modal loop starts.
  emit doc.archiveDialogShown(&dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  const auto ids = dialog.SelectedIds();
  // Accepting with no row selected loads nothing and keeps the document's datasets.
  if (ids.empty()) return;
  LoadIds(doc, archive, ids, Text("archive.SourceArchive"));
}

bool SaveDatasetsAs(CDatalogDoc& doc, QString path) {
  // Only received datasets are saved. A store that has datasets but none received gets a different
  // explanation than an empty store.
  if (doc.Received().empty()) {
    ShowMessage(doc, LoadString(doc.Store() && doc.Store()->HasDatasets() ? "archive.SavedNotKept" : "archive.NothingToSave"),
                mb::kOk | mb::kIconInformation);
    return false;
  }
  if (path.isEmpty()) {
    const DeviceInfo device = doc.ShownDevice();
    path = QFileDialog::getSaveFileName(QApplication::activeWindow(), Text("archive.SaveCaption"),
                                        SuggestedSavePath(device.deviceType, device.serialNumber, ".zepdata"),
                                        Text("archive.FileFilter"));
    if (path.isEmpty()) return false;
    // Only a path that comes from the dialog gets the extension: "run" becomes "run.zepdata",
    // while "run.ZEPDATA" stays as typed.
    if (!path.endsWith(QStringLiteral(".zepdata"), Qt::CaseInsensitive)) path += QStringLiteral(".zepdata");
  }
  MeasurementArchive writer;
  if (const auto saved = writer.SaveDatasets(Ss(path), doc.Received()); !saved) {
    ShowMessage(doc, saved.error().message, mb::kOk | mb::kIconStop);
    return false;
  }
  ShowSavedInStatusBar(path);
  return true;
}

bool OpenDatasetsFile(CDatalogDoc& doc, QString path) {
  if (path.isEmpty()) {
    path = QFileDialog::getOpenFileName(QApplication::activeWindow(), Text("archive.OpenCaption"), {},
                                        Text("archive.FileFilter"));
    if (path.isEmpty()) return false;
  }
  MeasurementArchive file;
  if (!file.Open(Ss(path), MeasurementArchive::Access::Read)) {
    ShowMessage(doc, file.Message(), mb::kOk | mb::kIconExclamation);
    return false;
  }
  // All ids of the file are loaded, so the whole file replaces the document's datasets.
  const auto ids = file.AllIds();
  if (!ids) {
    ShowMessage(doc, ids.error().message, mb::kOk | mb::kIconStop);
    return false;
  }
  LoadIds(doc, file, *ids, Qs(Substitute(LoadString("archive.SourceFile"), {Ss(path)})));
  return true;
}

bool ImportRunning() {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  // Busy covers any queued archive write, not only an import, so a pending history write of a
  // configuration read also holds back a new import.
  return app && app->ArchiveWrites().Busy();
}

void ImportDatasetsFile(CDatalogDoc& doc, QString path) {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  // A request made while a write is under way is dropped without a message.
  if (!app || ImportRunning()) return;
  if (path.isEmpty()) {
    path = QFileDialog::getOpenFileName(QApplication::activeWindow(), Text("archive.ImportCaption"), {},
                                        Text("archive.FileFilter"));
    if (path.isEmpty()) return;
  }
  // Only a QPointer to the document goes to the worker, and it is read only on the window's
  // thread.
  QPointer<CDatalogDoc> target(&doc);
  // The answer is dropped if the document went meanwhile.
  app->ArchiveWrites().Post([target, file = Ss(path)](MeasurementArchive& archive, const std::string& location) {
    // A value of -1 marks failure; otherwise kept holds the count Import returned. The steps stop
    // at the first one that fails: open, writable check, CheckBeforeWriting, then Import.
    int kept = -1;
    std::string failure;
    if (!archive.Open(location) || !archive.Writable()) {
      failure = archive.Message();
    } else if (const auto sound = archive.CheckBeforeWriting(); !sound) {
      failure = sound.error().message;
    } else if (const auto imported = archive.Import(file); !imported) {
      failure = imported.error().message;
    } else {
      kept = *imported;
    }
    // The archive is closed on every path before the answer is posted.
    archive.Close();
    // The answer is queued on the application object so the message box shows on the window's
    // thread, not the worker's.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target, file, kept, failure] {
          if (!target) return;
          if (kept < 0)
            ShowMessage(*target, failure, mb::kOk | mb::kIconStop);
          else
            ShowMessage(*target, Substitute(LoadString("archive.Imported"), {std::to_string(kept), file}),
                        mb::kOk | mb::kIconInformation);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace zep::gui
