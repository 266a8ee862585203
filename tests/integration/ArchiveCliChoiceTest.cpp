// zep archive as a user meets it: read-outs chosen by id or "last", dates as the list writes them,
// counts in the singular, imports that tell new from known datasets, read-out ids in the list, the
// whole-file bound of an import, and zep readout's bar and last line on a terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "support/IsolatedSettings.h"
#include "archive/Sqlite.h"

namespace {

using linktest::Contains;
using linktest::RunZep;
using linktest::ZepRun;

// Runs zep with its standard error on a terminal (stdout to a file); answers what the terminal showed.
std::string RunZepOnTerminal(const SimTempDir& dir, const std::vector<std::string>& args, int& exitCode) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
  const std::string slave = ::ptsname(master);
  const pid_t pid = ::fork();
  if (pid == 0) {
    zep::test::IsolatedSettings::PointAt(dir.path());
    const int err = ::open(slave.c_str(), O_RDWR);
    const int out = ::open(dir.File("zep.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (err < 0 || out < 0 || in < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(ZEP_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::string shown;
  char buffer[4096];
  int status = 0;
  // Drained as it comes, so that zep never waits on a full terminal; after its end, what is left.
  for (bool ended = false;;) {
    pollfd p{master, POLLIN, 0};
    const bool ready = ::poll(&p, 1, ended ? 0 : 100) > 0 && (p.revents & POLLIN);
    const ssize_t n = ready ? ::read(master, buffer, sizeof buffer) : 0;
    if (n > 0) {
      shown.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (ended) break;
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
  }
  ::close(master);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return shown;
}

// "2025-05-12T10:00:00" -> "05/12/2025", as the list writes the day.
std::string ListDay(const std::string& iso) { return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(0, 4); }

TEST(ArchiveCliChoice, ArchiveCommandsAnswerAsTheUserReadsThem) {
  SimTempDir dir;
  {
    SimProcess sim({"--profile", "demo", "--baud-pacing"});
    // On a terminal: a bar counting the datasets, and where they went at the end.
    int exitCode = -1;
    const std::string shown =
        RunZepOnTerminal(dir, {"readout", "--port", sim.portPath(), "--datasets", "1-3"}, exitCode);
    EXPECT_EQ(exitCode, 0) << shown;
    EXPECT_TRUE(Contains(shown, "dataset 3 of ")) << shown;
    EXPECT_FALSE(Contains(shown, "DL_DATA?")) << shown;
    EXPECT_TRUE(Contains(shown, "3 datasets kept in the archive, read-out 1")) << shown;
    // Not on a terminal: the plain lines, and the same last line.
    ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Contains(r.err, "1 dataset kept in the archive, read-out 2")) << r.err;
  }
  const std::string listed = RunZep(dir, {"archive", "list", "--json"}).out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(listed, m, std::regex("\"dateTime\": \"([0-9-]+)T"))) << listed;
  const std::string isoDay = m[1];
  const std::string usDay = ListDay(isoDay);

  const std::string saved = dir.File("two.zepdata");
  ASSERT_EQ(RunZep(dir, {"archive", "save", "--ids", "1,4", saved}).exitCode, 0);
  const std::string huge = dir.File("huge.zepdata");
  std::filesystem::copy_file(saved, huge);
  std::filesystem::resize_file(huge, (std::uintmax_t{2} << 30) + 1);  // sparse: no disk used
  const std::string other = dir.File("other.sqlite3");

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> says;     // on stdout or stderr
    std::vector<std::string> saysNot;  // on either
  };
  const std::vector<Case> cases = {
      {"list of the last read-out", {"archive", "list", "--readout", "last"}, 0, {"1 dataset\n"}, {"1 datasets"}},
      {"read-out ids in the list", {"archive", "list"}, 0, {"Read-out\tComment", "4 datasets"}, {}},
      {"list of a read-out not there", {"archive", "list", "--readout", "99"}, 1, {"no read-out 99"}, {"0 datasets"}},
      {"export of a read-out not there", {"archive", "export", "--readout", "99", "--csv", dir.File("x.csv")}, 1,
       {"no read-out 99"}, {}},
      {"dates as the list writes them", {"archive", "list", "--since", usDay, "--until", usDay}, 0, {"datasets"},
       {"0 datasets", "not a date"}},
      {"dates as ISO", {"archive", "list", "--since", isoDay, "--until", isoDay}, 0, {"datasets"}, {"0 datasets"}},
      {"a date in neither form", {"archive", "list", "--since", "12.05.2025"}, 2, {"YYYY-MM-DD or MM/DD/YYYY"}, {}},
      {"import of what the archive holds", {"archive", "import", saved}, 0,
       {"2 datasets imported from", "0 new, 2 already in the archive"}, {}},
      {"import into another archive", {"--archive", other, "archive", "import", saved}, 0,
       {"2 new, 0 already in the archive"}, {}},
      {"import of a file above the bound", {"--archive", other, "archive", "import", huge}, 1,
       {"Nothing was imported", "larger than 2048 MB"}, {"datasets imported"}},
      {"one dataset deleted", {"--archive", other, "archive", "delete", "--ids", "1", "--yes"}, 0, {"1 dataset deleted."},
       {}},
      {"check in the singular", {"--archive", other, "archive", "check"}, 0, {"is sound: 1 dataset,"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZepRun r = RunZep(dir, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    for (const std::string& s : c.says) EXPECT_TRUE(Contains(r.out + r.err, s)) << s << "\n" << r.out << r.err;
    for (const std::string& s : c.saysNot) EXPECT_FALSE(Contains(r.out + r.err, s)) << s << "\n" << r.out << r.err;
  }
  // A kept record that no longer parses: the export says so in the singular and leaves no file.
  {
    zep::SqliteDb db;
    ASSERT_TRUE(db.Open(other, false, false));
    ASSERT_TRUE(db.Exec("UPDATE record SET text = 'not a record'"));
  }
  ZepRun broken = RunZep(dir, {"--archive", other, "archive", "export", "--ids", "all", "--csv", dir.File("b.csv")});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_TRUE(Contains(broken.err, "1 dataset could not be read again")) << broken.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.csv")));

  // Dataset 4 came with the second read-out.
  const std::string list = RunZep(dir, {"archive", "list"}).out;
  EXPECT_TRUE(std::regex_search(list, std::regex("(^|\n)4(\t[^\t\n]*){6}\t2\t"))) << list;
  // The date forms choose the same datasets.
  EXPECT_EQ(RunZep(dir, {"archive", "list", "--since", usDay, "--until", usDay}).out,
            RunZep(dir, {"archive", "list", "--since", isoDay, "--until", isoDay}).out);
}

}  // namespace

namespace {

// A push whose backup the history cannot keep says that the read went well and only keeping it
// failed, and writes nothing to the meter.
TEST(ArchiveCliChoice, PushWhoseBackupCannotBeKeptNamesWhatFailed) {
  SimTempDir dir;
  const std::string file = dir.File("demo.zep");
  const std::string log = dir.File("sim.log");
  SimProcess sim({"--profile", "demo", "--log", log});
  ASSERT_EQ(RunZep(dir, {"config", "pull", file, "--port", sim.portPath()}).exitCode, 0);
  const std::string foreign = dir.File("notes.txt");
  ASSERT_TRUE(zep::test::WriteWholeFile(foreign, "my notes, not a database\n"));
  const ZepRun push =
      RunZep(dir, {"--archive", foreign, "config", "push", file, "--yes", "--setups", "ignore", "--port", sim.portPath()});
  EXPECT_EQ(push.exitCode, 1);
  EXPECT_TRUE(Contains(push.err, "was read, but its backup could not be kept in the configuration history, so nothing "
                                 "was sent"))
      << push.err;
  EXPECT_FALSE(Contains(push.err, "could not be read for the backup")) << push.err;
  EXPECT_FALSE(Contains(push.err, "datasets")) << push.err;
  EXPECT_FALSE(Contains(zep::test::ReadWholeFile(log), "CT_ANT_CLR_ALL"));
}

}  // namespace
