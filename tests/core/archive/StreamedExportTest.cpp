// Export from the archive a batch at a time writes what an export of the whole selection loaded at
// once writes, byte for byte, over several devices whose datasets the archive holds interleaved.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Prompts.h"
#include "archive/MeasurementArchive.h"
#include "core/archive/ArchiveFixture.h"
#include "support/ArchiveSqlite.h"
#include "datalog/DatasetExport.h"
#include "datalog/StreamedExport.h"
#include "support/TempDir.h"

namespace zep {
namespace {

using test::ValDataset;

class SilentHost : public ExportHost {
 public:
  void Notify(const ExportNotification&) override {}
  bool StopRequested() override { return false; }
  int ShowMessage(const std::string& text, unsigned) override {
    messages.push_back(text);
    return id::kOk;
  }
  int AskReplaceFile(const std::string&) override { return id::kYes; }
  std::vector<std::string> messages;
};

class StreamedExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(archive.Open(dir.File("archive.sqlite3")));
    test::SqliteOf(archive).Exec("PRAGMA synchronous = OFF");  // only to fill it quickly
    ArchiveReadout readouts[3];
    // More than two batches; serials not in the order they first come; equal dates, so copy numbers count.
    const char* const serials[] = {"SN-B", "SN-A", "SN-C"};
    for (int n = 0; n < 600; ++n) {
      const int device = (n * 7 / 3) % 3;
      readouts[device].serialNumber = serials[device];
      const ReceivedDataset d = ValDataset(serials[device], "site " + std::to_string(n), 1 + n % 3,
                                           std::to_string(-(n % 40)) + ".5");
      ASSERT_NE(archive.Keep(readouts[device], d), 0) << archive.Message();
    }
    params.useSystemSeparator = false;
    params.columnSeparator = ";";
  }

  DatasetFetch Fetch() {
    return [this](const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) {
      return archive.Fetch(ids, out);
    };
  }
  // The export as it was done before: every chosen dataset built into one store.
  void ExportLoaded(const std::vector<std::int64_t>& ids, const std::string& path) {
    CDatasetTree store;
    ASSERT_TRUE(archive.LoadInto(store, ids));
    store.SetAllFlags(true);
    SilentHost host;
    ASSERT_TRUE(RunExport(store, params, path, host));
  }

  test::TempDir dir;
  MeasurementArchive archive;
  ExportFormatParameters params;
};

TEST_F(StreamedExport, WritesTheBytesOfAWholeStoreExport) {
  // A choice in no order of the archive's, with ids it does not hold.
  std::vector<std::int64_t> ids;
  for (std::int64_t id = 600; id >= 1; id -= 2) ids.push_back(id);
  for (std::int64_t id = 1; id <= 599; id += 4) ids.push_back(id);
  ids.insert(ids.begin() + 100, 9999);
  ids.push_back(-3);

  struct Case {
    const char* name;
    bool excel, multipleFiles;
  } const cases[] = {{"one CSV file", false, false}, {"a CSV file per dataset", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    params.exportToExcel = c.excel;
    params.multipleFiles = c.multipleFiles;
    const std::string loaded = dir.File(std::string("loaded_") + (c.multipleFiles ? "m" : "s") + ".csv");
    const std::string streamed = dir.File(std::string("streamed_") + (c.multipleFiles ? "m" : "s") + ".csv");
    ExportLoaded(ids, loaded);
    SilentHost host;
    const StreamedExportResult result = RunStreamedExport(ids, Fetch(), params, streamed, host);
    ASSERT_EQ(result.outcome, StreamedExportOutcome::Written) << (host.messages.empty() ? "" : host.messages.front());
    const std::string whole = test::ReadWholeFile(loaded);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(test::ReadWholeFile(streamed), whole);
    if (c.multipleFiles) {
      const int files = static_cast<int>(ids.size()) - 2;
      for (int k : {1, 150, files - 1}) {
        const std::string a = test::ReadWholeFile(NumberedFileName(loaded, k));
        ASSERT_FALSE(a.empty()) << k;
        EXPECT_EQ(test::ReadWholeFile(NumberedFileName(streamed, k)), a) << k;
      }
      EXPECT_FALSE(std::filesystem::exists(NumberedFileName(streamed, files)));
    }
  }
}

// Every sub-dataset is a worksheet, and the workbook keeps a file open for each until it is saved:
// more worksheets than the soft limit of open files must still make a workbook.
TEST_F(StreamedExport, AWorkbookOfMoreWorksheetsThanTheOpenFilesLimit) {
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 2048) GTEST_SKIP() << "the hard limit leaves no room";
  rlimit low = saved;
  low.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  params.exportToExcel = true;
  std::vector<std::int64_t> ids;
  for (std::int64_t id = 1; id <= 600; ++id) ids.push_back(id);  // 1200 sub-datasets
  SilentHost host;
  const StreamedExportResult result = RunStreamedExport(ids, Fetch(), params, dir.File("all.xlsx"), host);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(result.outcome, StreamedExportOutcome::Written) << (host.messages.empty() ? "" : host.messages.front());
  EXPECT_GT(std::filesystem::file_size(dir.File("all.xlsx")), 0u);
}

TEST_F(StreamedExport, ADatasetThatDoesNotParseLeavesNoFileAndNoneOfTheIdsNone) {
  ArchiveReadout r;
  r.serialNumber = "SN-A";
  ReceivedDataset bad = ValDataset("SN-A", "broken");
  bad.records.front() = "not a record";
  const std::int64_t badId = archive.Keep(r, bad);
  ASSERT_NE(badId, 0);
  for (const bool multipleFiles : {false, true}) {
    SCOPED_TRACE(multipleFiles ? "separate files" : "one file");
    params.multipleFiles = multipleFiles;
    const std::string path = dir.File(multipleFiles ? "m.csv" : "s.csv");
    ASSERT_TRUE(test::WriteWholeFile(path, "kept"));
    SilentHost host;
    std::vector<std::int64_t> ids;
    for (std::int64_t id = 1; id <= 600; ++id) ids.push_back(id);
    ids.push_back(badId);
    const StreamedExportResult result = RunStreamedExport(ids, Fetch(), params, path, host);
    EXPECT_EQ(result.outcome, StreamedExportOutcome::Unparsable);
    EXPECT_EQ(result.unparsable, 1);
    EXPECT_EQ(test::ReadWholeFile(path), "kept");
    EXPECT_FALSE(std::filesystem::exists(NumberedFileName(path, 1)));
    int others = 0;  // no temporary file left beside the output
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      others += entry.path().filename().string().rfind("archive.sqlite3", 0) == 0 ? 0 : 1;
    EXPECT_EQ(others, multipleFiles ? 2 : 1);
  }
  SilentHost host;
  const StreamedExportResult none = RunStreamedExport({7001, 7002}, Fetch(), params, dir.File("none.csv"), host);
  EXPECT_EQ(none.outcome, StreamedExportOutcome::NoDatasets);
  EXPECT_FALSE(std::filesystem::exists(dir.File("none.csv")));
}

}  // namespace
}  // namespace zep
