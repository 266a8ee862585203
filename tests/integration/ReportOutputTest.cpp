// The file that zep report writes: checked before the work, written through a temporary file
// beside it, never through a link or onto something that is not a regular file, and only when the
// renderer drew every page of it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "config/ConfigDoc.h"
#include "config/ConfigFile.h"
#include "support/IsolatedSettings.h"

namespace {

using linktest::Contains;
using linktest::RunZep;
using linktest::ZepRun;

bool IsRegular(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Only the files the test made are left in the folder (no temporary file).
std::size_t HiddenFiles(const SimTempDir& dir) {
  std::size_t n = 0;
  std::unique_ptr<FILE, int (*)(FILE*)> ls(::popen(("ls -A '" + dir.path() + "'").c_str(), "r"), ::pclose);
  char line[4096];
  while (ls && std::fgets(line, sizeof line, ls.get()))
    if (line[0] == '.') ++n;
  return n;
}

class ReportOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    zep::CLibraryDoc library;
    zep::SaveConfigFile(library, dir.File("lib.zel"));
  }
  ZepRun Report(const std::string& pdf, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"report", "--config", dir.File("lib.zel"), "--pdf", pdf};
    args.insert(args.end(), more.begin(), more.end());
    return RunZep(dir, args);
  }
  SimTempDir dir;
};

TEST_F(ReportOutput, ExistingFileIsReplacedOnlyWithOverwrite) {
  const std::string pdf = dir.File("old.pdf");
  std::ofstream(pdf) << "old";
  ZepRun r = Report(pdf);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.err, "already exists (use --overwrite")) << r.err;
  EXPECT_EQ(ReadWholeFile(pdf), "old");
  r = Report(pdf, {"--overwrite"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(pdf).rfind("%PDF", 0), 0u);
  EXPECT_EQ(HiddenFiles(dir), 0u);
}

// A link at the target is replaced by the file, its target left as it was; a FIFO or a device is
// never written.
TEST_F(ReportOutput, LinksAndSpecialFilesAreNeverWrittenThrough) {
  const std::string victim = dir.File("victim"), link = dir.File("link.pdf"), fifo = dir.File("fifo.pdf");
  std::ofstream(victim) << "precious";
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ZepRun r = Report(link, {"--overwrite"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(victim), "precious");
  EXPECT_TRUE(IsRegular(link));
  for (const std::string& target : {fifo, std::string("/dev/null")}) {
    r = Report(target, {"--overwrite"});
    EXPECT_EQ(r.exitCode, 1) << target;
    EXPECT_TRUE(Contains(r.err, "Unable to write file")) << r.err;
  }
  struct stat st {};
  ASSERT_EQ(::lstat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(HiddenFiles(dir), 0u);
}

// Names are bytes: the longest name the file system takes, and one that is not UTF-8, are written
// under exactly that name.
TEST_F(ReportOutput, LongAndNonUtf8NamesAreKept) {
  for (const std::string& name : {std::string(250, 'r'), std::string("bad\xff\xfe.pdf")}) {
    const ZepRun r = Report(dir.File(name));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(IsRegular(dir.File(name))) << r.err;
  }
  EXPECT_EQ(HiddenFiles(dir), 0u);
}

// A target that cannot be written fails before the device is asked for anything.
TEST_F(ReportOutput, TargetIsCheckedBeforeTheReadout) {
  SimProcess sim({"--log", dir.File("sim.log")});
  for (const std::string& pdf : {dir.File(std::string(256, 'n')), dir.File("missing/x.pdf")}) {
    const ZepRun r = RunZep(dir, {"report", "--readout", "--port", sim.portPath(), "--pdf", pdf});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, "Unable to write file")) << r.err;
  }
  EXPECT_TRUE(linktest::LoggedCommands(dir.File("sim.log")).empty()) << ReadWholeFile(dir.File("sim.log"));
}

// Without a font the report would have no text: it fails and writes nothing.
TEST_F(ReportOutput, NoFontWritesNothing) {
  ASSERT_EQ(::mkdir(dir.File("nofonts").c_str(), 0700), 0);
  std::ofstream(dir.File("fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir.File("nofonts")
                                        << "</dir><cachedir>" << dir.File("nofonts") << "</cachedir></fontconfig>\n";
  ::setenv("FONTCONFIG_FILE", dir.File("fonts.conf").c_str(), 1);
  const ZepRun r = Report(dir.File("nofont.pdf"));
  ::unsetenv("FONTCONFIG_FILE");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.err, "No usable font")) << r.err;
  EXPECT_FALSE(Exists(dir.File("nofont.pdf")));
  EXPECT_EQ(HiddenFiles(dir), 0u);
}

// Runs a copy of zep that finds `helperScript` as its PDF renderer.
ZepRun ReportWithHelper(const SimTempDir& dir, const std::string& helperScript) {
  const std::string bin = dir.File("bin");
  ::mkdir(bin.c_str(), 0700);
  EXPECT_EQ(std::system(("cp '" ZEP_CLI_PATH "' '" + bin + "/zep'").c_str()), 0);
  std::ofstream(bin + "/zep-report-pdf") << "#!/bin/sh\n" << helperScript << "\n";
  ::chmod((bin + "/zep-report-pdf").c_str(), 0700);
  zep::CLibraryDoc library;
  zep::SaveConfigFile(library, dir.File("lib.zel"));
  const std::string cmd = "cd '" + dir.path() +
                          "' && timeout 120 bin/zep report --config lib.zel --pdf out.pdf 2>zep.err";
  const zep::test::IsolatedSettings settings(dir.path());
  const int status = std::system(cmd.c_str());
  ZepRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadWholeFile(dir.File("zep.err"));
  return r;
}

TEST(ReportHelper, StatusAndSignalAreNamed) {
  struct Case {
    const char* script;
    const char* said;
  };
  for (const Case& c : {Case{"cat >/dev/null; exit 3", "status 3"}, Case{"cat >/dev/null; kill -9 $$", "signal 9"},
                        Case{"exit 0", "wrote no PDF"}}) {
    SimTempDir dir;
    const ZepRun r = ReportWithHelper(dir, c.script);
    EXPECT_EQ(r.exitCode, 1) << c.script;
    EXPECT_TRUE(Contains(r.err, c.said)) << c.script << ": " << r.err;
    EXPECT_FALSE(Exists(dir.File("out.pdf"))) << c.script;
    EXPECT_EQ(HiddenFiles(dir), 0u);
  }
}

TEST(ReportHelper, HangingHelperIsStopped) {
  SimTempDir dir;
  const auto start = std::chrono::steady_clock::now();
  const ZepRun r = ReportWithHelper(dir, "exec sleep 1000");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.err, "did not finish within")) << r.err;
  EXPECT_FALSE(Exists(dir.File("out.pdf")));
}

// The logo is drawn once and the same picture shown on every page; a huge logo file is left out.
TEST(ReportLogo, OnePictureForAllPagesAndLargeFilesRefused) {
  SimTempDir dir;
  ASSERT_EQ(::mkdir(dir.File("data").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(dir.File("data/zeptools").c_str(), 0700), 0);
  const std::string logo = dir.File("data/zeptools/logo.svg");
  std::ofstream(logo) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"10\">"
                         "<rect width=\"40\" height=\"10\" fill=\"#3060c0\"/></svg>\n";
  SimProcess sim({"--dataset-count", "300", "--spectrum-points", "2"});
  ZepRun r = RunZep(dir, {"report", "--readout", "--port", sim.portPath(), "--pdf", dir.File("logo.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string pdf = ReadWholeFile(dir.File("logo.pdf"));
  std::size_t images = 0;
  for (std::size_t p = 0; (p = pdf.find("/Subtype /Image", p)) != std::string::npos; ++p) ++images;
  EXPECT_EQ(images, 1u);

  // Over 2 MB: a message, and the report without it.
  std::ofstream(logo, std::ios::app) << "<!--" << std::string(2 * 1024 * 1024, 'x') << "-->\n";
  r = RunZep(dir, {"report", "--readout", "--port", sim.portPath(), "--pdf", dir.File("big.pdf"), "--datasets", "1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "larger than 2 MB")) << r.err;
  pdf = ReadWholeFile(dir.File("big.pdf"));
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
}

// The longest name a folder takes is saved by every command; a name or folder that cannot be
// written fails before the device is asked for anything.
TEST(OutputNames, LongNamesAreSavedAndBadTargetsFailFirst) {
  SimTempDir dir;
  SimProcess sim({"--log", dir.File("sim.log"), "--dataset-count", "2"});
  const std::string longName = std::string(246, 'L');
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--csv", dir.File(longName + ".csv")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(IsRegular(dir.File(longName + ".csv")));
  r = RunZep(dir, {"config", "pull", "--port", sim.portPath(), dir.File(longName + ".zep")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(IsRegular(dir.File(longName + ".zep")));
  EXPECT_EQ(HiddenFiles(dir), 0u);

  ASSERT_EQ(::truncate(dir.File("sim.log").c_str(), 0), 0);
  const std::string tooLong = dir.File(std::string(256, 'n')), noFolder = dir.File("missing/out");
  const std::vector<std::vector<std::string>> commands = {
      {"readout", "--port", sim.portPath(), "--csv", tooLong},
      {"readout", "--port", sim.portPath(), "--xlsx", noFolder + ".xlsx"},
      {"config", "pull", "--port", sim.portPath(), tooLong},
      {"diag", "--port", sim.portPath(), "--save", noFolder},
  };
  for (const auto& args : commands) {
    r = RunZep(dir, args);
    EXPECT_EQ(r.exitCode, 1) << args[0];
    EXPECT_TRUE(Contains(r.err, "Unable to write file")) << args[0] << ": " << r.err;
  }
  EXPECT_TRUE(linktest::LoggedCommands(dir.File("sim.log")).empty()) << ReadWholeFile(dir.File("sim.log"));
}

TEST(ConfigConvert, ExistingOutputIsReplacedOnlyWithOverwrite) {
  SimTempDir dir;
  zep::CLibraryDoc library;
  zep::SaveConfigFile(library, dir.File("lib.zel"));
  std::ofstream(dir.File("out.json")) << "old";
  ZepRun r = RunZep(dir, {"config", "convert", dir.File("lib.zel"), dir.File("out.json")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.err, "already exists (use --overwrite")) << r.err;
  EXPECT_EQ(ReadWholeFile(dir.File("out.json")), "old");
  r = RunZep(dir, {"config", "convert", dir.File("lib.zel"), dir.File("out.json"), "--overwrite"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(ReadWholeFile(dir.File("out.json")), "old");
}

}  // namespace
