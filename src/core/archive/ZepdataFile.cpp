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
#include "archive/ArchiveHeader.h"
#include "archive/ArchiveStrings.h"
#include "archive/MeasurementArchive.h"
#include "datalog/DatasetTree.h"

namespace zep {

namespace {

// Datasets fetched at once while writing or reading a file.
constexpr std::size_t kSlice = 256;
// A dataset of the meter is far below these; a file above them was not written by us.
constexpr std::int64_t kMaxDatasetBytes = 16LL << 20;
constexpr std::int64_t kMaxDatasetRecords = 200000;

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

}  // namespace

bool MeasurementArchive::IsOwnFile(const std::string& path) const {
  if (path_.empty()) return false;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (SameFile(path, path_ + suffix)) return true;
  return false;
}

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
    MeasurementArchive out;
    if (!out.Open(temp, Access::Write) || !out.Writable()) {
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
        if (out.Keep(r, d) == 0) {
          const std::string why = out.Message();
          out.Close();
          discard();
          return Fail(why);
        }
      }
    }
    // One file to send: fold the journal back into it.
    if (!out.Db().Exec("PRAGMA journal_mode = DELETE")) {
      const std::string cause = out.Db().ErrorText();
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

Status MeasurementArchive::OpenFile(const std::string& path) {
  Close();
  path_ = path;
  message_.clear();
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto foreign = [this] {
    RefuseForeign();
    return Fail(message_);
  };
  if (!fs::exists(path, ec)) {
    FailWith(Substitute(LoadString(text::kArchiveNoFile), {path}));
    return Fail(message_);
  }
  // Only a regular file: a FIFO would block and a device never end.
  const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (ec || size < 100) return foreign();
  const auto header = ReadHeader(path, size);
  if (!header || !header->sqlite || header->applicationId != kArchiveApplicationId) return foreign();
  if (!db_.OpenImmutable(path)) {
    FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path, db_.ErrorText()}));
    return Fail(message_, db_.ErrorText());
  }
  const std::int64_t version = db_.QueryInt("PRAGMA user_version");
  if (!SchemaIsOurs(static_cast<int>(version))) return foreign();
  state_ = ArchiveState::ReadOnly;
  return Ok();
}

Result<int> MeasurementArchive::Import(const std::string& path) {
  if (IsOwnFile(path)) return Fail(Substitute(LoadString(text::kArchiveImportIsArchive), {path}));
  if (!Writable()) return Fail(message_.empty() ? Substitute(LoadString(text::kArchiveReadOnly), {path_}) : message_);
  MeasurementArchive in;
  if (auto opened = in.OpenFile(path); !opened) return opened.error();
  auto ids = in.AllIds();
  if (!ids) return ids.error();
  const auto importFailed = [&path](const std::string& why, const std::string& cause = {}) {
    return Fail(Substitute(LoadString(text::kArchiveImportFailed), {path, why}), cause);
  };
  SqliteStmt size(in.Db(),
                  "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(text AS BLOB))), 0) + (SELECT LENGTH(CAST(info AS BLOB)) + "
                  "LENGTH(CAST(comment_reply AS BLOB)) + LENGTH(CAST(comment AS BLOB)) FROM dataset WHERE id = ?1) "
                  "FROM record WHERE dataset_id = ?1");
  // Each dataset is read alone, after its size; first all are parsed, then kept, so that a file
  // with one bad dataset adds nothing.
  const auto eachDataset = [&](const std::function<Status(std::int64_t, const ReceivedDataset&)>& use) -> Status {
    for (const std::int64_t id : *ids) {
      size.Reset();
      size.Bind(1, id);
      if (!size.Step()) return in.ReadFailure();
      if (size.Int(0) > kMaxDatasetRecords || size.Int(1) > kMaxDatasetBytes)
        return importFailed(Substitute(LoadString(text::kArchiveTooLarge), {std::to_string(id)}));
      std::vector<ReceivedDataset> one;
      if (auto fetched = in.Fetch({id}, one); !fetched) return fetched;
      if (one.size() != 1) return in.ReadFailure();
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
        if (Keep(r, d) == 0) return importFailed(db_.ErrorText().empty() ? message_ : db_.ErrorText(), db_.ErrorText());
        ++kept;
        return Ok();
      });
      !stored)
    return stored.error();
  return kept;
}

}  // namespace zep
