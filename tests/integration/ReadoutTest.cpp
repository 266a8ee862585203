// zep readout against the simulator: the read-out sequence on the wire, the selection, the export,
// and what stays after a failure.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <fstream>
#include <thread>
#include <vector>

#include "support/SimProcess.h"
#include "LinkTestUtil.h"
#include "support/SimTestUtil.h"
#include "app/Settings.h"
#include "support/IsolatedSettings.h"

namespace {

using linktest::RunZep;
using ZepRun = linktest::ZepRun;

// Commands of the simulator's log that start with `prefix`.
std::vector<std::string> Logged(const std::string& logPath, const std::string& prefix) {
  std::vector<std::string> out;
  std::string log = ReadWholeFile(logPath);
  std::size_t p = 0;
  // Walks the log one line at a time; when the last line has no newline, `e` becomes the log's
  // size, so that line is still checked.
  while (p < log.size()) {
    std::size_t e = log.find('\n', p);
    if (e == std::string::npos) e = log.size();
    std::string line = log.substr(p, e - p);
    // Only lines that start with "> " followed by the prefix are kept. The "> " is cut off and one
    // trailing ';' is dropped, so "> DL_DATA? 2,1;" gives "DL_DATA? 2,1". An empty prefix keeps
    // every "> " line.
    if (line.rfind("> " + prefix, 0) == 0) {
      std::string command = line.substr(2);
      if (!command.empty() && command.back() == ';') command.pop_back();
      out.push_back(command);
    }
    p = e + 1;
  }
  return out;
}

// Writes a scenario file with the given firmware and serial number SN-77 and returns its path for
// --scenario. `datasets` is pasted unchanged between the array brackets, so callers pass
// comma-separated JSON objects.
std::string Scenario(const SimTempDir& dir, const std::string& datasets, const std::string& firmware = "V1.5.9") {
  std::string path = dir.File("scenario.json");
  std::ofstream(path) << R"({"identity": {"firmware": ")" << firmware << R"(", "serialNumber": "SN-77"},
                            "datasets": [)" << datasets << "]}";
  return path;
}

// Six datasets. The tests below expect dataset 2 to be read as three sub-datasets and dataset 5 as
// one.
const char* kSix = R"(
  {"type": "VAL", "time": "10:00:01", "comment": "one"},
  {"type": "SPEC", "time": "10:00:02", "subs": 3, "points": 20, "comment": "two"},
  {"type": "TAB", "time": "10:00:03"},
  {"type": "UTAB", "time": "10:00:04"},
  {"type": "LIST", "time": "10:00:05", "points": 7, "comment": "five"},
  {"type": "VAL", "time": "10:00:06"})";

// Counts matches that do not overlap, because each search restarts past the end of the previous
// match; "aaaa" holds "aa" twice.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
  return n;
}

// The list needs one DL_INFO? per dataset, six in all. DL_DATA? goes out only for the chosen
// datasets, once per sub-dataset, as "index,sub": three for dataset 2 and one for dataset 5.
TEST(Readout, NewFirmwareReadsDatasetsTwoAndFiveWithTheirSubDatasets) {
  SimTempDir dir;
  SimProcess sim({"--scenario", Scenario(dir, kSix), "--log", dir.File("sim.log")});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "2,5", "--csv", dir.File("run.csv"),
                       "--separator", "semicolon", "--decimal", "comma"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  sim.Stop();
  EXPECT_EQ(Logged(dir.File("sim.log"), "DL_INFO?").size(), 6u);
  EXPECT_EQ(Logged(dir.File("sim.log"), "DL_DATA?"),
            (std::vector<std::string>{"DL_DATA? 2,1", "DL_DATA? 2,2", "DL_DATA? 2,3", "DL_DATA? 5,1"}));
  EXPECT_EQ(Count(r.out, "\n"), 7);  // the list: heading and six rows
  std::string csv = ReadWholeFile(dir.File("run.csv"));
  // Each of the four exported sub-datasets has one "Index;" row. The expected "1,3" and "2,1", for
  // datasets 2 and 5, show that the export numbers the selection from 1, with the comma as the
  // decimal sign inside the value and ';' between fields.
  EXPECT_EQ(Count(csv, "Index;"), 4);
  EXPECT_NE(csv.find("Index;1,3\r\n"), std::string::npos);
  EXPECT_NE(csv.find("Index;2,1\r\n"), std::string::npos);
  EXPECT_NE(csv.find("Comment;five\r\n"), std::string::npos);
  EXPECT_EQ(csv.find("\n\n"), std::string::npos);  // CR LF only
}

// Under the fw-1.4 profile, each dataset gets DL_DS_INFO? and DL_COMMENT?, then DL_DATA? with only
// its number, counting up from 1. No DL_INFO? is sent at all.
TEST(Readout, OldFirmwareReadsEveryDatasetWithoutSubIndex) {
  SimTempDir dir;
  SimProcess sim({"--profile", "fw-1.4", "--log", dir.File("sim.log")});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--xlsx", dir.File("old.xlsx")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  sim.Stop();
  auto infos = Logged(dir.File("sim.log"), "DL_DS_INFO?");
  auto comments = Logged(dir.File("sim.log"), "DL_COMMENT?");
  auto data = Logged(dir.File("sim.log"), "DL_DATA?");
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(comments.size(), infos.size());
  ASSERT_EQ(data.size(), infos.size());
  for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i], "DL_DATA? " + std::to_string(i + 1));
  EXPECT_TRUE(Logged(dir.File("sim.log"), "DL_INFO?").empty());
  std::string xlsx = ReadWholeFile(dir.File("old.xlsx"));
  // An .xlsx file is a ZIP archive, so its first two bytes are "PK".
  EXPECT_EQ(xlsx.substr(0, 2), "PK");
}

// All four datasets have the same time. The three VAL ones are numbered copy 0, 1 and 2. SPEC, a
// different type, is numbered on its own and gets copy 0.
TEST(Readout, EqualDatasetsGetCopyNumbers) {
  SimTempDir dir;
  SimProcess sim({"--scenario", Scenario(dir, R"({"type": "VAL", "time": "09:00:00"},
      {"type": "VAL", "time": "09:00:00"}, {"type": "SPEC", "time": "09:00:00"}, {"type": "VAL", "time": "09:00:00"})")});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Device SN-77"), std::string::npos);
  EXPECT_EQ(Count(r.out, "VAL, MAN, 05/12/2025 09:00:00 (copy 0"), 1) << r.out;
  EXPECT_EQ(Count(r.out, "VAL, MAN, 05/12/2025 09:00:00 (copy 1"), 1);
  EXPECT_EQ(Count(r.out, "VAL, MAN, 05/12/2025 09:00:00 (copy 2"), 1);
  EXPECT_EQ(Count(r.out, "SPEC, MAN, 05/12/2025 09:00:00 (copy 0"), 1);
}

// With --comment-with-comma the simulator sends a comment that holds a comma. The run then stops
// after the first DL_INFO?, exits with 1 and prints the internal-error text, and asks for no data.
TEST(Readout, CommentWithACommaEndsWithMessage6) {
  SimTempDir dir;
  SimProcess sim({"--scenario", Scenario(dir, kSix), "--comment-with-comma", "--log", dir.File("sim.log")});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Unable to continue current task due to an internal error."), std::string::npos) << r.err;
  sim.Stop();
  EXPECT_EQ(Logged(dir.File("sim.log"), "DL_INFO?").size(), 1u);
  EXPECT_TRUE(Logged(dir.File("sim.log"), "DL_DATA?").empty());
}

// Dataset 2 has four sub-datasets, and record "2,3" is corrupted. The CSV still holds all of
// dataset 1 and the first two sub-datasets of dataset 2, three Index rows ending in "2,2". Dataset
// 3 is never exported.
TEST(Readout, AFailedRecordKeepsCompleteDatasetsAndReducesThePartialOne) {
  SimTempDir dir;
  SimProcess sim({"--scenario", Scenario(dir, R"({"type": "VAL", "time": "10:00:01", "comment": "whole"},
      {"type": "VAL", "time": "10:00:02", "subs": 4, "comment": "partial"},
      {"type": "VAL", "time": "10:00:03", "comment": "never"})"),
                  "--corrupt-record", "2,3"});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--csv", dir.File("kept.csv")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Unable to continue current task due to an internal error."), std::string::npos) << r.err;
  std::string csv = ReadWholeFile(dir.File("kept.csv"));
  EXPECT_EQ(Count(csv, "Index,"), 3) << csv.substr(0, 200);
  EXPECT_NE(csv.find("Index,2,2\r\n"), std::string::npos);
  EXPECT_EQ(csv.find("Comment,never"), std::string::npos);
}

TEST(Readout, NothingReadLeavesNoDevice) {
  SimTempDir dir;
  // The only dataset fails on its first record, so nothing was read and no "Device " summary is
  // printed.
  SimProcess sim({"--scenario", Scenario(dir, R"({"type": "VAL"})"), "--corrupt-record", "1,1"});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.find("Device "), std::string::npos);
}

// Exit codes: 0 for an empty device, with just a message; 2 for a selection that names nothing or
// cannot be parsed.
TEST(Readout, EmptyDeviceAndBadSelection) {
  SimTempDir dir;
  {
    SimProcess sim({"--profile", "empty"});
    ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("There are no datasets stored on the device."), std::string::npos);
  }
  {
    // A selection that names no dataset of the device is a cancel: nothing is read.
    SimProcess sim({"--scenario", Scenario(dir, kSix), "--log", dir.File("sel.log")});
    // The scenario has only six datasets. The device is still contacted, since MEAS_RUN START
    // appears in the log, but no DL_DATA? follows.
    ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "7"});
    EXPECT_EQ(r.exitCode, 2);
    sim.Stop();
    EXPECT_TRUE(Logged(dir.File("sel.log"), "DL_DATA?").empty());
    EXPECT_FALSE(Logged(dir.File("sel.log"), "MEAS_RUN START").empty());
  }
  {
    // A malformed choice is refused before the device is asked anything, here and in the report.
    SimProcess sim({"--scenario", Scenario(dir, kSix), "--log", dir.File("syntax.log")});
    // The stray "x" and the open range "2-" are both refused with exit 2, by readout and by report
    // --readout alike.
    const std::vector<std::vector<std::string>> commands = {
        {"readout", "--port", sim.portPath(), "--datasets", "1,x"},
        {"report", "--readout", "--port", sim.portPath(), "--datasets", "2-", "--pdf", dir.File("r.pdf")},
    };
    for (const auto& args : commands) {
      ZepRun r = RunZep(dir, args);
      EXPECT_EQ(r.exitCode, 2) << args[0];
      EXPECT_NE(r.err.find("not a dataset number or range"), std::string::npos) << r.err;
    }
    sim.Stop();
    // An empty prefix matches every logged command, so an empty result means not one command
    // reached the simulator.
    EXPECT_TRUE(Logged(dir.File("syntax.log"), "").empty());
  }
}

// With --multiple-files each dataset goes to its own file: the given name for the first, then a
// number before the extension (d1.csv, d2.csv). While d.csv already exists, the run fails with
// exit 1 and leaves the file unchanged; --yes-to-all allows the replacement.
TEST(Readout, SeparateFilesAndTheReplaceRule) {
  SimTempDir dir;
  SimProcess sim({"--scenario", Scenario(dir, kSix)});
  std::ofstream(dir.File("d.csv")) << "old";
  ZepRun refused = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "1-3", "--csv", dir.File("d.csv"),
                             "--multiple-files"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(ReadWholeFile(dir.File("d.csv")), "old");
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "1-3", "--csv", dir.File("d.csv"),
                       "--multiple-files", "--yes-to-all"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(ReadWholeFile(dir.File("d.csv")).find("Index,1,1"), std::string::npos);
  EXPECT_NE(ReadWholeFile(dir.File("d1.csv")).find("Index,2,3"), std::string::npos);
  EXPECT_NE(ReadWholeFile(dir.File("d2.csv")).find("Index,3,1"), std::string::npos);
}

TEST(Readout, AutomaticSearchStoresTheFoundPort) {
  SimTempDir dir;
  SimProcess decoy({"--silent"});
  SimProcess sim({"--scenario", Scenario(dir, R"({"type": "SPEC", "points": 20}, {"type": "LIST", "points": 7})")});
  // Both ports are given to the search, the silent decoy first, joined by ':'. The run must pass
  // over the decoy and reach the simulator.
  ZepRun r = RunZep(dir, {"readout"}, decoy.portPath() + ":" + sim.portPath());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The summary counts each sub-dataset's values.
  EXPECT_NE(r.out.find("Device SN-77"), std::string::npos) << r.out;
  // The value count is taken per sub-dataset, so the 20-point SPEC and the 7-point LIST report 20
  // and 7, each at the end of its line.
  EXPECT_NE(r.out.find(", 20 values\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(", 7 values\n"), std::string::npos) << r.out;
  const zep::test::IsolatedSettings settings(dir.path());
  // The settings are read back from the test folder the run used. The stored port must be the
  // simulator's, not the decoy's.
  EXPECT_EQ(zep::GetSettingText("Communication Parameters", "Port Name"), sim.portPath());
}

}  // namespace
