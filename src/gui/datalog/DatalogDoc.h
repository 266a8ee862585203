#pragma once
// The Read Out Data document: owns the dataset store and the current dataset, loads datasets from
// the device, and carries the commands of the "Datasets" menu.
#include <memory>
#include <vector>

#include "app/UpdateHint.h"
#include "gui/app/ZEPTSDoc.h"
#include "datalog/DatasetSelectionModel.h"
#include "datalog/DatasetTree.h"
#include "datalog/ReceivedDataset.h"
#include "dataset_view/CurrentDataset.h"
#include "link/DeviceInfo.h"

namespace zep {
class Session;
class Prompts;
}

namespace zep::gui {

class CDatalogDoc : public CZEPTSDoc, public DatasetSelectionPrompt {
  Q_OBJECT
 public:
  CDatalogDoc();
  ~CDatalogDoc() override;

  bool OnNewDocument() override;
  // A datasets file (.zepdata): its datasets are loaded as if read out.
  bool OnOpenDocument(const QString& path) override;

  CDatasetTree* Store() const { return store_.get(); }
  CurrentDataset& Current() { return current_; }
  const CurrentDataset& Current() const { return current_; }

  // Makes sub-dataset `subNumber` (1-based) of `node` current and announces the change.
  // A failure shows str::kInternalError and keeps the previous dataset.
  void SelectRow(const CDatasetNode* node, int subNumber);
  // Back to no current dataset, announced when it was set.
  void ClearCurrent(bool announce);

  // Sends `hint` to every view of the mode (to this document's views when no application runs).
  void Broadcast(UpdateHint hint, const HintSubject& subject = {});

  // The session the device commands run on; tests may give their own.
  void SetSession(Session* session) { session_ = session; }
  Session* ActiveSession() const;

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  // "Select Datasets", modal; the read-out asks it once the headers are known.
  bool SelectDatasets(DatasetSelectionModel& model) override;

  // The datasets in the store as the device sent them (read here, or opened from the archive or a file).
  const std::vector<ReceivedDataset>& Received() const { return received_; }
  void KeepReceived(const ReceivedDataset& dataset) { received_.push_back(dataset); }
  // Replaces the loaded datasets with `datasets` as a read-out does (after asking, when some are
  // loaded); `failed` counts those whose texts do not parse. False when the user kept the loaded ones.
  bool ReplaceDatasets(std::vector<ReceivedDataset> datasets, const QString& source, int* failed = nullptr);
  // The meter of the shown datasets, as reports name it: the connected meter when it delivered them,
  // else the one the archive or file recorded for them.
  DeviceInfo ShownDevice() const;
  void SetLoadedDevice(DeviceInfo device) { loadedDevice_ = std::move(device); }
  // Where the shown datasets come from, in the window's title.
  const QString& Source() const { return source_; }
  void SetSource(const QString& source);

 public slots:
  void OnLoadFromDevice();
  // The export wizard's entry point; connected by the wizard.
  void OnExport();

 signals:
  // The "Select Datasets" dialog was opened (tests and the integration watch it).
  void selectionDialogShown(QWidget* dialog);
  // The read-out is about to empty the store: views drop every reference into it.
  void storeAboutToBeReplaced();
  // The "Open From Archive" dialog was opened (tests watch it).
  void archiveDialogShown(QWidget* dialog);

 private:
  bool ConnectionBusy() const;

  std::unique_ptr<CDatasetTree> store_;
  CurrentDataset current_;
  Session* session_ = nullptr;
  std::vector<ReceivedDataset> received_;
  QString source_;
  DeviceInfo loadedDevice_;
};

// The class name the document template uses.
using DatalogDocument = CDatalogDoc;

}  // namespace zep::gui
