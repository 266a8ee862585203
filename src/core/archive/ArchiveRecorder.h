#pragma once
// Keeps every complete dataset of a read-out in the archive as it arrives. Both front ends attach it
// to their read-out the same way (AttachReadoutArchive); a failure never stops the read-out: the
// recorder stops keeping and gives one message when the read-out ends.
#include <functional>
#include <memory>
#include <string>

#include "archive/MeasurementArchive.h"
#include "datalog/ReceivedDataset.h"

namespace zep {

class CDatasetReadout;
struct DeviceInfo;

class ArchiveRecorder : public ReadoutRecorder {
 public:
  using Report = std::function<void(const std::string& message)>;

  ArchiveRecorder(std::string path, const DeviceInfo& device, Report report);

  void OnDatasetReceived(const ReceivedDataset& dataset) override;
  void OnReadoutEnded() override;

  int Kept() const { return readout_.kept; }
  std::int64_t ReadoutId() const { return readout_.id; }
  const std::string& Message() const { return message_; }

 private:
  std::string path_;
  ArchiveReadout readout_;
  Report report_;
  MeasurementArchive archive_;
  bool opened_ = false;
  bool failed_ = false;
  std::string message_;
};

// Attaches a recorder to `readout` unless keeping is off (the setting, or `enabled` false: --no-archive).
// `report` receives the one message of a failure, at the end of the read-out. Answers the recorder.
std::shared_ptr<ArchiveRecorder> AttachReadoutArchive(CDatasetReadout& readout, const DeviceInfo& device,
                                                      bool enabled, ArchiveRecorder::Report report);

}  // namespace zep
