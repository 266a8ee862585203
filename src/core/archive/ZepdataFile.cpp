// .zepdata files: datasets of the archive written to a file of the same schema, and such a file kept
// in the archive again. A file given to us is read as it is (nothing made beside it), its schema
// must be ours exactly, and it is read one dataset at a time within fixed bounds.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "app/OutputFile.h"
#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/MeasurementArchive.h"
#include "archive/SqliteStore.h"
#include "datalog/DatasetTree.h"
#include "datalog/DatasetsFileLimit.h"

namespace zep {

namespace {

// Datasets fetched at once while writing or reading a file.
constexpr std::size_t kSlice = 256;
// A dataset of the meter is far below these; a file above them was not written by us.
constexpr std::int64_t kMaxDatasetBytes = 16LL << 20;
constexpr std::int64_t kMaxDatasetRecords = 200000;

}  // namespace

Status MeasurementArchive::WriteFile(const std::string& path, const std::function<Status(Batch&)>& next) {
  if (IsOwnFile(path)) return Fail(Substitute(LoadString(text::kArchiveOutputIsArchive), {path}));
  std::string temp;
  const int fd = CreateTempBeside(path, temp);
  if (fd < 0) return Fail(Substitute(LoadString(text::kArchiveWriteFailed), {path, std::strerror(errno)}), std::strerror(errno));
  SetOutputMode(fd, path);
  ::close(fd);
  const auto discard = [&temp] {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(temp + suffix, ec);
  };
  {
    // The temporary file is empty: opening it makes a new archive there.
    SqliteStore out;
    if (!out.Open(temp, SqliteStore::Access::Write) || out.State() != ArchiveState::Writable) {
      const std::string why = out.Message();
      discard();
      return Fail(why);
    }
    std::map<std::string, ArchiveReadout> readouts;
    for (;;) {
      Batch batch;
      if (auto status = next(batch); !status) {
        out.Close();
        discard();
        return status;
      }
      if (batch.datasets.empty()) break;
      for (const auto& d : batch.datasets) {
        ArchiveReadout& r = readouts[d.serialNumber];
        r.serialNumber = d.serialNumber;
        r.origin = "file";
        if (out.Keep(r, d, DigestOf(d)) == 0) {
          const std::string why = out.Message();
          out.Close();
          discard();
          return Fail(why);
        }
      }
    }
    // One file to send: fold the journal back into it.
    if (auto folded = out.FoldJournal(); !folded) {
      const std::string cause = folded.error().cause;
      out.Close();
      discard();
      return Fail(Substitute(LoadString(text::kArchiveWriteFailed), {path, cause}), cause);
    }
  }
  if (!ReplaceWithTemp(temp, path)) {
    const std::string cause = std::strerror(errno);
    discard();
    return Fail(Substitute(LoadString(text::kArchiveWriteFailed), {path, cause}), cause);
  }
  return Ok();
}

Status MeasurementArchive::SaveTo(const std::string& path, const std::vector<std::int64_t>& ids) {
  std::size_t at = 0;
  return WriteFile(path, [&](Batch& batch) -> Status {
    if (at >= ids.size()) return Ok();
    const std::size_t end = std::min(ids.size(), at + kSlice);
    const std::vector<std::int64_t> part(ids.begin() + static_cast<std::ptrdiff_t>(at),
                                         ids.begin() + static_cast<std::ptrdiff_t>(end));
    at = end;
    return Fetch(part, batch.datasets);
  });
}

Status MeasurementArchive::SaveDatasets(const std::string& path, const std::vector<ReceivedDataset>& data) {
  bool given = false;
  return WriteFile(path, [&](Batch& batch) -> Status {
    if (!given) batch.datasets = data;
    given = true;
    return Ok();
  });
}

Result<int> MeasurementArchive::Import(const std::string& path) {
  if (IsOwnFile(path)) return Fail(Substitute(LoadString(text::kArchiveImportIsArchive), {path}));
  if (!Writable()) return Fail(Message().empty() ? Substitute(LoadString(text::kArchiveReadOnly), {Path()}) : Message());
  if (auto bounded = CheckDatasetsFileSize(path); !bounded) return bounded.error();
  SqliteStore in;
  if (auto opened = in.OpenFile(path); !opened) return opened.error();
  auto ids = in.AllIds();
  if (!ids) return ids.error();
  const auto importFailed = [&path](const std::string& why, const std::string& cause = {}) {
    return Fail(Substitute(LoadString(text::kArchiveImportFailed), {path, why}), cause);
  };
  // Each dataset is read alone, after its size; first all are parsed, then kept, so that a file
  // with one bad dataset adds nothing.
  const auto eachDataset = [&](const std::function<Status(std::int64_t, const ReceivedDataset&)>& use) -> Status {
    for (const std::int64_t id : *ids) {
      const auto size = in.SizeOf(id);
      if (!size) return size.error();
      if (size->records > kMaxDatasetRecords || size->bytes > kMaxDatasetBytes)
        return importFailed(Substitute(LoadString(text::kArchiveTooLarge), {std::to_string(id)}));
      std::vector<ReceivedDataset> one;
      if (auto fetched = in.Fetch({id}, one); !fetched) return fetched;
      if (one.size() != 1) return Fail(Substitute(LoadString(text::kArchiveUnparsable), {std::to_string(id)}));
      if (auto used = use(id, one.front()); !used) return used;
    }
    return Ok();
  };
  if (auto parsed = eachDataset([&](std::int64_t id, const ReceivedDataset& d) -> Status {
        CDatasetTree scratch;
        if (!AddReceivedDataset(scratch, d))
          return importFailed(Substitute(LoadString(text::kArchiveUnparsable), {std::to_string(id)}));
        return Ok();
      });
      !parsed)
    return parsed.error();

  std::map<std::string, ArchiveReadout> readouts;
  int kept = 0;
  if (auto stored = eachDataset([&](std::int64_t, const ReceivedDataset& d) -> Status {
        ArchiveReadout& r = readouts[d.serialNumber];
        r.serialNumber = d.serialNumber;
        r.origin = "import";
        if (Keep(r, d) == 0) {
          const std::string cause = Active().LastErrorText();
          return importFailed(cause.empty() ? Message() : cause, cause);
        }
        ++kept;
        return Ok();
      });
      !stored)
    return stored.error();
  return kept;
}

}  // namespace zep
