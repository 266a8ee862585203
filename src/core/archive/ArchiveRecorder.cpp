#include "archive/ArchiveRecorder.h"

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

ArchiveRecorder::ArchiveRecorder(std::string location, const DeviceInfo& device, Report report)
    : report_(std::move(report)), writer_(std::move(location), kWriterNiceness) {
  readout_.serialNumber = device.serialNumber;
  readout_.deviceType = device.deviceType;
  readout_.deviceId = device.deviceId;
  readout_.firmware = device.firmwareVersion;
  readout_.calibrationDate = device.calibrationDateText;
}

ArchiveRecorder::~ArchiveRecorder() { Finish(); }

void ArchiveRecorder::Describe(const ReadoutTags& tags) {
  // Before the first job, so the writer's thread reads them only after this (through its queue's lock).
  if (tags.project) readout_.project = *tags.project;
  if (tags.site) readout_.site = *tags.site;
  if (tags.note) readout_.note = *tags.note;
}

void ArchiveRecorder::OnDatasetReceived(const ReceivedDataset& dataset) {
  std::lock_guard lock(mutex_);
  if (ending_) return;
  writer_.Post([this, dataset](MeasurementArchive& archive, const std::string& location) {
    Write(archive, location, dataset);
  });
}

void ArchiveRecorder::Finish() {
  {
    std::lock_guard lock(mutex_);
    if (ending_) return;
    ending_ = true;
  }
  // The file is let go with the read-out: another program may want it next.
  writer_.Post([](MeasurementArchive& archive, const std::string&) { archive.Close(); });
  writer_.Drain();
}

void ArchiveRecorder::Write(MeasurementArchive& archive, const std::string& location, const ReceivedDataset& dataset) {
  if (failed_) return;
  // Opened with the first dataset, so that a read-out that reads nothing leaves no file behind.
  if (!opened_) {
    opened_ = true;
    if (!archive.Open(location, MeasurementArchive::Access::Write) || !archive.Writable()) {
      failed_ = true;
      message_ = NotKept(archive, archive.Message());
      archive.Close();
      return;
    }
    // Nothing goes into a damaged file: it would bury the damage under new datasets.
    if (const auto sound = archive.CheckBeforeWriting(); !sound) {
      failed_ = true;
      message_ = NotKept(archive, sound.error().message);
      archive.Close();
      return;
    }
  }
  if (archive.Keep(readout_, dataset) == 0) {
    failed_ = true;
    message_ = archive.State() == ArchiveState::Damaged ? NotKept(archive, archive.Message()) : archive.Message();
    archive.Close();
  }
}

void ArchiveRecorder::OnReadoutEnded() {
  Finish();
  if (!message_.empty() && report_) report_(message_);
  report_ = nullptr;
}

std::shared_ptr<ArchiveRecorder> AttachReadoutArchive(CDatasetReadout& readout, const DeviceInfo& device,
                                                      const std::string& location, bool enabled,
                                                      ArchiveRecorder::Report report) {
  if (!enabled || !KeepReadoutsInArchive()) return nullptr;
  auto recorder = std::make_shared<ArchiveRecorder>(location, device, std::move(report));
  readout.SetRecorder(recorder);
  return recorder;
}

}  // namespace zep
