#pragma once
// Loading datasets from the device: count them, read every header, let the user choose, then read
// each sub-dataset of the chosen datasets into the dataset store. Runs as the device operation of a
// read-out connection; every reply arrives on the front-end thread.
#include "app/UpdateHint.h"
#include "datalog/DatasetSelectionModel.h"
#include "datalog/ReceivedDataset.h"
#include "link/DeviceOperation.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace zep {

class CDatasetTree;
class CDeviceNode;
class CDatasetNode;
class CDatasetHeader;
class CommandLink;
class Prompts;
class Session;
struct DeviceInfo;

// Read-out command keywords.
namespace kw {
inline constexpr char kDlNumber[] = "DL_NUMBER?";
inline constexpr char kDlInfo[] = "DL_INFO?";
inline constexpr char kDlDsInfo[] = "DL_DS_INFO?";
inline constexpr char kDlComment[] = "DL_COMMENT?";
inline constexpr char kDlData[] = "DL_DATA?";
}  // namespace kw

// The connected device as the read-out needs it.
struct ReadoutDevice {
  std::string serialNumber;
  int major = 0, minor = 0, patch = 0;

  // Firmware 1.5 and later lists headers with "DL_INFO?" and has sub-datasets.
  bool IsNewGeneration() const { return major > 1 || (major == 1 && minor >= 5); }
};

// Serial number and firmware version of the connected device.
ReadoutDevice ReadoutDeviceFrom(const DeviceInfo& info);

// Before a read-out replaces loaded datasets: str::kReplaceLoadedDatasets, Yes/No. True to go on.
bool ConfirmReplaceLoadedDatasets(const CDatasetTree& store, Prompts& prompts);

class CDatasetReadout : public DeviceOperation {
 public:
  // `changed` is called with UpdateHint::DatasetAdded and the device node after each new dataset, and with
  // UpdateHint::None and no node when the read-out ended after its data phase began (the store changed).
  using ViewNotify = std::function<void(UpdateHint hint, CDeviceNode* node)>;

  CDatasetReadout(CDatasetTree& store, ReadoutDevice device, Prompts& prompts,
                  DatasetSelectionPrompt& selection, ViewNotify changed = {});

  // Starts the operation on `link` (count 1) and sends "DL_NUMBER?".
  static std::shared_ptr<CDatasetReadout> Begin(CommandLink& link, CDatasetTree& store, ReadoutDevice device,
                                                Prompts& prompts, DatasetSelectionPrompt& selection,
                                                ViewNotify changed = {});

  // "Load From Device" on a session: registers the read-out as the session's read-out action and
  // connects; the read-out starts when the connect sequence completes. Ask
  // ConfirmReplaceLoadedDatasets first. False when the action cannot start (busy, no port).
  // `started` receives the read-out when it begins.
  static bool RequestOnSession(Session& session, CDatasetTree& store, Prompts& prompts,
                               DatasetSelectionPrompt& selection, ViewNotify changed,
                               std::function<void(std::shared_ptr<CDatasetReadout>)> started = {});
  // The registration alone, for a caller that requests the action itself.
  static void RegisterOnSession(Session& session, CDatasetTree& store, Prompts& prompts,
                                DatasetSelectionPrompt& selection, ViewNotify changed,
                                std::function<void(std::shared_ptr<CDatasetReadout>)> started = {});

  void OnReply(const CommandRequest& command, int result) override;
  void OnFinished() override;

  bool HeaderPhase() const { return headerPhase_; }
  bool DataPhaseBegun() const { return dataPhase_; }
  int DatasetCount() const { return datasetCount_; }
  // True after the last selected sub-dataset was read.
  bool Completed() const { return completed_; }
  // The selection the dialog shows (valid while the headers are held).
  DatasetSelectionModel& Selection() { return model_; }
  // Receives every complete dataset as it arrives, with the texts the device sent.
  void SetRecorder(std::shared_ptr<ReadoutRecorder> recorder) { recorder_ = std::move(recorder); }

 private:
  struct Entry {
    std::unique_ptr<CDatasetHeader> header;
    std::string info, comment;  // the replies as received
    bool Selected() const;
  };

  void Fail();  // ends the operation and shows str::kInternalError
  void RequestHeader(int n);
  void NextHeader();
  void ShowSelection();
  void BeginDataPhase();
  void RequestData();
  void OnData(const std::string& reply);
  void NextData();
  void RecordCurrent();

  CDatasetTree& store_;
  ReadoutDevice device_;
  Prompts& prompts_;
  DatasetSelectionPrompt& selection_;
  ViewNotify changed_;
  const bool newGeneration_;
  const int recordVersion_;

  int datasetCount_ = 0;
  int headersReceived_ = 0;
  std::deque<Entry> entries_;  // the selection list, device order
  DatasetSelectionModel model_;
  bool dialogOpen_ = false;
  int deviceIndex_ = 0;
  int subIndex_ = 0;
  int subRecordsReceived_ = 0;
  CDeviceNode* currentDevice_ = nullptr;
  CDatasetNode* currentDataset_ = nullptr;
  bool headerPhase_ = true;
  bool dataPhase_ = false;
  bool completed_ = false;
  std::shared_ptr<ReadoutRecorder> recorder_;
  ReceivedDataset received_;
};

}  // namespace zep
