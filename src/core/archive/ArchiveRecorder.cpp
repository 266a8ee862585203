#include "archive/ArchiveRecorder.h"

#include "datalog/DatasetReadout.h"
#include "link/DeviceInfo.h"

namespace zep {

ArchiveRecorder::ArchiveRecorder(std::string path, const DeviceInfo& device, Report report)
    : path_(std::move(path)), report_(std::move(report)) {
  readout_.serialNumber = device.serialNumber;
  readout_.deviceType = device.deviceType;
  readout_.deviceId = device.deviceId;
  readout_.firmware = device.firmwareVersion;
}

void ArchiveRecorder::OnDatasetReceived(const ReceivedDataset& dataset) {
  if (failed_) return;
  // Opened with the first dataset, so that a read-out that reads nothing leaves no file behind.
  if (!opened_) {
    opened_ = true;
    if (!archive_.Open(path_, MeasurementArchive::Access::Write) || !archive_.Writable()) {
      failed_ = true;
      message_ = archive_.Message();
      archive_.Close();
      return;
    }
  }
  if (archive_.Keep(readout_, dataset) == 0) {
    failed_ = true;
    message_ = archive_.Message();
    archive_.Close();
  }
}

void ArchiveRecorder::OnReadoutEnded() {
  archive_.Close();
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
