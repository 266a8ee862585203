/*
 * Reads stored datasets off a connected device as one device operation. It first asks for the
 * dataset count, then for each header in turn, then lets the user pick datasets in a modal dialog.
 * Only after that does it clear the store and request the selected datasets' records one by one.
 * Replies come back through OnReply, which moves the operation from count to headers to data. Each
 * record becomes a dataset under the device found by serial number, and each finished dataset can
 * also be handed to a recorder.
 */
#include "datalog/DatasetReadout.h"

#include "app/AppStrings.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "datalog/DatalogStrings.h"
#include "datalog/DatasetTree.h"
#include "datalog/RecordFields.h"
#include "link/CommandLink.h"
#include "link/DeviceInfo.h"
#include "link/Session.h"

namespace zep {

bool ConfirmReplaceLoadedDatasets(const CDatasetTree& store, Prompts& prompts) {
  // An empty store needs no question; otherwise only a Yes answer lets the read-out replace it.
  if (!store.HasDatasets()) return true;
  return prompts.ShowMessage(LoadString(str::kReplaceLoadedDatasets), mb::kYesNo | mb::kIconQuestion) == id::kYes;
}

ReadoutDevice ReadoutDeviceFrom(const DeviceInfo& info) {
  ReadoutDevice device;
  device.serialNumber = info.serialNumber;
  // Unreadable version numbers count as 0.0.0.
  if (!info.GetVersionNumbers(device.major, device.minor, device.patch)) device.major = device.minor = device.patch = 0;
  return device;
}

bool CDatasetReadout::RequestOnSession(Session& session, CDatasetTree& store, Prompts& prompts,
                                       DatasetSelectionPrompt& selection, ViewNotify changed,
                                       std::function<void(std::shared_ptr<CDatasetReadout>)> started) {
  // The registered action holds raw pointers to the session, store, prompts and selection, so
  // these must outlive the registration.
  RegisterOnSession(session, store, prompts, selection, std::move(changed), std::move(started));
  return session.RequestAction(action::kReadout);
}

void CDatasetReadout::RegisterOnSession(Session& session, CDatasetTree& store, Prompts& prompts,
                                        DatasetSelectionPrompt& selection, ViewNotify changed,
                                        std::function<void(std::shared_ptr<CDatasetReadout>)> started) {
  Session* s = &session;
  CDatasetTree* tree = &store;
  Prompts* p = &prompts;
  DatasetSelectionPrompt* sel = &selection;
  session.RegisterAction(action::kReadout, [s, tree, p, sel, changed, started] {
    auto readout = Begin(s->link(), *tree, ReadoutDeviceFrom(s->deviceInfo()), *p, *sel, changed);
    if (started) started(readout);
  });
}

bool CDatasetReadout::Entry::Selected() const { return header->AnySelected(); }

CDatasetReadout::CDatasetReadout(CDatasetTree& store, ReadoutDevice device, Prompts& prompts,
                                 DatasetSelectionPrompt& selection, ViewNotify changed)
    : store_(store),
      device_(std::move(device)),
      prompts_(prompts),
      selection_(selection),
      changed_(std::move(changed)),
      newGeneration_(device_.IsNewGeneration()),
      recordVersion_(DatasetVersion(device_.major, device_.minor, device_.patch)) {
  // A store left from an earlier read-out is untouched until the user confirms the selection.
  store_.SetAllFlags(false);
}

std::shared_ptr<CDatasetReadout> CDatasetReadout::Begin(CommandLink& link, CDatasetTree& store,
                                                        ReadoutDevice device, Prompts& prompts,
                                                        DatasetSelectionPrompt& selection, ViewNotify changed) {
  auto readout = std::make_shared<CDatasetReadout>(store, std::move(device), prompts, selection, std::move(changed));
  DeviceOperation::Start(link, readout, 1);
  // The dataset count is the first request; every later request follows from OnReply.
  readout->Enqueue(kw::kDlNumber);
  return readout;
}

void CDatasetReadout::Fail() {
  End();
  prompts_.ShowMessage(LoadString(str::kInternalError), mb::kOk | mb::kIconStop);
}

void CDatasetReadout::OnReply(const CommandRequest& command, int) {
  if (command.name == kw::kDlNumber) {
    int n = 0;
    // A reply that is not a number, or a negative count, ends the operation with the
    // internal-error message.
    if (!ParseIntField(command.reply, n) || n < 0) return Fail();
    if (n == 0) {
      End();
      prompts_.ShowMessage(LoadString(str::kNoDatasetsOnDevice), mb::kOk | mb::kIconInformation);
      return;
    }
    datasetCount_ = n;
    // Progress counts one reply per header on newer devices and two (info and comment) on older
    // ones: 5 datasets give 5 or 10.
    if (link()) link()->SetOperationTotal(newGeneration_ ? n : 2 * n);
    RequestHeader(1);
  } else if (command.name == kw::kDlInfo || command.name == kw::kDlDsInfo) {
    auto header = std::make_unique<CDatasetHeader>();
    if (!header->ParseInfo(command.reply, command.name == kw::kDlInfo)) return Fail();
    entries_.push_back(Entry{std::move(header), command.reply, {}});
    // Older devices move on only after the comment reply that follows each info reply.
    if (newGeneration_) NextHeader();
  } else if (command.name == kw::kDlComment) {
    // The comment belongs to the header parsed just before it.
    if (!entries_.empty()) {
      entries_.back().header->SetComment(command.reply);
      entries_.back().comment = command.reply;
    }
    NextHeader();
  } else if (command.name == kw::kDlData) {
    OnData(command.reply);
  }
}

void CDatasetReadout::RequestHeader(int n) {
  const std::string p = std::to_string(n);
  if (newGeneration_) {
    Enqueue(kw::kDlInfo, p);
  } else {
    Enqueue(kw::kDlDsInfo, p);
    Enqueue(kw::kDlComment, p);
  }
}

void CDatasetReadout::NextHeader() {
  ++headersReceived_;
  // Header numbers are 1-based, so after the first reply header 2 is requested, until all
  // datasetCount_ have arrived.
  if (headersReceived_ < datasetCount_) {
    RequestHeader(headersReceived_ + 1);
    return;
  }
  ShowSelection();
}

void CDatasetReadout::ShowSelection() {
  std::vector<CDatasetHeader*> rows;
  for (auto& e : entries_) rows.push_back(e.header.get());
  model_.SetRows(std::move(rows));
  model_.SelectAll();
  // The dialog is modal; the operation may end while it is open (stop, lost link).
  auto self = std::static_pointer_cast<CDatasetReadout>(shared_from_this());
  dialogOpen_ = true;
  const bool ok = selection_.SelectDatasets(model_);
  dialogOpen_ = false;
  // Data is read only when the user confirmed, something is selected and the operation was not
  // ended meanwhile.
  if (ok && model_.AnySelected() && IsRunning()) {
    BeginDataPhase();
    return;
  }
  if (IsRunning()) End();
}

void CDatasetReadout::BeginDataPhase() {
  // The store is cleared only here, after the user's choice.
  store_.Clear();
  headerPhase_ = false;
  dataPhase_ = true;
  subIndex_ = 1;
  deviceIndex_ = 1;
  int total = 0;
  // Progress now counts sub-dataset records, summed over the selected entries only.
  for (auto& e : entries_)
    if (e.Selected()) total += e.header->SubCount();
  // The first selected entry gives the first dataset to read.
  while (!entries_.empty() && !entries_.front().Selected()) {
    entries_.pop_front();
    // deviceIndex_ is the device's 1-based number of the entry at the front: skipping datasets 1
    // and 2 makes the first request for 3.
    ++deviceIndex_;
  }
  if (link()) link()->SetOperationTotal(total);
  RequestData();
}

void CDatasetReadout::RequestData() {
  std::string p = std::to_string(deviceIndex_);
  // Newer devices address each sub-dataset as "dataset,sub"; older ones only by dataset number.
  if (newGeneration_) {
    p += ',';
    p += std::to_string(subIndex_);
    Enqueue(kw::kDlData, p, true, 2);
  } else {
    Enqueue(kw::kDlData, p, true, 2);
  }
}

void CDatasetReadout::OnData(const std::string& reply) {
  // subIndex_ 1 means the first record of a dataset, which creates the dataset; later records add
  // sub-datasets to it.
  if (subIndex_ < 2) {
    currentDevice_ = store_.FindDevice(device_.serialNumber);
    if (!currentDevice_) currentDevice_ = store_.AddDevice(std::make_unique<CDevice>(device_.serialNumber));
    while (!entries_.empty() && !entries_.front().Selected()) entries_.pop_front();
    if (entries_.empty()) return Fail();
    CDatasetHeader& h = *entries_.front().header;
    auto data = CreateDatasetData(h.Type());
    if (!data || !data->ParseRecord(reply, h.Comment(), recordVersion_)) return Fail();
    // The header moves from the entry into the new dataset, so the entry is dropped after the
    // recorder has taken its info and comment.
    std::unique_ptr<CDatasetHeader> header = std::move(entries_.front().header);
    if (recorder_) {
      received_ = ReceivedDataset{};
      received_.serialNumber = device_.serialNumber;
      received_.major = device_.major;
      received_.minor = device_.minor;
      received_.patch = device_.patch;
      received_.info = std::move(entries_.front().info);
      received_.comment = std::move(entries_.front().comment);
      received_.records.push_back(reply);
    }
    entries_.pop_front();

    header->copyNumber = CopyNumberIn(*currentDevice_, *header);
    if (header->IsListLength())
      header->listLength = static_cast<int>(data->ValueCount());

    currentDataset_ = currentDevice_->AddDataset();
    currentDataset_->SetHeader(std::move(header));
    currentDataset_->AddData(std::move(data));
    if (changed_) changed_(UpdateHint::DatasetAdded, currentDevice_);
  } else {
    if (!currentDataset_) return Fail();
    CDatasetHeader& h = *currentDataset_->Header();
    auto data = CreateDatasetData(h.Type());
    if (!data || !data->ParseRecord(reply, h.Comment(), recordVersion_)) return Fail();
    // subIndex_ is 1-based; a record beyond the header's sub count is stored without a date/time.
    const auto k = static_cast<std::size_t>(subIndex_ - 1);
    if (k < h.subDateTimes.size()) h.subDateTimes[k] = data->DateTimeOf();
    currentDataset_->AddData(std::move(data));
    if (recorder_) received_.records.push_back(reply);
  }
  ++subRecordsReceived_;
  NextData();
}

void CDatasetReadout::NextData() {
  // A dataset with SubCount 3 on a newer device gets subs 1, 2 and 3 requested before the next
  // dataset; older devices send one record per dataset.
  if (newGeneration_ && currentDataset_ && subIndex_ + 1 <= currentDataset_->Header()->SubCount()) {
    ++subIndex_;
    RequestData();
    return;
  }
  // The head of the list is the entry after the dataset just read.
  ++deviceIndex_;
  while (!entries_.empty() && !entries_.front().Selected()) {
    entries_.pop_front();
    ++deviceIndex_;
  }
  if (entries_.empty()) {
    // With no selected entry left the run is complete; the last dataset is passed to the recorder
    // before End.
    completed_ = true;
    RecordCurrent();
    End();
    return;
  }
  subRecordsReceived_ = 0;
  subIndex_ = 1;
  RequestData();
  // Kept once the next request is on its way, so keeping costs the line nothing.
  RecordCurrent();
}

void CDatasetReadout::RecordCurrent() {
  // Only runs with a recorder, a current dataset and at least one record kept; afterwards the kept
  // record set is reset.
  if (!recorder_ || !currentDataset_ || received_.records.empty()) return;
  received_.Summarise(*currentDataset_);
  recorder_->OnDatasetReceived(received_);
  received_ = ReceivedDataset{};
}

void CDatasetReadout::OnFinished() {
  if (dataPhase_) {
    store_.RemoveEmptyDevices();
    if (currentDataset_) {
      CDatasetHeader& h = *currentDataset_->Header();
      // A multi-sub dataset cut off midway keeps only what arrived: SubCount 5 with 3 records
      // becomes 3, and its selections are cleared.
      if (h.SubCount() > 1 && subRecordsReceived_ > 0 && subRecordsReceived_ < h.SubCount())
        h.SetSubCount(subRecordsReceived_);
    }
    if (changed_) changed_(UpdateHint::None, nullptr);
  }
  // An operation that ends while the dialog is still open disables the dialog's model.
  if (dialogOpen_) model_.Disable();
  if (recorder_) recorder_->OnReadoutEnded();
}

}  // namespace zep
