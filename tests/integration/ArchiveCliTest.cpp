// zep archive against the simulator: what zep readout read is kept, and exported from the archive it
// gives the same files as the read-out's own export.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "support/XlsxReader.h"

namespace {

using linktest::RunZep;
using ZepRun = linktest::ZepRun;

// Every worksheet of two workbooks, cell by cell, and the shared texts the cells point at.
void ExpectSameWorkbook(const std::string& a, const std::string& b) {
  // A workbook that cannot be opened stops this helper at once; the test that called it goes on,
  // but it is already marked failed.
  zep::test::ZipFile x(a), y(b);
  ASSERT_TRUE(x.Ok());
  ASSERT_TRUE(y.Ok());
  EXPECT_EQ(x.Read("xl/workbook.xml"), y.Read("xl/workbook.xml"));
  EXPECT_EQ(x.Read("xl/sharedStrings.xml"), y.Read("xl/sharedStrings.xml"));
  int sheets = 0;
  // Sheets are looked up as sheet1, sheet2, … until a number is missing from both files, so a
  // sheet that only one workbook has is still compared against the other's empty part.
  for (int n = 1;; ++n) {
    const std::string part = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
    const std::string sx = x.Read(part), sy = y.Read(part);
    if (sx.empty() && sy.empty()) break;
    const auto cx = zep::test::SheetCells(sx), cy = zep::test::SheetCells(sy);
    // Equal counts plus every reference of x being found in y means both sheets hold the same set
    // of cells; only value, text flag and bold are compared, not other styling.
    ASSERT_EQ(cx.size(), cy.size()) << part;
    for (const auto& [ref, cell] : cx) {
      const auto it = cy.find(ref);
      ASSERT_NE(it, cy.end()) << part << " " << ref;
      EXPECT_EQ(cell.value, it->second.value) << part << " " << ref;
      EXPECT_EQ(cell.isText, it->second.isText) << part << " " << ref;
      EXPECT_EQ(cell.bold, it->second.bold) << part << " " << ref;
    }
    ++sheets;
  }
  // At least one sheet must have been compared, so two empty or unreadable workbooks do not pass
  // as equal.
  EXPECT_GT(sheets, 0);
}

// A report's text, line by line with runs of blanks made one, without the print date (the minute
// may differ between two runs).
std::string ReportText(const std::string& pdf) {
  // pclose is the deleter, so the pipe is closed on every return; if popen fails the pointer is
  // null, the read loop never runs and the text is empty.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r"),
                                             ::pclose);
  std::string raw;
  char buffer[4096];
  for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) raw.append(buffer, n);
  std::istringstream lines(raw);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    // The date and time after "Print Date:" go first, then runs of spaces become one, so a shifted
    // layout column does not count as a difference.
    line = std::regex_replace(line, std::regex("Print Date: [^ ]+ [^ ]+"), "");
    line = std::regex_replace(line, std::regex(" +"), " ");
    text += line + "\n";
  }
  return text;
}

TEST(ArchiveCli, ReportOfTheLastReadoutEqualsTheReadoutsOwnReport) {
  SimTempDir dir;
  SimProcess sim({"--profile", "demo"});
  ZepRun r = RunZep(dir, {"report", "--readout", "--measurement", "--port", sim.portPath(), "--pdf", dir.File("a.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // With the simulator stopped, the archive report below can only come from what the first
  // read-out kept.
  sim.Stop();
  r = RunZep(dir, {"archive", "report", "--readout", "last", "--measurement", "--pdf", dir.File("b.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string device = ReportText(dir.File("a.pdf"));
  ASSERT_NE(device.find("Roof site A"), std::string::npos) << device;
  // The archive keeps the meter's calibration date as it was at the read-out.
  ASSERT_NE(device.find("Calibration Date: 03/14/2025"), std::string::npos) << device;
  EXPECT_EQ(ReportText(dir.File("b.pdf")), device);
  // The same file again is refused without --overwrite; the summary of chosen ids is written.
  r = RunZep(dir, {"archive", "report", "--ids", "1,3-4", "--pdf", dir.File("b.pdf")});
  EXPECT_EQ(r.exitCode, 1);
  r = RunZep(dir, {"archive", "report", "--ids", "1,3-4", "--pdf", dir.File("b.pdf"), "--overwrite"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string summary = ReportText(dir.File("b.pdf"));
  // The summary must hold one dataset's text and lack another's, which shows the id list 1,3-4
  // really chooses the datasets.
  EXPECT_NE(summary.find("Safety evaluation GSM"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("Sweep three positions"), std::string::npos) << summary;
}

TEST(ArchiveCli, ExportOfAReadoutFromTheArchiveEqualsTheReadoutsOwnExport) {
  SimTempDir dir;
  SimProcess sim({"--profile", "demo"});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--csv", dir.File("a.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunZep(dir, {"readout", "--port", sim.portPath(), "--xlsx", dir.File("a.xlsx")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  sim.Stop();

  r = RunZep(dir, {"archive", "export", "--readout", "last", "--csv", dir.File("b.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The CSV from the meter is the reference for both archive exports; it must not be empty, or two
  // empty files would compare equal.
  const std::string csv = ReadWholeFile(dir.File("a.csv"));
  ASSERT_FALSE(csv.empty());
  EXPECT_EQ(ReadWholeFile(dir.File("b.csv")), csv);
  // The same datasets chosen by their archive ids.
  r = RunZep(dir, {"archive", "export", "--ids", "all", "--csv", dir.File("c.csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir.File("c.csv")), csv);

  r = RunZep(dir, {"archive", "export", "--readout", "last", "--xlsx", dir.File("b.xlsx")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ExpectSameWorkbook(dir.File("a.xlsx"), dir.File("b.xlsx"));

  // Read twice, kept once; the archive is sound.
  r = RunZep(dir, {"archive", "list", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The demo meter has eleven datasets: after two full read-outs an id 11 and no id 12 means the
  // second read added no copies.
  EXPECT_EQ(r.out.find("\"id\": 12"), std::string::npos);
  EXPECT_NE(r.out.find("\"id\": 11"), std::string::npos);
  r = RunZep(dir, {"archive", "check"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

TEST(ArchiveCli, ReadoutCompletesWhenTheArchivePathHoldsAForeignFileOrArchivingIsOff) {
  SimTempDir dir;
  const std::string foreign = dir.File("notes.txt");
  ASSERT_TRUE(zep::test::WriteWholeFile(foreign, "my notes, not a database\n"));
  SimProcess sim({"--profile", "demo", "--baud-pacing"});
  // An archive path holding a foreign file must not stop the read-out: it exits 0, still writes
  // the CSV and asks the user to move the file aside.
  ZepRun r = RunZep(dir, {"--archive", foreign, "readout", "--port", sim.portPath(), "--datasets", "3", "--csv",
                          dir.File("a.csv")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(ReadWholeFile(dir.File("a.csv")).empty());
  EXPECT_NE(r.err.find("move it aside"), std::string::npos) << r.err;
  // The foreign file keeps its bytes exactly, so zep wrote nothing into it.
  EXPECT_EQ(ReadWholeFile(foreign), "my notes, not a database\n");

  // With --no-archive no default archive is created; the next read-out without the flag creates it
  // under data/zeptools in the test folder.
  r = RunZep(dir, {"readout", "--no-archive", "--port", sim.portPath(), "--datasets", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("data/zeptools/archive.sqlite3")));
  r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("data/zeptools/archive.sqlite3")));
}

TEST(ArchiveCli, SavedFileImportsIntoAnotherArchive) {
  SimTempDir dir;
  SimProcess sim({"--profile", "demo"});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "1-3"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  sim.Stop();
  // Only datasets 2 and 3 are saved, so the other archive must show the second's text and not the
  // first's.
  r = RunZep(dir, {"archive", "save", "--ids", "2,3", dir.File("two.zepdata")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string other = dir.File("other.sqlite3");
  r = RunZep(dir, {"--archive", other, "archive", "import", dir.File("two.zepdata")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunZep(dir, {"--archive", other, "archive", "list", "--json"});
  EXPECT_NE(r.out.find("Sweep three positions"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Roof site A"), std::string::npos);
  // In the other archive the first imported dataset has id 1, so deleting it removes the text
  // checked above; without --yes and with nothing on stdin the delete is refused with exit 1.
  r = RunZep(dir, {"--archive", other, "archive", "delete", "--ids", "1"});  // no answer on stdin: kept
  EXPECT_EQ(r.exitCode, 1);
  r = RunZep(dir, {"--archive", other, "archive", "delete", "--ids", "1", "--yes"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  r = RunZep(dir, {"--archive", other, "archive", "list", "--json"});
  EXPECT_EQ(r.out.find("Sweep three positions"), std::string::npos) << r.out;
}

}  // namespace
