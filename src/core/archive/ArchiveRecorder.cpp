#include "archive/ArchiveRecorder.h"

#include <sys/resource.h>
#include <unistd.h>

#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "datalog/DatasetReadout.h"
#include "link/DeviceInfo.h"

namespace zep {

namespace {
constexpr int kWriterNiceness = 10;

// The archive's own messages for the states it cannot be written in say what is wrong; a read-out
// adds what that means for the datasets it read.
// (The texts of a foreign or newer file say that already.)
std::string NotKept(const MeasurementArchive& archive, const std::string& why) {
  if (why.empty() || archive.State() == ArchiveState::Foreign || archive.State() == ArchiveState::ReadOnlyNewer)
    return why;
  return Substitute(LoadString(text::kArchiveReadoutNotKept), {why});
}
}  // namespace

ArchiveRecorder::ArchiveRecorder(std::string path, const DeviceInfo& device, Report report)
    : path_(std::move(path)), report_(std::move(report)) {
  readout_.serialNumber = device.serialNumber;
  readout_.deviceType = device.deviceType;
  readout_.deviceId = device.deviceId;
  readout_.firmware = device.firmwareVersion;
  readout_.calibrationDate = device.calibrationDateText;
}

ArchiveRecorder::~ArchiveRecorder() { Finish(); }

void ArchiveRecorder::OnDatasetReceived(const ReceivedDataset& dataset) {
  std::lock_guard lock(mutex_);
  if (ending_) return;
  queue_.push_back(dataset);
  if (!writer_.joinable()) writer_ = std::thread([this] { Run(); });
  wake_.notify_one();
}

void ArchiveRecorder::Run() {
  // Below the read-out's threads: on a busy machine the line is served first, the disk a moment later.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWriterNiceness);
  for (;;) {
    ReceivedDataset next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      if (queue_.empty()) return;
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    Write(next);
  }
}

void ArchiveRecorder::Finish() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  archive_.Close();
}

void ArchiveRecorder::Write(const ReceivedDataset& dataset) {
  if (failed_) return;
  // Opened with the first dataset, so that a read-out that reads nothing leaves no file behind.
  if (!opened_) {
    opened_ = true;
    if (!archive_.Open(path_, MeasurementArchive::Access::Write) || !archive_.Writable()) {
      failed_ = true;
      message_ = NotKept(archive_, archive_.Message());
      archive_.Close();
      return;
    }
    // Nothing goes into a damaged file: it would bury the damage under new datasets.
    if (const auto sound = archive_.CheckBeforeWriting(); !sound) {
      failed_ = true;
      message_ = NotKept(archive_, sound.error().message);
      archive_.Close();
      return;
    }
  }
  if (archive_.Keep(readout_, dataset) == 0) {
    failed_ = true;
    message_ = archive_.State() == ArchiveState::Damaged ? NotKept(archive_, archive_.Message()) : archive_.Message();
    archive_.Close();
  }
}

void ArchiveRecorder::OnReadoutEnded() {
  Finish();
  if (!message_.empty() && report_) report_(message_);
  report_ = nullptr;
}

std::shared_ptr<ArchiveRecorder> AttachReadoutArchive(CDatasetReadout& readout, const DeviceInfo& device,
                                                      bool enabled, ArchiveRecorder::Report report) {
  if (!enabled || !KeepReadoutsInArchive()) return nullptr;
  auto recorder = std::make_shared<ArchiveRecorder>(ArchivePath(), device, std::move(report));
  readout.SetRecorder(recorder);
  return recorder;
}

}  // namespace zep
