/*
 * Tests whole export runs from a tree of devices and datasets into CSV or xlsx files through
 * RunExport, with a FakeHost that records each notification, message and replace question and
 * answers from a prepared list. Each case calls ApplySelection on the tree before exporting. The
 * checks cover the Index numbering of dataset and sub dataset, numbered separate files, the Yes,
 * No, Yes-to-all and Cancel answers, stopping between data objects, the message for an unwritable
 * file, workbook contents including a spectrum longer than one sheet, and the threaded
 * ExportWorker.
 */
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "datalog/DatasetExport.h"
#include "StoreFixture.h"
#include "support/XlsxReader.h"
#include "support/RecordingPrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::AddDataset;

const char* kVal = "2,OK,OK,-12.5,OK,0";

class FakeHost : public ExportHost {
 public:
  void Notify(const ExportNotification& n) override { notes.push_back(n); }
  // A negative stopAfterSteps never stops; otherwise the run is asked to stop once that many step
  // notifications have arrived.
  bool StopRequested() override { return stopAfterSteps >= 0 && Steps() >= stopAfterSteps; }
  int ShowMessage(const std::string& text, unsigned) override {
    messages.push_back(text);
    return id::kOk;
  }
  int AskReplaceFile(const std::string& path) override {
    asked.push_back(fs::path(path).filename().string());
    // Answers are used up in order; once the list is empty each question is answered Yes.
    int a = answers.empty() ? id::kYes : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  }
  int Steps() const {
    return static_cast<int>(std::count_if(notes.begin(), notes.end(), [](auto& n) { return n.code == exportcode::kStep; }));
  }
  std::vector<int> Codes() const {
    std::vector<int> c;
    for (auto& n : notes) c.push_back(n.code);
    return c;
  }
  std::vector<ExportNotification> notes;
  std::vector<std::string> messages, asked;
  std::vector<int> answers;
  int stopAfterSteps = -1;
};

class ExportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id and the test name and is wiped before and after, so
    // runs and tests do not share files.
    dir = fs::temp_directory_path() / ("zep_export_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    params.useSystemSeparator = false;
    // A fixed semicolon separator makes each index line start with "Index;", which IndexLines
    // searches for.
    params.columnSeparator = ";";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> IndexLines(const std::string& name) {
    std::vector<std::string> out;
    std::string text = Read(name);
    // Each hit yields the text after the six characters of "Index;" up to the next CRLF, so the
    // line Index;2,1 gives 2,1.
    for (std::size_t p = 0; (p = text.find("Index;", p)) != std::string::npos; ++p)
      out.push_back(text.substr(p + 6, text.find("\r\n", p) - p - 6));
    return out;
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }

  fs::path dir;
  CDatasetTree store;
  ExportFormatParameters params;
  FakeHost host;
  ExportSelectionContext context;
};

TEST_F(ExportRun, DevicesSortedBySerialAndDatasetsNumberedAcrossDevices) {
  auto* b7 = store.AddDevice(std::make_unique<CDevice>("B7"));
  auto* a2 = store.AddDevice(std::make_unique<CDevice>("A2"));
  AddDataset(b7, "VAL", 1, kVal, "b");
  AddDataset(a2, "VAL", 1, kVal, "a1");
  AddDataset(a2, "VAL", 2, kVal, "a2");
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  ASSERT_TRUE(RunExport(store, params, Path("run.csv"), host));
  // A2 sorts before B7 though added later: its datasets with one and two sub datasets give 1,1,
  // 2,1 and 2,2, and B7's dataset continues the count as 3,1.
  EXPECT_EQ(IndexLines("run.csv"), (std::vector<std::string>{"1,1", "2,1", "2,2", "3,1"}));
  // Code 0 opens the run with value 4, the number of sub datasets to write; after it code 2 comes
  // once per dataset and code 1 once per sub dataset written.
  EXPECT_EQ(host.Codes(), (std::vector<int>{0, 2, 1, 2, 1, 1, 2, 1}));
  EXPECT_EQ(host.notes[0].value, 4);
  // The record date 07.03.07 is shown in the default MM/DD/YYYY form as 03/07/2007.
  EXPECT_EQ(host.notes[1].datasetName, "VAL, MAN, 03/07/2007 14:05:30");
  // Each dataset ends with one empty line.
  std::string text = Read("run.csv");
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  EXPECT_FALSE(fs::exists(dir / "run.csv.part~"));
}

TEST_F(ExportRun, SelectedSubDatasetsAreNumberedByWhatIsWritten) {
  auto* dev = store.AddDevice(std::make_unique<CDevice>("A"));
  AddDataset(dev, "VAL", 1, kVal)->SetFlag(false);
  AddDataset(dev, "VAL", 1, kVal)->SetFlag(false);
  auto* third = AddDataset(dev, "VAL", 5, kVal);
  third->SetFlag(false);
  third->Header()->SetSubSelected(1, true);
  third->Header()->SetSubSelected(4, true);
  context.ApplySelection(store);
  EXPECT_TRUE(dev->Flag());
  ASSERT_TRUE(RunExport(store, params, Path("sel.csv"), host));
  // The dataset keeps its place 3 among all datasets, while the chosen sub datasets 1 and 4 are
  // renumbered 1 and 2 in writing order; value 2 counts just those two.
  EXPECT_EQ(IndexLines("sel.csv"), (std::vector<std::string>{"3,1", "3,2"}));
  EXPECT_EQ(host.notes[0].value, 2);
}

TEST_F(ExportRun, DevicesWithoutSelectionAreLeftOut) {
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  auto* b = store.AddDevice(std::make_unique<CDevice>("B"));
  AddDataset(a, "VAL", 1, kVal)->SetFlag(false);
  AddDataset(b, "VAL", 1, kVal);
  context.ApplySelection(store);
  // A device with nothing selected is unflagged and left out, and B's dataset is then numbered 1.
  EXPECT_FALSE(a->Flag());
  ASSERT_TRUE(RunExport(store, params, Path("b.csv"), host));
  EXPECT_EQ(IndexLines("b.csv"), (std::vector<std::string>{"1,1"}));
}

TEST_F(ExportRun, SeparateFilesAreNumberedAndTheReplaceQuestionIsAsked) {
  auto* b = store.AddDevice(std::make_unique<CDevice>("B"));
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  AddDataset(a, "VAL", 1, kVal);
  AddDataset(a, "VAL", 1, kVal);
  AddDataset(b, "VAL", 1, kVal);
  AddDataset(b, "VAL", 1, kVal);
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  params.multipleFiles = true;
  std::ofstream(dir / "run1.csv") << "keep me";
  std::ofstream(dir / "run3.csv") << "old";
  host.answers = {id::kNo, id::kYes};
  ASSERT_TRUE(RunExport(store, params, Path("run.csv"), host));
  // Sorted by serial, A's datasets go to run.csv and run1.csv and B's to run2.csv and run3.csv;
  // only the two files that already exist raise a question.
  EXPECT_EQ(host.asked, (std::vector<std::string>{"run1.csv", "run3.csv"}));
  EXPECT_EQ(Read("run1.csv"), "keep me");  // "No" skips the dataset and uses up the number
  EXPECT_EQ(IndexLines("run.csv"), (std::vector<std::string>{"1,1"}));
  EXPECT_EQ(IndexLines("run2.csv"), (std::vector<std::string>{"3,1"}));
  EXPECT_EQ(IndexLines("run3.csv"), (std::vector<std::string>{"4,1"}));
  // The dataset answered with No is neither written nor counted as a step.
  EXPECT_EQ(host.Steps(), 3);
}

TEST_F(ExportRun, YesToAllAndCancelInTheReplaceQuestion) {
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  for (int i = 0; i < 4; ++i) AddDataset(a, "VAL", 1, kVal);
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  params.multipleFiles = true;
  for (const char* n : {"r1", "r2", "r3"}) std::ofstream(dir / n) << "old";
  host.answers = {id::kYesToAll};
  ASSERT_TRUE(RunExport(store, params, Path("r"), host));  // no extension: r1, r2, r3
  // Yes to all on the first question covers r2 and r3 without asking again.
  EXPECT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(IndexLines("r3"), (std::vector<std::string>{"4,1"}));

  FakeHost cancel;
  cancel.answers = {id::kYes, id::kCancel};
  // In this second run r1 is replaced on Yes, Cancel on r2 fails the run, and r3 keeps what the
  // first run wrote.
  EXPECT_FALSE(RunExport(store, params, Path("r"), cancel));
  EXPECT_EQ(cancel.Codes().back(), exportcode::kFailed);
  EXPECT_EQ(IndexLines("r1"), (std::vector<std::string>{"2,1"}));  // written before the cancel
  EXPECT_EQ(IndexLines("r3"), (std::vector<std::string>{"4,1"}));  // untouched
}

TEST_F(ExportRun, StopBeforeTheNextDataObjectKeepsAPartialCsv) {
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  AddDataset(a, "VAL", 3, kVal);
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  // Three sub datasets and a stop after two: the check before the third ends the run, and the CSV
  // keeps the two already written.
  host.stopAfterSteps = 2;
  EXPECT_FALSE(RunExport(store, params, Path("part.csv"), host));
  EXPECT_EQ(host.Codes().back(), exportcode::kFailed);
  EXPECT_EQ(IndexLines("part.csv"), (std::vector<std::string>{"1,1", "1,2"}));
}

TEST_F(ExportRun, UnwritableFileGivesMessage335) {
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  AddDataset(a, "VAL", 1, kVal);
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  EXPECT_FALSE(RunExport(store, params, Path("missing/dir/x.csv"), host));
  ASSERT_EQ(host.messages.size(), 1u);
  // The message itself, then why and where.
  const std::string& message = host.messages[0];
  // The first line names the file only; the system's reason and the folder follow after a blank
  // line.
  EXPECT_EQ(message.substr(0, message.find('\n')), "Unable to write file \"x.csv\".");
  EXPECT_NE(message.find("\n\nNo such file or directory\nFolder: "), std::string::npos) << message;
  EXPECT_NE(message.find("missing/dir"), std::string::npos) << message;
  // Only the opening code and one closing code are sent; no dataset or step code comes before the
  // failure.
  EXPECT_EQ(host.Codes(), (std::vector<int>{0, 4}));
}

TEST(ExportNames, NumberedFileNames) {
  // The number goes before the last extension of the file name only: a dot in a folder name is
  // ignored, and run.x.csv becomes run.x1.csv.
  EXPECT_EQ(NumberedFileName("/data/run.csv", 1), "/data/run1.csv");
  EXPECT_EQ(NumberedFileName("/data/run.csv", 12), "/data/run12.csv");
  EXPECT_EQ(NumberedFileName("/da.ta/run", 2), "/da.ta/run2");
  EXPECT_EQ(NumberedFileName("run.x.csv", 1), "run.x1.csv");
}

TEST_F(ExportRun, WorkbookSheetsCellTypesAndValues) {
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  auto* spec = AddDataset(a, "SPEC", 2, "0,OK,OK,100000,3,-45.2,-47.85,-50");
  // Deselecting sub dataset 0 of two leaves one SPEC sheet, named 1,1 by writing order like the
  // CSV index.
  spec->Header()->SetSubSelected(0, false);
  AddDataset(a, "VAL", 1, kVal, "=1+2");
  context.ApplySelection(store);
  params.exportToExcel = true;
  params.useSystemDecimalPoint = false;
  params.decimalPoint = ",";
  ASSERT_TRUE(RunExport(store, params, Path("book.xlsx"), host));
  test::ZipFile zip(Path("book.xlsx"));
  ASSERT_TRUE(zip.Ok());
  EXPECT_EQ(test::SheetNames(zip.Read("xl/workbook.xml")), (std::vector<std::string>{"1,1", "2,1"}));

  auto cells = test::SheetCells(zip.Read("xl/worksheets/sheet1.xml"));
  EXPECT_EQ(cells["A1"].value, "Index");
  EXPECT_TRUE(cells["A1"].bold && cells["B1"].bold && cells["B1"].isText);
  EXPECT_EQ(cells["B1"].value, "1,1");
  EXPECT_EQ(cells["A2"].value, "Dataset Version");
  EXPECT_FALSE(cells["B2"].isText);
  EXPECT_EQ(cells["B2"].value, "3");
  // Row 7 is "Fmin [Hz]": a number.
  EXPECT_EQ(cells["A7"].value, "Fmin [Hz]");
  EXPECT_FALSE(cells["B7"].isText);
  EXPECT_EQ(cells["B7"].value, "100000");
  // The type section: flags are texts, the spectrum fills columns A and B below its heading row.
  int heading = 0;
  for (auto& [ref, c] : cells)
    if (c.value == "Frequency [Hz]") heading = std::stoi(ref.substr(1));
  ASSERT_GT(heading, 0);
  EXPECT_EQ(cells["B" + std::to_string(heading)].value, "Value [dBm]");
  EXPECT_FALSE(cells["A" + std::to_string(heading + 1)].isText);
  // Frequencies start at Fmin 100000 and step by the 100000 resolution, so the third point below
  // the heading holds 300000; its value -50 is the last, with no fourth row.
  EXPECT_EQ(cells["A" + std::to_string(heading + 3)].value, "300000");
  EXPECT_EQ(std::stod(cells["B" + std::to_string(heading + 1)].value), -45.2);
  EXPECT_EQ(std::stod(cells["B" + std::to_string(heading + 3)].value), -50);
  EXPECT_FALSE(cells.count("A" + std::to_string(heading + 4)));
  int avg = 0;
  for (auto& [ref, c] : cells)
    if (c.value == "Average Flag") avg = std::stoi(ref.substr(1));
  EXPECT_TRUE(cells["B" + std::to_string(avg)].isText);
  EXPECT_EQ(cells["B" + std::to_string(avg)].value, "OK");

  // Device text is never a formula.
  auto val = test::SheetCells(zip.Read("xl/worksheets/sheet2.xml"));
  bool found = false;
  for (auto& [ref, c] : val)
    if (c.value == "=1+2") found = c.isText;
  // The comment =1+2 is stored as a text cell, and no sheet holds a formula element.
  EXPECT_TRUE(found);
  EXPECT_EQ(zip.Read("xl/worksheets/sheet2.xml").find("<f>"), std::string::npos);
  EXPECT_NE(zip.Read("xl/worksheets/sheet1.xml").find("<col "), std::string::npos);  // widths fitted
}

// The cell `ref` of a large worksheet part, without parsing all of it.
test::Cell CellOf(const std::string& xml, const std::string& ref) {
  // Matching up to the closing quote keeps A1 from finding A10; a missing cell gives an empty
  // Cell.
  const std::size_t at = xml.find("<c r=\"" + ref + "\"");
  if (at == std::string::npos) return {};
  const std::string cell = xml.substr(at, xml.find("</c>", at) + 4 - at);
  return test::SheetCells(cell)[ref];
}

TEST_F(ExportRun, SpectrumLongerThanASheetGoesOnInTheNextColumns) {
  // 1048576 is the row count of one xlsx worksheet, so ten more points than that cannot fit in one
  // column pair.
  constexpr std::size_t kSheetRows = 1048576, kPoints = kSheetRows + 10;
  std::string values = "0,OK,OK,100000," + std::to_string(kPoints);
  // Each seventh point, counting from 0, is -7 and the rest are -1, so the position of a value can
  // be checked from the value itself.
  for (std::size_t i = 0; i < kPoints; ++i) values += i % 7 ? ",-1" : ",-7";
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  AddDataset(a, "SPEC", 1, values);
  context.ApplySelection(store);
  params.exportToExcel = true;
  params.useSystemDecimalPoint = false;
  params.decimalPoint = ".";
  ASSERT_TRUE(RunExport(store, params, Path("long.xlsx"), host)) << (host.messages.empty() ? "" : host.messages[0]);
  EXPECT_TRUE(host.messages.empty());
  const std::string xml = test::ZipFile(Path("long.xlsx")).Read("xl/worksheets/sheet1.xml");
  const std::size_t heading = xml.rfind("<row r=\"", xml.find("Frequency [Hz]"));
  ASSERT_NE(heading, std::string::npos);
  const std::size_t headingRow = std::stoul(xml.substr(heading + 8));
  // The rows below the heading down to the sheet's last row hold this many points per column pair.
  const std::size_t perColumn = kSheetRows - headingRow;
  // Same headings in C and D; the first pair is full down to the sheet's last row.
  EXPECT_EQ(CellOf(xml, "C" + std::to_string(headingRow)).value, "Frequency [Hz]");
  EXPECT_EQ(CellOf(xml, "D" + std::to_string(headingRow)).value, "Value [dBm]");
  const std::string last = std::to_string(kSheetRows);
  // Point perColumn, counted from 1, sits in the sheet's last row with frequency 100000 ×
  // perColumn.
  EXPECT_EQ(std::stod(CellOf(xml, "A" + last).value), 100000.0 * static_cast<double>(perColumn));
  // Point `perColumn` opens the second pair, the last point ends it.
  const std::string top = std::to_string(headingRow + 1);
  EXPECT_EQ(std::stod(CellOf(xml, "C" + top).value), 100000.0 * static_cast<double>(perColumn + 1));
  EXPECT_EQ(std::stod(CellOf(xml, "D" + top).value), perColumn % 7 ? -1 : -7);
  // The second pair holds the remaining kPoints - perColumn points from the heading row down, and
  // the row after them is empty.
  const std::string end = std::to_string(headingRow + kPoints - perColumn);
  EXPECT_EQ(std::stod(CellOf(xml, "C" + end).value), 100000.0 * static_cast<double>(kPoints));
  EXPECT_EQ(std::stod(CellOf(xml, "D" + end).value), (kPoints - 1) % 7 ? -1 : -7);
  EXPECT_TRUE(CellOf(xml, "C" + std::to_string(headingRow + kPoints - perColumn + 1)).value.empty());
}

TEST_F(ExportRun, OneWorkbookPerDatasetAndCancelDiscardsTheOpenOne) {
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  AddDataset(a, "VAL", 2, kVal);
  AddDataset(a, "VAL", 2, kVal);
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  params.exportToExcel = true;
  params.multipleFiles = true;
  ASSERT_TRUE(RunExport(store, params, Path("w.xlsx"), host));
  EXPECT_EQ(test::SheetNames(test::ZipFile(Path("w.xlsx")).Read("xl/workbook.xml")),
            (std::vector<std::string>{"1,1", "1,2"}));
  EXPECT_EQ(test::SheetNames(test::ZipFile(Path("w1.xlsx")).Read("xl/workbook.xml")),
            (std::vector<std::string>{"2,1", "2,2"}));

  FakeHost stop;
  // Each workbook takes two steps, so stopping after three keeps c.xlsx complete while the open
  // second workbook is dropped, with no file and no .part~ file left.
  stop.stopAfterSteps = 3;
  EXPECT_FALSE(RunExport(store, params, Path("c.xlsx"), stop));
  EXPECT_TRUE(fs::exists(dir / "c.xlsx"));
  EXPECT_FALSE(fs::exists(dir / "c1.xlsx"));
  EXPECT_FALSE(fs::exists(dir / "c1.xlsx.part~"));
}

// The worker: notifications and questions arrive on the dispatcher's thread.
TEST_F(ExportRun, WorkerReportsThroughTheDispatcher) {
  auto* a = store.AddDevice(std::make_unique<CDevice>("A"));
  AddDataset(a, "VAL", 1, kVal);
  AddDataset(a, "VAL", 1, kVal);
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  params.multipleFiles = true;
  std::ofstream(dir / "t1.csv") << "old";
  QueueDispatcher dispatcher;
  test::RecordingPrompts prompts{id::kYesToAll};
  std::vector<int> codes;
  const auto main = std::this_thread::get_id();
  bool onMain = true;
  {
    ExportWorker worker(dispatcher, prompts);
    // Start returns at once; the callback runs inside the dispatcher loop below, which is why it
    // can compare thread ids with this one.
    ASSERT_TRUE(worker.Start(store, params, Path("t.csv"), [&](const ExportNotification& n) {
      codes.push_back(n.code);
      onMain = onMain && std::this_thread::get_id() == main;
    }));
    // The loop runs queued work on this thread until the last code received is 3 or higher, for at
    // most 60 seconds.
    EXPECT_TRUE(dispatcher.RunUntil([&] { return !codes.empty() && codes.back() >= 3; }, std::chrono::seconds(60)));
    // Waiting inside the block lets the worker finish before it is destroyed.
    worker.Wait();
  }
  EXPECT_EQ(codes.back(), exportcode::kDone);
  EXPECT_TRUE(onMain);
  // RecordingPrompts answers Yes to all, so t1.csv is asked about once and then holds the second
  // dataset.
  EXPECT_EQ(prompts.replaceQuestions.size(), 1u);
  EXPECT_EQ(IndexLines("t1.csv"), (std::vector<std::string>{"2,1"}));
}

}  // namespace
}  // namespace zep
