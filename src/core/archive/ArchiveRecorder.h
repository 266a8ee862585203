#pragma once
// Keeps every complete dataset of a read-out in the archive as it arrives. Both front ends attach it
// to their read-out the same way (AttachReadoutArchive); a failure never stops the read-out: the
// recorder stops keeping and gives one message when the read-out ends. The SQLite work runs on a
// thread of its own, so that the read-out's thread never waits for the disk.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "archive/MeasurementArchive.h"
#include "datalog/ReceivedDataset.h"

namespace zep {

class CDatasetReadout;
struct DeviceInfo;

class ArchiveRecorder : public ReadoutRecorder {
 public:
  using Report = std::function<void(const std::string& message)>;

  ArchiveRecorder(std::string path, const DeviceInfo& device, Report report);
  ~ArchiveRecorder() override;

  void OnDatasetReceived(const ReceivedDataset& dataset) override;
  // Waits for the datasets still being written, then reports a failure.
  void OnReadoutEnded() override;

  // After OnReadoutEnded: how many datasets were kept, under which read-out, and why not all.
  int Kept() const { return readout_.kept; }
  std::int64_t ReadoutId() const { return readout_.id; }
  const std::string& Message() const { return message_; }

 private:
  void Run();
  void Write(const ReceivedDataset& dataset);
  void Finish();

  std::string path_;
  ArchiveReadout readout_;  // the writer's, read after it ended
  Report report_;
  MeasurementArchive archive_;
  bool opened_ = false;
  bool failed_ = false;
  std::string message_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<ReceivedDataset> queue_;
  bool ending_ = false;
  std::thread writer_;
};

// Attaches a recorder to `readout` unless keeping is off (the setting, or `enabled` false: --no-archive).
// `report` receives the one message of a failure, at the end of the read-out. Answers the recorder.
std::shared_ptr<ArchiveRecorder> AttachReadoutArchive(CDatasetReadout& readout, const DeviceInfo& device,
                                                      bool enabled, ArchiveRecorder::Report report);

}  // namespace zep
