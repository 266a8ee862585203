/*
 * Implements what every archive store shares: MeasurementArchive owns at most one ArchiveStore,
 * chosen by Open from the location's form, and forwards its calls to it through Active(). While
 * nothing is open, Active() answers with one static ClosedStore that fails with the no-file
 * message or returns 0, false or empty, so callers never test for an open store. Digests are
 * computed here before datasets reach the store, and LoadInto and Check rebuild stored datasets
 * into a dataset tree.
 */
#include "archive/MeasurementArchive.h"

#include <sodium.h>

#include <algorithm>

#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/PgStore.h"
#include "archive/SqliteStore.h"
#include "datalog/DatasetTree.h"

namespace zep {

namespace {

// What a closed archive answers.
class ClosedStore final : public ArchiveStore {
 public:
  const std::string& Location() const override { return empty_; }
  ArchiveState State() const override { return ArchiveState::Closed; }
  const std::string& Message() const override { return empty_; }
  std::string LastErrorText() const override { return {}; }
  // Every call that can report an error reports the same no-file error; the calls answering plain
  // values give 0, false or empty instead.
  Status CheckBeforeWriting() override { return Closed(); }
  std::int64_t Keep(ArchiveReadout&, const ReceivedDataset&, const DatasetDigest&) override { return 0; }
  Result<int> Delete(const std::vector<std::int64_t>&) override { return Closed(); }
  Result<bool> TagReadout(std::int64_t, const ReadoutTags&) override { return Closed(); }
  Result<std::vector<ArchivedDataset>> List(const ArchiveFilter&) override { return Closed(); }
  Result<std::vector<std::int64_t>> AllIds() override { return Closed(); }
  Status Fetch(const std::vector<std::int64_t>&, std::vector<ReceivedDataset>&) override { return Closed(); }
  std::vector<std::int64_t> ReadoutDatasets(std::int64_t) override { return {}; }
  std::int64_t LastReadout() override { return 0; }
  Result<std::vector<ArchiveReadout>> Readouts() override { return Closed(); }
  Status KeepReadout(ArchiveReadout&, const std::vector<ReceivedDataset>&, const std::vector<DatasetDigest>&) override {
    return Closed();
  }
  DeviceInfo DeviceOf(std::int64_t) override { return {}; }
  // The check lists the no-file message as a fault, so checking a closed archive starts with one
  // line that names it.
  std::vector<std::string> CheckStorage() override { return {Closed().message}; }
  std::int64_t RecordBytes() override { return 0; }
  std::int64_t KeepConfiguration(const KeptConfiguration&, const std::string&) override { return 0; }
  Result<std::vector<KeptConfiguration>> ConfigurationHistory(const std::string&) override { return Closed(); }
  bool FetchConfiguration(std::int64_t, std::string&, KeptConfiguration*) override { return false; }
  bool IsOwnFile(const std::string&) const override { return false; }

 private:
  static Error Closed() { return Fail(Substitute(LoadString(text::kArchiveNoFile), {std::string()})); }
  std::string empty_;
};

// A function-local static is built on first use, so all closed archives share one ClosedStore, and
// the references that Path() and Message() hand out from it outlive any call.
ClosedStore& TheClosedStore() {
  static ClosedStore closed;
  return closed;
}

}  // namespace

// Hashes the info, the comment and each record, in that order, into an unkeyed 32-byte digest with
// libsodium's generic hash; Keep and KeepReadout pass it to the store along with the dataset.
DatasetDigest DigestOf(const ReceivedDataset& d) {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  crypto_generichash_state st;
  crypto_generichash_init(&st, nullptr, 0, 32);
  // Each field is preceded by its length as 8 little-endian bytes, so field boundaries count: info
  // "ab" with comment "c" and info "a" with comment "bc" hash differently. A length of 3 is fed as
  // 03 00 00 00 00 00 00 00.
  auto part = [&st](const std::string& s) {
    const std::uint64_t n = s.size();
    unsigned char len[8];
    for (int i = 0; i < 8; ++i) len[i] = static_cast<unsigned char>(n >> (8 * i));
    crypto_generichash_update(&st, len, sizeof len);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(s.data()), s.size());
  };
  part(d.info);
  part(d.comment);
  for (const auto& r : d.records) part(r);
  DatasetDigest out{};
  crypto_generichash_final(&st, out.data(), out.size());
  return out;
}

// Turns 16 random bytes into 32 lowercase hex characters; hex holds 33 bytes because
// sodium_bin2hex also writes a terminating null.
std::string NewArchiveUid() {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char hex[2 * sizeof bytes + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

MeasurementArchive::MeasurementArchive() = default;
MeasurementArchive::~MeasurementArchive() = default;

ArchiveStore& MeasurementArchive::Active() { return store_ ? *store_ : TheClosedStore(); }

// Closes first, so the old store is released before the new one opens. The new store is kept even
// when its Open fails, so State() and Message() can report the reason.
bool MeasurementArchive::Open(const std::string& location, Access access) {
  Close();
  if (pg::IsLocation(location)) {
    auto store = std::make_unique<PgStore>();
    const bool opened = store->Open(location, access == Access::Write, ArchiveConnectTimeoutSeconds());
    store_ = std::move(store);
    return opened;
  }
  auto store = std::make_unique<SqliteStore>();
  const bool opened = store->Open(location, access == Access::Write ? SqliteStore::Access::Write : SqliteStore::Access::Read);
  store_ = std::move(store);
  return opened;
}

void MeasurementArchive::Close() { store_.reset(); }

ArchiveState MeasurementArchive::State() const { return store_ ? store_->State() : ArchiveState::Closed; }

bool MeasurementArchive::Readable() const { return IsReadable(State()); }

const std::string& MeasurementArchive::Path() const { return store_ ? store_->Location() : TheClosedStore().Location(); }
const std::string& MeasurementArchive::Message() const { return store_ ? store_->Message() : TheClosedStore().Message(); }

std::int64_t MeasurementArchive::Keep(ArchiveReadout& readout, const ReceivedDataset& dataset) {
  return Active().Keep(readout, dataset, DigestOf(dataset));
}

Status MeasurementArchive::KeepReadout(ArchiveReadout& readout, const std::vector<ReceivedDataset>& datasets) {
  // Holds one digest per dataset, in the same order, so that the store can pair datasets[i] with
  // digests[i].
  std::vector<DatasetDigest> digests;
  digests.reserve(datasets.size());
  for (const auto& d : datasets) digests.push_back(DigestOf(d));
  return Active().KeepReadout(readout, datasets, digests);
}

Status MeasurementArchive::CheckBeforeWriting() { return Active().CheckBeforeWriting(); }
Result<std::vector<ArchiveReadout>> MeasurementArchive::Readouts() { return Active().Readouts(); }
Result<std::vector<ArchivedDataset>> MeasurementArchive::List(const ArchiveFilter& filter) { return Active().List(filter); }
Result<std::vector<std::int64_t>> MeasurementArchive::AllIds() { return Active().AllIds(); }
Status MeasurementArchive::Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) {
  return Active().Fetch(ids, out);
}
std::vector<std::int64_t> MeasurementArchive::ReadoutDatasets(std::int64_t readoutId) {
  return Active().ReadoutDatasets(readoutId);
}
std::int64_t MeasurementArchive::LastReadout() { return Active().LastReadout(); }
DeviceInfo MeasurementArchive::DeviceOf(std::int64_t datasetId) { return Active().DeviceOf(datasetId); }
Result<int> MeasurementArchive::Delete(const std::vector<std::int64_t>& ids) { return Active().Delete(ids); }
Result<bool> MeasurementArchive::TagReadout(std::int64_t readoutId, const ReadoutTags& tags) {
  return Active().TagReadout(readoutId, tags);
}
std::int64_t MeasurementArchive::RecordBytes() { return Active().RecordBytes(); }
// Without a store, no path counts as the archive's own, and the ClosedStore is not asked.
bool MeasurementArchive::IsOwnFile(const std::string& path) const {
  return store_ && store_->IsOwnFile(path);
}

std::int64_t MeasurementArchive::KeepConfiguration(const std::string& serialNumber, ConfigDirection direction,
                                                   const std::string& bytes, const std::array<int, 6>& counts) {
  KeptConfiguration entry;
  entry.serialNumber = serialNumber;
  entry.direction = direction;
  entry.counts = counts;
  return Active().KeepConfiguration(entry, bytes);
}

// Passes the whole entry on, unlike KeepConfiguration, so the copy keeps its own time and uid.
std::int64_t MeasurementArchive::KeepConfigurationCopy(const KeptConfiguration& entry, const std::string& bytes) {
  return Active().KeepConfiguration(entry, bytes);
}
Result<std::vector<KeptConfiguration>> MeasurementArchive::ConfigurationHistory(const std::string& serialNumber) {
  return Active().ConfigurationHistory(serialNumber);
}
bool MeasurementArchive::FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info) {
  return Active().FetchConfiguration(id, bytes, info);
}

// A failed fetch returns at once and leaves the datasets of earlier slices in the tree. A dataset
// that fails to parse does not stop the load: its id goes to failed, and the first such id is
// named in the returned error.
Status MeasurementArchive::LoadInto(CDatasetTree& store, const std::vector<std::int64_t>& ids,
                                   std::vector<std::int64_t>* failed) {
  // 0 means that no unparsable dataset has been seen yet.
  std::int64_t firstUnparsable = 0;
  // In slices, so that a large choice never holds every record text at once.
  constexpr std::size_t kSlice = 256;
  // With 600 ids the slices are [0,256), [256,512) and [512,600); min keeps the end of the last
  // slice inside ids.
  for (std::size_t at = 0; at < ids.size(); at += kSlice) {
    const std::vector<std::int64_t> part(ids.begin() + static_cast<std::ptrdiff_t>(at),
                                         ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), at + kSlice)));
    std::vector<ReceivedDataset> data;
    if (auto fetched = Fetch(part, data); !fetched) return fetched;
    std::size_t k = 0;
    for (const auto& d : data) {
      if (!AddReceivedDataset(store, d)) {
        if (k < part.size()) {
          if (firstUnparsable == 0) firstUnparsable = part[k];
          if (failed) failed->push_back(part[k]);
        }
      }
      ++k;
    }
  }
  if (firstUnparsable != 0)
    return Fail(Substitute(LoadString(text::kArchiveUnparsable), {std::to_string(firstUnparsable)}));
  return Ok();
}

// Stops after the store's own faults when the archive cannot be read. Otherwise each id is loaded
// alone into a fresh tree, so a bad record is named by its id without hiding the others; any
// failure of that load, whether a fetch or a parse, is listed as unparsable.
std::vector<std::string> MeasurementArchive::Check() {
  std::vector<std::string> faults = Active().CheckStorage();
  if (!Readable()) return faults;
  const auto ids = AllIds();
  if (!ids) {
    // The cause is listed when one was recorded; otherwise the message is.
    faults.push_back(ids.error().cause.empty() ? ids.error().message : ids.error().cause);
    return faults;
  }
  for (const std::int64_t id : *ids) {
    CDatasetTree scratch;
    if (const auto loaded = LoadInto(scratch, {id}); !loaded)
      faults.push_back(Substitute(LoadString(text::kArchiveUnparsable), {std::to_string(id)}));
  }
  return faults;
}

}  // namespace zep
