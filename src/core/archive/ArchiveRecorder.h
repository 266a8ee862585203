#pragma once
// Keeps every complete dataset of a read-out in the archive as it arrives. Both front ends attach it
// to their read-out the same way (AttachReadoutArchive); a failure never stops the read-out: the
// recorder stops keeping and gives one message when the read-out ends. The writing runs on an
// ArchiveWriter, so that the read-out's thread never waits for the disk.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "archive/ArchiveWriter.h"
#include "datalog/ReceivedDataset.h"

namespace zep {

class CDatasetReadout;
struct DeviceInfo;

class ArchiveRecorder : public ReadoutRecorder {
 public:
  using Report = std::function<void(const std::string& message)>;

  ArchiveRecorder(std::string location, const DeviceInfo& device, Report report);
  ~ArchiveRecorder() override;

  // The project, site and note the read-out is kept with; before its first dataset.
  void Describe(const ReadoutTags& tags);
  void OnDatasetReceived(const ReceivedDataset& dataset) override;
  // Waits for the datasets still being written, then reports a failure.
  void OnReadoutEnded() override;

  // After OnReadoutEnded: how many datasets were kept, under which read-out, and why not all.
  int Kept() const { return readout_.kept; }
  std::int64_t ReadoutId() const { return readout_.id; }
  const std::string& Message() const { return message_; }

 private:
  void Write(MeasurementArchive& archive, const std::string& location, const ReceivedDataset& dataset);
  void Finish();

  // Written by the writer's jobs only, read after it drained.
  ArchiveReadout readout_;
  bool opened_ = false;
  bool failed_ = false;
  std::string message_;

  Report report_;
  std::mutex mutex_;
  bool ending_ = false;
  ArchiveWriter writer_;  // last: its thread ends before the members its jobs use
};

// Attaches a recorder keeping into the archive at `location` to `readout` unless keeping is off (the
// setting, or `enabled` false: --no-archive).
// `report` receives the one message of a failure, at the end of the read-out. Answers the recorder.
std::shared_ptr<ArchiveRecorder> AttachReadoutArchive(CDatasetReadout& readout, const DeviceInfo& device,
                                                      const std::string& location, bool enabled,
                                                      ArchiveRecorder::Report report);

}  // namespace zep
