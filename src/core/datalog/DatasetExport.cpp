/*
 * Writes the selected sub-datasets of a dataset tree to CSV or Excel files, either as one file or
 * as one file per dataset, from a worker thread. RunExport counts the selected sub-datasets, then
 * feeds each dataset of the flagged devices, sorted by serial number, through ExportRun. ExportRun
 * opens, numbers and closes files through an ExportOutput. CsvOutput and XlsxOutput both write
 * into a new file beside the target and rename it into place when they close. ExportWorker runs
 * the job on its own thread, and WorkerHost passes notifications and questions to the dispatcher's
 * thread, waiting for answers while watching the stop flag.
 */
#include "datalog/DatasetExport.h"

#include <sys/resource.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "app/AppStrings.h"
#include "app/Dispatcher.h"
#include "app/OutputFile.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "base/OleDate.h"
#include "datalog/DatasetTree.h"
#include "datalog/ExportRecord.h"
#include "datalog/ExportRun.h"
#include "datalog/XlsxRecord.h"

namespace zep {

void ExportSelectionContext::ApplySelection(CDatasetTree& store) const {
  // A complete export flags everything. Otherwise a device is flagged only when one of its dataset
  // headers has a sub-dataset selected, and RunExport exports flagged devices only.
  if (completeDatabase_) {
    store.SetAllFlags(true);
    return;
  }
  for (std::size_t i = 0; i < store.DeviceCount(); ++i) {
    CDeviceNode* dev = store.DeviceAt(i);
    bool any = false;
    for (std::size_t j = 0; j < dev->DatasetCount() && !any; ++j)
      any = dev->DatasetAt(j)->Header() && dev->DatasetAt(j)->Header()->AnySelected();
    dev->DatasetNodeBase::SetFlag(any);
  }
}

std::string NumberedFileName(const std::string& chosen, int k) {
  // Example: "out/data.csv" with k 3 gives "out/data3.csv", and "my.dir/data" gives
  // "my.dir/data3", since a dot before the last slash belongs to a folder name.
  std::size_t dot = chosen.rfind('.');
  std::size_t slash = chosen.rfind('/');
  std::string base = chosen, ext;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    base = chosen.substr(0, dot);
    ext = chosen.substr(dot);
  }
  return base + std::to_string(k) + ext;
}

// Returns an empty string when writing looks possible. An existing file must be writable, and a
// temporary file must be creatable beside it; that probe file is removed at once.
std::string ExportWriteProblem(const std::string& path) {
  if (!IsReplaceableOutput(path)) return LoadString("datalog.ExportNotAFile");
  if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
    return std::generic_category().message(errno);
  std::string temp;
  const int fd = CreateTempBeside(path, temp);
  if (fd < 0) return std::generic_category().message(errno);
  ::close(fd);
  ::unlink(temp.c_str());
  return {};
}

std::string WriteFailedMessage(const std::string& path, const std::string& reason, bool workbook) {
  std::string text = workbook ? Substitute(LoadString("datalog.ExportWorkbookFailed"), {ShortFileName(path, 30)})
                              : Substitute(LoadString(str::kWriteFailed), {ShortFileName(path, 30)});
  std::error_code ec;
  // When the absolute path cannot be formed, the parent of the path as given is used.
  std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
  if (ec) folder = std::filesystem::path(path).parent_path();
  if (!reason.empty()) text += "\n\n" + reason;
  return text + "\n" + Substitute(LoadString("datalog.ExportFolder"), {folder.string()});
}

std::string SuggestedExportFileName(const std::string& deviceType, const std::string& serial, const DateTimeParts& day,
                                    bool excel) {
  return SuggestedFileName(deviceType, serial, day, excel ? ".xls" : ".csv");
}

std::string SuggestedFileName(const std::string& deviceType, const std::string& serial, const DateTimeParts& day,
                              std::string_view extension) {
  // Writes the last two decimal digits, so month 3 gives "03" and month 12 gives "12".
  auto two = [](int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); };
  std::string name;
  // An empty device type or serial leaves out both the part and its underscore, so the name may
  // start with the date.
  for (const std::string& part : {deviceType, serial})
    if (!part.empty()) name += part + "_";
  name += std::to_string(day.year) + "-" + two(day.month) + "-" + two(day.day);
  // Characters a file name cannot hold or that a shell makes awkward.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ' ' || c == ':' || c == '*' || c == '?') c = '_';
  return name.append(extension);
}

class ExportOutput {
 public:
  virtual ~ExportOutput() = default;
  virtual bool Open(const std::string& path) = 0;
  virtual bool Write(const CDatasetData& data, int datasetNo, int subNo) = 0;
  virtual bool EndDataset() = 0;  // after the dataset's last data object
  virtual bool Close() = 0;       // saves the current file
  // After a cancel (keepWritten: a CSV file keeps what was written) or a failure.
  virtual void Abandon(bool keepWritten) = 0;
};

namespace {

// CSV text is collected in memory and written once it reaches 1 MiB or a dataset ends.
constexpr std::size_t kCsvFlushBytes = 1 << 20;

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string SystemReason() { return errno ? std::generic_category().message(errno) : std::string(); }

// The file is written to a new file of its own beside its final name and renamed into place, so a
// failure or a kill never leaves a half-replaced file and two exports never share one. A cancelled
// CSV export keeps what it wrote.
bool CanWriteTo(const std::string& path) {
  // A missing file passes; an existing one must be writable.
  return IsReplaceableOutput(path) && (!FileExists(path) || ::access(path.c_str(), W_OK) == 0);
}

class CsvOutput : public ExportOutput {
 public:
  CsvOutput(const ExportFormatParameters& params, ExportHost& host) : params_(params), host_(host) {}
  ~CsvOutput() override { Abandon(false); }

  bool Open(const std::string& path) override {
    path_ = path;
    if (!CanWriteTo(path)) return Fail(ExportWriteProblem(path));
    const int fd = CreateTempBeside(path, temp_);
    if (fd < 0) return Fail();
    file_ = ::fdopen(fd, "wb");
    // On failure the stream or the bare descriptor is closed and the temporary file removed, and
    // the target is not touched.
    if (!file_ || !SetOutputMode(fd, path)) {
      if (file_) std::fclose(file_); else ::close(fd);
      file_ = nullptr;
      ::unlink(temp_.c_str());
      return Fail();
    }
    return true;
  }
  bool Write(const CDatasetData& data, int datasetNo, int subNo) override {
    WriteCsvRecord(data, buf_, params_, datasetNo, subNo);
    // The size is checked after the record is appended, so one record can push the buffer past the
    // limit before it is written.
    return buf_.size() < kCsvFlushBytes || Flush();
  }
  bool EndDataset() override {
    // An empty line separates datasets, and every dataset end reaches the file.
    buf_ += "\r\n";
    return Flush();
  }
  bool Close() override {
    if (!file_) return true;
    bool ok = Flush();
    // The data is flushed and synced before the close and the rename. Each step runs even after an
    // earlier one failed, so fclose is always called.
    ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0 && ok;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (ok) return ReplaceWithTemp(temp_, path_) || Fail();
    ::unlink(temp_.c_str());
    return Fail();
  }
  void Abandon(bool keepWritten) override {
    if (!file_) return;
    // Only a cancel keeps the written text. A failed flush or a false keepWritten removes the
    // temporary file and leaves the old target.
    bool ok = keepWritten && Flush();
    std::fclose(file_);
    file_ = nullptr;
    // A cancelled export leaves what it wrote under the chosen name; a failed one leaves the old file.
    if (ok) ok = ReplaceWithTemp(temp_, path_);
    if (!ok) ::unlink(temp_.c_str());
  }

 private:
  bool Flush() {
    if (buf_.empty()) return true;
    bool ok = std::fwrite(buf_.data(), 1, buf_.size(), file_) == buf_.size();
    buf_.clear();
    return ok || Fail();
  }
  // The reason is the system's word on the call that just failed.
  bool Fail(std::string reason = SystemReason()) {
    // Only the first failure of an output object is shown; later failures return false without a
    // message.
    if (!failed_) {
      failed_ = true;
      host_.ShowMessage(WriteFailedMessage(path_, reason), mb::kOk | mb::kIconStop);
    }
    return false;
  }

  const ExportFormatParameters& params_;
  ExportHost& host_;
  std::string path_, temp_;
  std::FILE* file_ = nullptr;
  std::string buf_;
  bool failed_ = false;
};

// A workbook written in constant-memory mode holds a temporary file open per worksheet until it is
// saved: a workbook of more sub-datasets than the usual soft limit of 1024 open files needs more.
void AllowOpenFilesUpToTheHardLimit() {
  rlimit limit{};
  // Only the soft limit is raised, up to the hard one. A failure here is ignored and the export
  // goes on.
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

class XlsxOutput : public ExportOutput {
 public:
  XlsxOutput(const ExportFormatParameters& params, ExportHost& host) : params_(params), host_(host) {}
  ~XlsxOutput() override { Abandon(false); }

  bool Open(const std::string& path) override {
    path_ = path;
    if (!CanWriteTo(path)) return Fail(ExportWriteProblem(path));
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    AllowOpenFilesUpToTheHardLimit();
    fd_ = CreateTempBeside(path, temp_);
    if (fd_ < 0 || !SetOutputMode(fd_, path)) {
      CloseTemp(true);
      return Fail();
    }
    // The library opens the file by name; the descriptor's own name reaches the very file made
    // above even if someone swapped the name meanwhile.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    // Falls back to the temporary file's name when the descriptor path is not writable.
    workbook_ = workbook_new_opt((::access(self.c_str(), W_OK) == 0 ? self : temp_).c_str(), &options);
    if (!workbook_) {
      CloseTemp(true);
      return Fail();
    }
    // One bold format is passed to every sheet's WriteExcelRecord.
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    return true;
  }
  bool Write(const CDatasetData& data, int datasetNo, int subNo) override {
    // Sheet names read "datasetNo,subNo", for example "4,2" for the second selected sub-dataset of
    // the fourth dataset.
    std::string name = std::to_string(datasetNo) + "," + std::to_string(subNo);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, name.c_str());
    // The library gives no error code here, so the message carries no reason.
    if (!sheet) return Fail({});
    const lxw_error e = WriteExcelRecord(data, sheet, bold_, params_, datasetNo, subNo);
    if (e != LXW_NO_ERROR) return Fail(lxw_strerror(e));
    return true;
  }
  bool EndDataset() override { return true; }
  bool Close() override {
    if (!workbook_) return true;
    lxw_error e = workbook_close(workbook_);
    workbook_ = nullptr;
    // workbook_close writes the workbook through its name, and syncing the kept descriptor then
    // pushes that same file to disk before the rename.
    const bool synced = ::fsync(fd_) == 0;
    CloseTemp(false);
    if (e != LXW_NO_ERROR || !synced) {
      const std::string reason = e != LXW_NO_ERROR ? std::string(lxw_strerror(e)) : SystemReason();
      ::unlink(temp_.c_str());
      return Fail(reason);
    }
    return ReplaceWithTemp(temp_, path_) || Fail();
  }
  void Abandon(bool) override {
    // A workbook not yet saved is discarded.
    if (!workbook_) return;
    workbook_close(workbook_);
    workbook_ = nullptr;
    CloseTemp(true);
  }

 private:
  void CloseTemp(bool remove) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (remove && !temp_.empty()) ::unlink(temp_.c_str());
  }
  bool Fail(std::string reason = SystemReason()) {
    if (!failed_) {
      failed_ = true;
      host_.ShowMessage(WriteFailedMessage(path_, reason, true), mb::kOk | mb::kIconStop);
    }
    return false;
  }

  const ExportFormatParameters& params_;
  ExportHost& host_;
  std::string path_, temp_;
  int fd_ = -1;
  lxw_workbook* workbook_ = nullptr;
  lxw_format* bold_ = nullptr;
  bool failed_ = false;
};

}  // namespace

ExportRun::ExportRun(const ExportFormatParameters& params, std::string path, ExportHost& host)
    : params_(params), path_(std::move(path)), host_(host) {
  // exportToExcel picks the workbook output; otherwise CSV is written.
  if (params_.exportToExcel) out_ = std::make_unique<XlsxOutput>(params_, host_);
  else out_ = std::make_unique<CsvOutput>(params_, host_);
}

ExportRun::~ExportRun() = default;

bool ExportRun::Begin() {
  // A single CSV file is opened before anything else; workbooks when their first dataset comes.
  if (params_.exportToExcel && params_.multipleFiles) return true;
  open_ = out_->Open(path_);
  return open_;
}

bool ExportRun::Write(const CDatasetNode& node, int datasetNo) {
  const CDatasetHeader* header = node.Header();
  if (!header || !header->AnySelected()) return true;

  // With multiple files, each exported dataset closes the current file and opens its own. Once
  // firstExported_ is false, each name is path_ with the next file number, and a dataset skipped
  // with No still uses up its number.
  if (params_.multipleFiles) {
    std::string name = path_;
    if (!firstExported_) {
      name = NumberedFileName(path_, ++fileNo_);
      if (!yesToAll_ && FileExists(name)) {
        const int answer = host_.AskReplaceFile(name);
        // Cancel keeps what the current file holds, as a stop request does.
        if (answer == id::kCancel) {
          out_->Abandon(true);
          return false;
        }
        if (answer == id::kNo) return true;
        if (answer == id::kYesToAll) yesToAll_ = true;
      }
    }
    firstExported_ = false;
    // A failed Close has already shown its message, and the next file is not opened.
    const bool closed = !open_ || out_->Close();
    open_ = false;
    if (!closed) return false;
    if (!out_->Open(name)) return false;
    open_ = true;
  }

  int written = 0;
  // Stop is checked before each sub-dataset, so it takes effect between writes. written numbers
  // only the selected sub-datasets, from 1, and the dataset's name is announced before its first
  // one.
  for (std::size_t k = 0; k < node.DataCount(); ++k) {
    if (host_.StopRequested()) {
      out_->Abandon(true);
      return false;
    }
    if (!header->IsSubSelected(static_cast<int>(k))) continue;
    if (written == 0) host_.Notify({exportcode::kName, 0, header->DisplayName()});
    host_.Notify({exportcode::kStep, 0, {}});
    ++written;
    if (!out_->Write(*node.DataAt(k), datasetNo, written)) {
      out_->Abandon(false);
      return false;
    }
  }
  if (!out_->EndDataset()) {
    out_->Abandon(false);
    return false;
  }
  // Each workbook is saved as soon as its dataset ends. A CSV file in this mode stays open until
  // the next dataset or Finish.
  if (params_.exportToExcel && params_.multipleFiles) {
    open_ = false;
    if (!out_->Close()) return false;
  }
  return true;
}

// Saves the file that is still open, if any.
bool ExportRun::Finish() {
  if (!open_) return true;
  open_ = false;
  return out_->Close();
}

namespace {

// The flagged devices, by serial number.
std::vector<const CDeviceNode*> ExportedDevices(const CDatasetTree& store) {
  std::vector<const CDeviceNode*> devices;
  for (std::size_t i = 0; i < store.DeviceCount(); ++i)
    if (store.DeviceAt(i)->Flag()) devices.push_back(store.DeviceAt(i));
  // stable_sort keeps tree order among devices with equal serial numbers.
  std::stable_sort(devices.begin(), devices.end(), [](const CDeviceNode* a, const CDeviceNode* b) {
    return a->Device().SerialNumber() < b->Device().SerialNumber();
  });
  return devices;
}

}  // namespace

bool RunExport(const CDatasetTree& store, const ExportFormatParameters& params, const std::string& path,
               ExportHost& host) {
  auto failed = [&host] {
    host.Notify({exportcode::kFailed, 0, {}});
    return false;
  };

  const std::vector<const CDeviceNode*> devices = ExportedDevices(store);
  int total = 0;
  // The progress range is the number of sub-selection entries equal to 1 over the flagged devices,
  // matching one kStep per written sub-dataset.
  for (const CDeviceNode* dev : devices)
    for (std::size_t j = 0; j < dev->DatasetCount(); ++j)
      if (const CDatasetHeader* h = dev->DatasetAt(j)->Header())
        for (auto f : h->subSelected) total += f == 1 ? 1 : 0;
  host.Notify({exportcode::kRange, total, {}});

  ExportRun run(params, path, host);
  if (!run.Begin()) return failed();
  int datasetNo = 0;
  // datasetNo counts every dataset, selected or not, so numbers follow positions in the sorted
  // device order.
  for (const CDeviceNode* dev : devices)
    for (std::size_t j = 0; j < dev->DatasetCount(); ++j)
      if (!run.Write(*dev->DatasetAt(j), ++datasetNo)) return failed();
  if (!run.Finish()) return failed();
  return true;
}

// ---- the worker ---------------------------------------------------------------------------------

namespace {

constexpr auto kAnswerPollInterval = std::chrono::milliseconds(50);

// Runs the export's questions on the dispatcher's thread and waits for the answer; a stop request
// while waiting counts as Cancel, and a question not yet shown is then not shown at all.
class WorkerHost : public ExportHost {
 public:
  WorkerHost(Dispatcher& d, Prompts& p, std::shared_ptr<std::atomic<bool>> stop,
             std::function<void(const ExportNotification&)> notify)
      : dispatcher_(d), prompts_(p), stop_(std::move(stop)), notify_(std::move(notify)) {}

  void Notify(const ExportNotification& n) override {
    // The callback is copied into the posted task, so it runs on the dispatcher's thread whether
    // or not this host still exists.
    auto notify = notify_;
    dispatcher_.Post([notify, n] {
      if (notify) notify(n);
    });
  }
  bool StopRequested() override { return stop_->load(); }
  int ShowMessage(const std::string& text, unsigned typeWord) override {
    // A stop while waiting counts as OK for a message and as Cancel for the replace question.
    return Ask([text, typeWord](Prompts& p) { return p.ShowMessage(text, typeWord); }, id::kOk);
  }
  int AskReplaceFile(const std::string& path) override {
    return Ask([path](Prompts& p) { return p.AskReplaceFile(path); }, id::kCancel);
  }

 private:
  struct Pending {
    std::mutex m;
    std::condition_variable cv;
    bool answered = false;
    bool abandoned = false;
    int answer = 0;
  };

  // The posted task holds its own reference to Pending, so Pending stays valid after Ask returns
  // on a stop. The 50 ms poll lets a stop be noticed while a question is open. An abandoned
  // question that has not started is skipped, and an answer that comes after abandoning is
  // discarded.
  int Ask(std::function<int(Prompts&)> question, int onStop) {
    auto pending = std::make_shared<Pending>();
    Prompts* prompts = &prompts_;
    dispatcher_.Post([pending, prompts, question] {
      {
        std::lock_guard lock(pending->m);
        if (pending->abandoned) return;
      }
      int answer = question(*prompts);
      std::lock_guard lock(pending->m);
      pending->answer = answer;
      pending->answered = true;
      pending->cv.notify_all();
    });
    std::unique_lock lock(pending->m);
    while (!pending->answered) {
      pending->cv.wait_for(lock, kAnswerPollInterval);
      if (!pending->answered && stop_->load()) {
        pending->abandoned = true;
        return onStop;
      }
    }
    return pending->answer;
  }

  Dispatcher& dispatcher_;
  Prompts& prompts_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::function<void(const ExportNotification&)> notify_;
};

}  // namespace

ExportWorker::ExportWorker(Dispatcher& dispatcher, Prompts& prompts) : dispatcher_(dispatcher), prompts_(prompts) {}

ExportWorker::~ExportWorker() {
  // Stops a running job and joins it, so the thread ends before the worker's members are
  // destroyed.
  RequestStop();
  Wait();
}

bool ExportWorker::Start(const CDatasetTree& store, const ExportFormatParameters& params, std::string path,
                         std::function<void(const ExportNotification&)> notify) {
  // The tree is used by pointer from the job thread, so it must stay alive until the job ends;
  // params and path are copied.
  const CDatasetTree* tree = &store;
  return StartJob([tree, params, path = std::move(path)](ExportHost& host) { return RunExport(*tree, params, path, host); },
                  std::move(notify));
}

bool ExportWorker::StartJob(std::function<bool(ExportHost&)> job, std::function<void(const ExportNotification&)> notify) {
  // A new job is refused while a thread is joinable, even one that has finished, so Wait must join
  // it first.
  if (thread_.joinable()) return false;
  stop_->store(false);
  running_->store(true);
  auto host = std::make_shared<WorkerHost>(dispatcher_, prompts_, stop_, std::move(notify));
  auto running = running_;
  // If the thread cannot be created, Start returns false and running_ is reset.
  try {
    thread_ = std::thread([host, running, job = std::move(job)] {
      try {
        // kDone is sent only on success; RunExport posts kFailed itself for its own failures.
        if (job(*host)) host->Notify({exportcode::kDone, 0, {}});
      } catch (...) {
        // Nothing crosses the thread boundary: out of memory and the like end the run with str::kInternalError.
        host->ShowMessage(LoadString(str::kInternalError), mb::kOk | mb::kIconStop);
        host->Notify({exportcode::kFailed, 0, {}});
      }
      // running is cleared last, after the final notification has been posted.
      running->store(false);
    });
  } catch (const std::system_error&) {
    running_->store(false);
    return false;
  }
  return true;
}

void ExportWorker::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace zep
