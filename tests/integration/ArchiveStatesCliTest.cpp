// zep against archives in the states that went wrong before: an empty file, a file on a read-only
// medium (alone, and with its WAL), a damaged page, the archive named as an output, text that is not
// UTF-8 or holds control characters. Each row prepares a copy of one sound archive and runs zep
// commands on it.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "support/IsolatedSettings.h"
#include "archive/MeasurementArchive.h"
#include "archive/Sqlite.h"

namespace {

namespace fs = std::filesystem;
using linktest::Contains;
using linktest::ZepRun;

// "@A" is the archive, "@D" the row's folder, "@P" the simulator's port.
struct Step {
  std::vector<std::string> args;
  int exitCode = 0;
  std::vector<std::string> says;     // each in standard output or error
  std::vector<std::string> never{};  // none of these in either
};

struct StateCase {
  const char* name;
  // Makes the row's archive at `archive` from the sound one at `sound`; may name the archive anew.
  std::function<void(const std::string& sound, std::string& archive, const SimTempDir& dir)> prepare;
  bool readOnly = false;           // the archive's folder is made read-only; zep runs without root
  std::vector<Step> steps;
  bool unchanged = false;          // the archive's bytes are the same after every step
  std::function<void(const SimTempDir& dir)> after = nullptr;
};

void Sql(const std::string& path, const std::string& sql) {
  zep::SqliteDb db;
  ASSERT_TRUE(db.Open(path, false, true));
  ASSERT_TRUE(db.Exec(sql)) << db.ErrorText();
}

void Copy(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << ec.message();
}

std::string Expand(const std::string& arg, const std::string& archive, const SimTempDir& dir, const std::string& port) {
  std::string out = arg;
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"@A", archive}, {"@D", dir.path()}, {"@P", port}})
    for (std::size_t at; (at = out.find(key)) != std::string::npos;) out.replace(at, key.size(), value);
  return out;
}

// As linktest::RunZep, but as the user nobody when the test runs as root, so that the file
// permissions of a read-only archive hold for zep too.
constexpr uid_t kNobody = 65534;

// True when every folder above the program lets others through and the program lets others run it.
bool OthersMayRun(const fs::path& program) {
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  for (fs::path p = program.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

// The program as nobody can run it: the build's own where the build folder lets others in (it may lie
// under a private home), else a copy in the test's folder.
std::string ProgramForNobody(const SimTempDir& dir) {
  if (OthersMayRun(ZEP_CLI_PATH)) return ZEP_CLI_PATH;
  const std::string copy = dir.File("zep-as-nobody");
  std::error_code ec;
  fs::copy_file(ZEP_CLI_PATH, copy, fs::copy_options::overwrite_existing, ec);
  ::chmod(copy.c_str(), 0755);
  return copy;
}

ZepRun RunZepAs(const SimTempDir& dir, const std::vector<std::string>& args, bool withoutRoot) {
  ZepRun r;
  const bool asNobody = withoutRoot && ::geteuid() == 0;
  const std::string program = asNobody ? ProgramForNobody(dir) : std::string(ZEP_CLI_PATH);
  const int out = ::open(dir.File("zep.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(dir.File("zep.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t pid = ::fork();
  if (pid == 0) {
    zep::test::IsolatedSettings::PointAt(dir.path());
    const int none = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || none < 0) ::_exit(127);
    if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(127);
    ::dup2(none, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(err);
  r.exitCode = linktest::WaitZep(pid, std::chrono::seconds(120));
  r.out = ReadWholeFile(dir.File("zep.out"));
  r.err = ReadWholeFile(dir.File("zep.err"));
  return r;
}

// One sound archive of the demo meter's eleven datasets, read once for every row.
class ArchiveStates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = new SimTempDir;
    sim_ = new SimProcess({"--profile", "demo"});
    const ZepRun r = linktest::RunZep(*base_, {"--archive", base_->File("sound.sqlite3"), "readout", "--port", sim_->portPath()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  static void TearDownTestSuite() {
    delete sim_;
    delete base_;
  }

  void RunRows(const std::vector<StateCase>& rows) {
    for (const StateCase& row : rows) {
      SCOPED_TRACE(row.name);
      SimTempDir dir;
      std::string archive = dir.File("archive.sqlite3");
      row.prepare(base_->File("sound.sqlite3"), archive, dir);
      if (row.readOnly) {
        // The folder (and the port) become nobody's, the archive's folder read-only for everyone.
        const std::string folder = fs::path(archive).parent_path().string();
        if (::geteuid() == 0) {
          ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
          ASSERT_EQ(::chown(sim_->portPath().c_str(), kNobody, kNobody), 0);
        }
        for (const auto& entry : fs::directory_iterator(folder)) ::chmod(entry.path().c_str(), 0444);
        ::chmod(folder.c_str(), 0555);
      }
      const std::string before = ReadWholeFile(archive);
      for (const Step& step : row.steps) {
        std::vector<std::string> args{"--archive", archive};
        for (const auto& a : step.args) args.push_back(Expand(a, archive, dir, sim_->portPath()));
        SCOPED_TRACE(testing::PrintToString(step.args));
        const ZepRun r = RunZepAs(dir, args, row.readOnly);
        EXPECT_EQ(r.exitCode, step.exitCode) << r.out << r.err;
        for (const auto& text : step.says) EXPECT_TRUE(Contains(r.out + r.err, text)) << text << "\n" << r.out << r.err;
        for (const auto& text : step.never) EXPECT_FALSE(Contains(r.out + r.err, text)) << text << "\n" << r.out << r.err;
        if (row.unchanged) {
          EXPECT_TRUE(ReadWholeFile(archive) == before) << "the archive was changed";
        }
      }
      if (row.readOnly) {
        EXPECT_FALSE(fs::exists(archive + "-journal"));
        ::chmod(fs::path(archive).parent_path().c_str(), 0755);
        if (::geteuid() == 0) {
          EXPECT_EQ(::chown(sim_->portPath().c_str(), 0, 0), 0);
        }
      }
      if (row.after) row.after(dir);
    }
  }

  static SimTempDir* base_;
  static SimProcess* sim_;
};

SimTempDir* ArchiveStates::base_ = nullptr;
SimProcess* ArchiveStates::sim_ = nullptr;

const char kNotKept[] = "were not kept in the measurement archive";
const char kCannotWrite[] = "cannot be written";
const char kDamaged[] = "is damaged";
const char kCheck[] = "zep archive check";
const char kForeign[] = "not a measurement archive of this program";
const char kIsArchive[] = "is the measurement archive in use";

// Flips the page type of the dataset table's first page: SQLite reads it as damaged.
void DamageDatasetTable(const std::string& path) {
  std::int64_t page = 0, size = 0;
  {
    zep::SqliteDb db;
    ASSERT_TRUE(db.Open(path, true, false));
    page = db.QueryInt("SELECT rootpage FROM sqlite_schema WHERE name = 'dataset'");
    size = db.QueryInt("PRAGMA page_size");
  }
  ASSERT_GT(page, 1);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((page - 1) * size);
  f.put('\x7f');
  ASSERT_TRUE(f.good());
}

// A read-only folder holding the archive with its -wal and -shm: the eleventh dataset is deleted
// in the WAL only, so a reader that ignored the WAL would list eleven.
void ArchiveWithWal(const std::string& sound, std::string& archive, const SimTempDir& dir) {
  const std::string folder = dir.File("ro");
  fs::create_directory(folder);
  const std::string work = dir.File("work.sqlite3");
  Copy(sound, work);
  zep::SqliteDb db;
  ASSERT_TRUE(db.Open(work, false, false));
  ASSERT_TRUE(db.Exec("PRAGMA wal_autocheckpoint = 0; PRAGMA foreign_keys = ON; DELETE FROM dataset WHERE id = 11"));
  archive = folder + "/archive.sqlite3";
  for (const char* suffix : {"", "-wal", "-shm"}) Copy(work + suffix, archive + suffix);
}

TEST_F(ArchiveStates, EachStateIsReadOrRefusedAndSaysWhy) {
  const std::vector<StateCase> rows = {
      {"an empty file is a new archive, stamped as ours",
       [](const std::string&, std::string& archive, const SimTempDir&) {
         ASSERT_TRUE(zep::test::WriteWholeFile(archive, ""));
       },
       false,
       {{{"readout", "--port", "@P", "--datasets", "1-3"}, 0, {"3 datasets kept in the archive, read-out 1"},
         {"measurement archive"}},
        {{"archive", "list"}, 0, {"3 datasets"}},
        {{"archive", "check"}, 0, {"is sound: 3 datasets"}},
        {{"readout", "--port", "@P", "--datasets", "4"}, 0, {"1 dataset kept in the archive, read-out 2"},
         {"measurement archive"}},
        {{"archive", "list"}, 0, {"4 datasets"}}}},
      {"an archive without its stamp but with exactly our tables is finished",
       [](const std::string& sound, std::string& archive, const SimTempDir&) {
         Copy(sound, archive);
         Sql(archive, "PRAGMA application_id = 0");
       },
       false,
       {{{"archive", "list"}, 0, {"11 datasets"}}, {{"archive", "check"}, 0, {"is sound: 11 datasets"}}}},
      {"an archive whose creation was cut short before its tables is finished on reading",
       [](const std::string&, std::string& archive, const SimTempDir&) {
         Sql(archive, "PRAGMA application_id = " + std::to_string(zep::kArchiveApplicationId));
       },
       false,
       {{{"archive", "list"}, 0, {"0 datasets"}, {"reading only"}}}},
      {"another database without our stamp is refused",
       [](const std::string&, std::string& archive, const SimTempDir&) {
         Sql(archive, "CREATE TABLE dataset(id INTEGER, info TEXT)");
       },
       false,
       {{{"archive", "list"}, 1, {kForeign}}, {{"readout", "--port", "@P", "--datasets", "1"}, 0, {kForeign}}},
       true},
      {"a read-only archive alone is read, and nothing is written to it",
       [](const std::string& sound, std::string& archive, const SimTempDir& dir) {
         fs::create_directory(dir.File("ro"));
         archive = dir.File("ro/archive.sqlite3");
         Copy(sound, archive);
       },
       true,
       {{{"archive", "list"}, 0, {"11 datasets"}},
        {{"archive", "export", "--ids", "2", "--csv", "@D/two.csv"}, 0, {}},
        {{"readout", "--port", "@P", "--datasets", "1"}, 0, {kNotKept, kCannotWrite}},
        {{"archive", "delete", "--ids", "1", "--yes"}, 1, {kCannotWrite}},
        {{"archive", "list"}, 0, {"11 datasets"}}},
       true},
      {"a read-only archive with its WAL is read with the WAL",
       ArchiveWithWal,
       true,
       {{{"archive", "list"}, 0, {"10 datasets"}},
        {{"readout", "--port", "@P", "--datasets", "1"}, 0, {kNotKept}},
        {{"archive", "delete", "--ids", "1", "--yes"}, 1, {kCannotWrite}}},
       true},
      {"a damaged page fails every read, names the check, and nothing more is written",
       [](const std::string& sound, std::string& archive, const SimTempDir&) {
         Copy(sound, archive);
         DamageDatasetTable(archive);
       },
       false,
       {{{"archive", "list"}, 1, {kDamaged, kCheck}, {"0 datasets"}},
        {{"archive", "list", "--json"}, 1, {kDamaged}},
        {{"archive", "export", "--ids", "all", "--csv", "@D/all.csv"}, 1, {kDamaged, kCheck}},
        {{"readout", "--port", "@P", "--datasets", "1"}, 0, {kNotKept, kDamaged}},
        {{"archive", "check"}, 1, {"has faults"}}},
       true},
      {"the live archive is never an output, not through a link either",
       [](const std::string& sound, std::string& archive, const SimTempDir& dir) {
         Copy(sound, archive);
         fs::create_symlink(archive, dir.File("link.sqlite3"));
         ASSERT_TRUE(zep::test::WriteWholeFile(dir.File("mine.zepdata.part"), "the user's own file"));
       },
       false,
       {{{"archive", "save", "--ids", "1", "--overwrite", "@A"}, 1, {kIsArchive}, {"Saved"}},
        {{"archive", "save", "--ids", "1", "--overwrite", "@D/link.sqlite3"}, 1, {kIsArchive}},
        {{"archive", "save", "--ids", "1", "--overwrite", "@A-wal"}, 1, {kIsArchive}},
        {{"archive", "export", "--ids", "1", "--csv", "@A", "--overwrite"}, 1, {kIsArchive}},
        {{"archive", "report", "--ids", "1", "--pdf", "@D/link.sqlite3", "--overwrite"}, 1, {kIsArchive}},
        {{"archive", "save", "--ids", "1", "@D/mine.zepdata"}, 0, {"mine.zepdata"}},
        {{"archive", "list"}, 0, {"11 datasets"}}},
       true,
       [](const SimTempDir& dir) {
         EXPECT_EQ(ReadWholeFile(dir.File("mine.zepdata.part")), "the user's own file");
         EXPECT_TRUE(fs::is_symlink(dir.File("link.sqlite3")));
       }},
  };
  RunRows(rows);
}

TEST_F(ArchiveStates, TextThatIsNotUtf8OrHoldsControlsReachesNoTerminalAndEveryJsonWriter) {
  const std::vector<StateCase> rows = {
      {"a comment with bytes that are not UTF-8, a serial number and a time with controls",
       [](const std::string& sound, std::string& archive, const SimTempDir&) {
         Copy(sound, archive);
         Sql(archive,
             "UPDATE dataset SET comment = CAST(X'6F6E652062616420FF20627974652091' AS TEXT) WHERE id = 1;"
             "UPDATE device SET serial = CAST(X'534E1B5D303B7469746C65071B5B324A0D000A41' AS TEXT);"
             "INSERT INTO configuration(device_id, time, direction, bytes, antennas, cables, standards, "
             "service_tables, cell_name_tables, setups) SELECT id, CAST(X'3230323607FF1B5B324A' AS TEXT), 'read', "
             "X'00', 0, 0, 0, 0, 0, 0 FROM device");
       },
       false,
       {{{"archive", "list", "--json"}, 0, {"one bad \xC3\xBF byte \xE2\x80\x98"}},
        {{"archive", "list"}, 0, {"11 datasets"}, {"\x1b", "\a", "\r"}},
        {{"config", "history", "--json"}, 0, {"\"direction\": \"read\""}},
        {{"config", "history"}, 0, {"history:1"}, {"\x1b", "\a"}}}},
  };
  RunRows(rows);
}

// The cover file is read as the other input files are: a regular file of at most 1 MB, opened
// without blocking. Before, /dev/zero grew the process until it aborted and a FIFO waited for ever.
TEST_F(ArchiveStates, CoverFileIsOnlyASmallRegularFile) {
  SimTempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo.json").c_str(), 0600), 0);
  ASSERT_TRUE(zep::test::WriteWholeFile(dir.File("large.json"),
                                        "{\"company\": \"" + std::string(1100000, 'x') + "\"}"));
  for (const std::string& cover : {std::string("/dev/zero"), dir.File("fifo.json"), dir.File("large.json")}) {
    SCOPED_TRACE(cover);
    const ZepRun r = RunZepAs(dir, {"report", "--readout", "--measurement", "--cover", cover, "--port",
                                    sim_->portPath(), "--pdf", dir.File("m.pdf")}, false);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "cannot be read")) << r.err;
    EXPECT_FALSE(fs::exists(dir.File("m.pdf")));
  }
}

}  // namespace
