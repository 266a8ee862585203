#pragma once
// The export run: walks the store in export order and writes the selected sub-datasets to one CSV
// file or workbook, or one per dataset, reporting progress with the notification codes 0-4.
#include "datalog/ExportFormat.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace zep {

class CDatasetTree;
struct DateTimeParts;
class Dispatcher;
class Prompts;

// Notifications of the export run to its progress display.
namespace exportcode {
constexpr int kRange = 0;   // value: number of sub-datasets to write
constexpr int kStep = 1;    // one sub-dataset written next
constexpr int kName = 2;    // datasetName: the dataset being written
constexpr int kDone = 3;
constexpr int kFailed = 4;  // failed or cancelled
}  // namespace exportcode

struct ExportNotification {
  int code = 0;
  int value = 0;
  std::string datasetName;
};

// The selection kind chosen at the start of the export ("Complete Database" or "Selected Datasets").
class ExportSelectionContext {
 public:
  void NoteSelectionKind(bool completeDatabase) { completeDatabase_ = completeDatabase; }
  bool CompleteDatabase() const { return completeDatabase_; }
  // Complete database: flags every node and selects every sub-dataset. Otherwise flags each device
  // that has a selected sub-dataset; the dataset selections stay as the user left them.
  void ApplySelection(CDatasetTree& store) const;

 private:
  bool completeDatabase_ = false;
};

// What the run needs from its surroundings; called on the thread that runs the export.
class ExportHost {
 public:
  virtual ~ExportHost() = default;
  virtual void Notify(const ExportNotification& n) = 0;
  virtual bool StopRequested() = 0;
  virtual int ShowMessage(const std::string& text, unsigned typeWord) = 0;
  // id::kYes, id::kYesToAll, id::kNo or id::kCancel.
  virtual int AskReplaceFile(const std::string& path) = 0;
};

// The n-th further file of a separate-files export: "run.csv" -> "run1.csv"; no extension when the
// last "." is not in the file name.
std::string NumberedFileName(const std::string& chosen, int k);

// Empty when a file can be written under `path` (checked by making and removing a file beside it);
// else the system's reason.
std::string ExportWriteProblem(const std::string& path);
// "Unable to write file ..." (or the workbook's form), followed by the reason and the folder.
std::string WriteFailedMessage(const std::string& path, const std::string& reason, bool workbook = false);
// A file name that says what is in it: device type (when known), serial number and the date, with
// the extension of the chosen file type: "ZEP_A-0001_2025-05-15.csv".
std::string SuggestedExportFileName(const std::string& deviceType, const std::string& serial, const DateTimeParts& day,
                                    bool excel);
// The same name with any extension (".pdf", ".zepdata"), for every file the user saves.
std::string SuggestedFileName(const std::string& deviceType, const std::string& serial, const DateTimeParts& day,
                              std::string_view extension);

// Runs the export on the calling thread; true when everything selected was written (notification 3
// is posted by the caller of this function, see ExportWorker).
bool RunExport(const CDatasetTree& store, const ExportFormatParameters& params, const std::string& path,
               ExportHost& host);

// The export on its own thread. Notifications arrive on the dispatcher's thread; messages and the
// replace question are asked there too, while the worker waits for the answer.
class ExportWorker {
 public:
  ExportWorker(Dispatcher& dispatcher, Prompts& prompts);
  ~ExportWorker();  // stops and waits
  ExportWorker(const ExportWorker&) = delete;
  ExportWorker& operator=(const ExportWorker&) = delete;

  // The store must stay unchanged until the worker has ended. False when the thread cannot start.
  bool Start(const CDatasetTree& store, const ExportFormatParameters& params, std::string path,
             std::function<void(const ExportNotification&)> notify);
  // Another export on the thread (one that reads its datasets as it goes); notification 3 follows
  // when `job` answers true.
  bool StartJob(std::function<bool(ExportHost&)> job, std::function<void(const ExportNotification&)> notify);
  // Cancel: the run stops before its next data object (notification 4). Then Wait.
  void RequestStop() { stop_->store(true); }
  void Wait();
  bool IsRunning() const { return running_->load(); }

 private:
  Dispatcher& dispatcher_;
  Prompts& prompts_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
  std::thread thread_;
};

}  // namespace zep
