/*
 * Tests the binary configuration format from end to end. WriteConfigBytes turns a document into
 * bytes, ReadConfigBytes reads them back into a configuration or library document, and further
 * calls save and load files on disk. Helpers turn a refused read into its FileFormatCause, fill a
 * document with one item of each of the six table kinds, and build legacy files by hand through
 * legacy::Writer. Every file ends in a byte that makes the XOR of the whole file zero, so the
 * expected layouts run version, table counts, items, checksum. The disk fixture gives each test
 * its own temporary folder and gives write access back before it removes the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>

#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ConfigFile.h"
#include "config/LegacyConfig.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

namespace fs = std::filesystem;

// Returns the cause of a refused read and checks that the refused document holds no items. A read
// that succeeds yields Generic, so a test that expects any other cause fails.
FileFormatCause LoadCause(CAbstractConfigDoc& doc, std::string_view bytes) {
  try {
    ReadConfigBytes(doc, bytes);
  } catch (const FileFormatError& e) {
    EXPECT_FALSE(doc.IsAnyTableNonEmpty());
    return e.cause();
  }
  return FileFormatCause::Generic;
}

// Reports only whether the read succeeded; the cause of a refusal is dropped.
bool Loads(CAbstractConfigDoc& doc, std::string_view bytes) {
  try {
    ReadConfigBytes(doc, bytes);
    return true;
  } catch (const FileFormatError&) {
    return false;
  }
}

// Puts one item into each of the six tables. The cable manufacturer and the setup text hold
// non-ASCII UTF-8 bytes, so round trips also cover multi-byte strings. The standard gets one row
// in each of the two tables that the first AddRow argument selects.
void FillSample(CAbstractConfigDoc& doc) {
  auto ant = std::make_unique<CAntennaItem>();
  ant->LongName().SetValue("Loop");
  ant->AddPoint(1e6, 20);
  ant->AddPoint(1e9, 30.5);
  ant->AntennaProperty().SetIndex(CAntennaItem::HField);
  ant->Mnol().SetValue(-12.5);
  doc.AppendItem(TableKind::Antennas, std::move(ant));
  auto cable = std::make_unique<CCableItem>();
  cable->Manufacturer().SetValue("Gr\xC3\xBCn");
  cable->AddPoint(1e8, 1.5);
  doc.AppendItem(TableKind::Cables, std::move(cable));
  auto stn = std::make_unique<CStandardItem>();
  stn->AddRow(0, 1e6, 87, 0);
  stn->AddRow(1, 2e6, 0.73, -20);
  doc.AppendItem(TableKind::Standards, std::move(stn));
  auto srv = std::make_unique<CServiceTableItem>();
  srv->AddRow(935.1e6, 935.3e6, "GSM Ch. [1]");
  doc.AppendItem(TableKind::ServiceTables, std::move(srv));
  auto cln = std::make_unique<CCellNameTableItem>();
  cln->AddRow(7, "Cell");
  doc.AppendItem(TableKind::CellNameTables, std::move(cln));
  auto setup = std::make_unique<CSetupItem>();
  setup->Name().SetValue("Set 1");
  setup->SetSetupText("SPEC \xE2\x82\xAC text");
  doc.AppendItem(TableKind::Setups, std::move(setup));
}

// Compares the tables kind by kind, first the item count and then each item with Equals. A failing
// ASSERT_EQ only leaves this helper, so the calling test goes on running.
void ExpectSameItems(const CAbstractConfigDoc& a, const CAbstractConfigDoc& b) {
  for (TableKind kind : kAllTableKinds) {
    ASSERT_EQ(a.ItemCount(kind), b.ItemCount(kind));
    for (int i = 0; i < a.ItemCount(kind); ++i) EXPECT_TRUE(a.GetItem(kind, i)->Equals(*b.GetItem(kind, i)));
  }
}

// The four version bytes are followed by six table counts of four zero bytes each. Zeros add
// nothing to an XOR, so the checksum is 0x04^0x7A^0xFD^0x92, which runs 0x7E, then 0x83, then
// 0x11. The size is 4 + 24 + 1 = 29 bytes.
TEST(ConfigFileTest, EmptyConfigurationIs29BytesWithChecksum11) {
  CConfigDoc doc;
  std::string bytes = WriteConfigBytes(doc);
  std::string expected("\x04\x7A\xFD\x92", 4);
  expected += std::string(24, '\0');
  expected += '\x11';
  EXPECT_EQ(bytes, expected);
  CConfigDoc back;
  EXPECT_TRUE(Loads(back, bytes));
}

// Traced with one-character texts: version 4, four empty table counts 16, the cell table count 4,
// each name as a five-byte prefix plus its scrambled text 6 + 6, the row count 4, the code as a
// two-byte word 2, the row name 6 and the empty setups count 4. That makes 52 bytes, and the
// checksum brings the file to 53.
TEST(ConfigFileTest, OneCellNameTableIs53Bytes) {
  CConfigDoc doc;
  auto cln = std::make_unique<CCellNameTableItem>();
  cln->Name().SetValue("C");
  cln->LongName().SetValue("L");
  cln->AddRow(5, "X");
  doc.AppendItem(TableKind::CellNameTables, std::move(cln));
  std::string bytes = WriteConfigBytes(doc);
  ASSERT_EQ(bytes.size(), 53u);
  auto S = [](const char* s) { return ScrambleText(s); };
  std::string expected("\x04\x7A\xFD\x92", 4);
  expected += std::string(16, '\0');
  expected += std::string("\x01\x00\x00\x00", 4);
  expected += std::string("\x01\x00\x00\x00\x01", 5) + S("C");
  expected += std::string("\x01\x00\x00\x00\x01", 5) + S("L");
  expected += std::string("\x01\x00\x00\x00", 4);
  expected += std::string("\x05\x00", 2);
  expected += std::string("\x01\x00\x00\x00\x01", 5) + S("X");
  expected += std::string(4, '\0');
  // Only the first 52 bytes are compared literally. The checksum is checked by the XOR below,
  // which must come out zero over the whole file.
  EXPECT_EQ(bytes.substr(0, 52), expected);
  std::uint8_t x = 0;
  for (char c : bytes) x ^= static_cast<std::uint8_t>(c);
  EXPECT_EQ(x, 0);
}

TEST(ConfigFileTest, EveryItemTypeRoundTrips) {
  CLibraryDoc doc;
  FillSample(doc);
  CLibraryDoc back;
  ASSERT_TRUE(Loads(back, WriteConfigBytes(doc)));
  ExpectSameItems(doc, back);
  // The reader stores the version it found; after a fresh write this is the current one.
  EXPECT_EQ(back.ConfigFormatVersion, kConfigFormatVersion);
  auto* cable = static_cast<CCableItem*>(back.GetItem(TableKind::Cables, 0));
  // The manufacturer's UTF-8 bytes must come back exactly as written.
  EXPECT_EQ(cable->Manufacturer().Value(), "Gr\xC3\xBCn");
}

// Flipping the lowest bit of any one byte changes the XOR of the file, so each changed file must
// be refused. Each refusal must also leave the document empty.
TEST(ConfigFileTest, AnySingleChangedByteIsRefused) {
  CConfigDoc doc;
  FillSample(doc);
  const std::string bytes = WriteConfigBytes(doc);
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::string changed = bytes;
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    CConfigDoc back;
    EXPECT_FALSE(Loads(back, changed)) << "byte " << i;
    EXPECT_FALSE(back.IsAnyTableNonEmpty());
  }
  CConfigDoc back;
  // A file one byte short, which here means without its checksum, is refused too.
  EXPECT_FALSE(Loads(back, bytes.substr(0, bytes.size() - 1)));
}

// 21 antennas are more than a configuration document takes, so it reports BadIndex, while a
// library document accepts them all.
TEST(ConfigFileTest, TwentyOneAntennasOnlyInALibrary) {
  CLibraryDoc lib;
  // Every new antenna has the same default long name, so loading must rename all but the first
  // one. The twenty-first, at index 20, gets the suffix (20).
  for (int i = 0; i < 21; ++i) lib.AppendItem(TableKind::Antennas, CreateConfigItem(TableKind::Antennas));
  std::string bytes = WriteConfigBytes(lib);
  CConfigDoc config;
  EXPECT_EQ(LoadCause(config, bytes), FileFormatCause::BadIndex);
  CLibraryDoc back;
  ASSERT_TRUE(Loads(back, bytes));
  EXPECT_EQ(back.ItemCount(TableKind::Antennas), 21);
  // Names made unique while loading.
  EXPECT_EQ(back.GetItem(TableKind::Antennas, 20)->UniqueName().Value(), "Antenna (new) (20)");
}

// The first file has only a header and a count of 0xFFFFFFFF, with no checksum after it. The
// expected cause is still BadIndex, so the negative count is what the reader reports.
TEST(ConfigFileTest, TooManyRowsAndNegativeCountsAreRefused) {
  BinaryStream ar;
  ar.WriteDword(kConfigFormatVersion);
  ar.WriteDword(0xFFFFFFFF);  // -1 antennas
  std::string bytes = ar.TakeBytes();
  CLibraryDoc lib;
  EXPECT_EQ(LoadCause(lib, bytes), FileFormatCause::BadIndex);

  CLibraryDoc doc;
  auto srv = std::make_unique<CServiceTableItem>();
  doc.AppendItem(TableKind::ServiceTables, std::move(srv));
  std::string good = WriteConfigBytes(doc);
  // The row count of the service table follows the version, four table counts and the two names.
  size_t rowCount = 4 + 4 * 4 + (5 + 15) + (5 + 19);
  // Worked: 4 + 16 + (5 + 15) + (5 + 19) = 64. Each name is a five-byte prefix plus the length of
  // the default names "Srv Table (new)" and "Service Table (new)". The count was 0, so writing 51
  // changes the file by an XOR of 51. Applying the same XOR to the last byte keeps the checksum
  // right, so the refusal can only come from a row count the reader does not accept.
  std::string bad = good;
  bad[rowCount] = 51;
  bad.back() = static_cast<char>(bad.back() ^ 51);
  EXPECT_EQ(LoadCause(lib, bad), FileFormatCause::BadIndex);
}

// A file without the checksum byte loads into a library when its version is not the current one. A
// configuration document insists on the checksum and reports BadChecksum.
TEST(ConfigFileTest, LibraryChecksumOnlyForTheCurrentVersion) {
  CLibraryDoc doc;
  FillSample(doc);
  std::string bytes = WriteConfigBytes(doc);
  bytes.pop_back();  // an older writer without the checksum byte
  // The version dword is stored lowest byte first, so this one byte changes only its low byte.
  bytes[0] = 0x05;   // version 0x92FD7A05
  CLibraryDoc lib;
  ASSERT_TRUE(Loads(lib, bytes));
  EXPECT_EQ(lib.ConfigFormatVersion, 0x92FD7A05u);
  ExpectSameItems(doc, lib);
  CConfigDoc config;
  EXPECT_EQ(LoadCause(config, bytes), FileFormatCause::BadChecksum);
}

// Two references to the same antenna give two records, and reading them yields new items equal to
// it. A read of the records cut short by three bytes must throw.
TEST(ConfigFileTest, ClipboardRecordsRoundTrip) {
  CLibraryDoc doc;
  FillSample(doc);
  auto* item = doc.GetItem(TableKind::Antennas, 0);
  std::string bytes = WriteClipboardBytes({item, item});
  auto items = ReadClipboardBytes(TableKind::Antennas, bytes);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[1]->Equals(*item));
  EXPECT_THROW(ReadClipboardBytes(TableKind::Antennas, bytes.substr(0, bytes.size() - 3)), FileFormatError);
}

// ---- legacy layouts

legacy::Writer::Record Cal(double hz, double factor) { return {hz, factor, 0, 2, {}}; }

// Writes one legacy antenna object whose elements the reader takes in this order. The long name
// carries two trailing spaces that loading trims. The calibration list holds four records, of
// which only the first three are used, as the last ListElement argument gives the number of
// records in use.
void WriteSensor(legacy::Writer& w, const std::string& shortName, const std::string& longName) {
  w.ObjectTag("CZEPSensorObject");
  w.ar.WriteDword(0);
  w.StringElement("Short", shortName);
  w.StringElement("Long", longName + "  ");
  for (const char* c : {"Manufacturer", "Device", "Type", "Serial"}) w.StringElement(c, "x");
  w.DateElement("Date", 39146.0);  // 2007-03-05
  w.StringElement("old1", "a");
  w.StringElement("old2", "b");
  w.ListElement("Cal", {Cal(935.2e6, 20), Cal(100000, 10), Cal(3e9, 40), Cal(5, 5)}, 3);
  // Index 1 of Property reads back as H-FIELD, and index 1 of Channels reads back as 3CH.
  w.EnumElement("Property", 1);
  w.DoubleElement("MNOL", -3.25);
  w.EnumElement("Channels", 1);
}

// Writes the header shared by the service table, standard and cell name objects: the object tag, a
// zero dword, the short name and the long name. The caller then adds the object's own lists.
void WriteNamedBase(legacy::Writer& w, const char* cls, const std::string& name) {
  w.ObjectTag(cls);
  w.ar.WriteDword(0);
  w.StringElement("Short", "S");
  w.StringElement("Long", name);
}

// Builds a legacy file with its tables in the old order: antennas, cables, service tables,
// standards, then cell names only when withCells is set, then setups. The version dword is written
// only when header is true. The XOR of all bytes is appended last as the checksum.
std::string LegacyFile(bool header, std::uint32_t version, bool withCells) {
  legacy::Writer w;
  if (header) w.ar.WriteDword(version);
  w.ar.WriteCount(2);  // antennas
  WriteSensor(w, "A1", "Loop");
  WriteSensor(w, "A2", "Loop");
  w.ar.WriteCount(0);  // cables
  w.ar.WriteCount(1);  // service tables (third list)
  WriteNamedBase(w, "CZEPServiceTable", "Services");
  w.ListElement("List", {{935.1e6, 935.3e6, 0, 2, "GSM"}}, 1);
  w.ar.WriteCount(1);  // standards (fourth list)
  WriteNamedBase(w, "CZEPStandard", "Limits");
  // The standard has one record in its E list and none in its H list.
  w.ListElement("E", {{1e6, 87, 0, 3, {}}}, 1);
  w.ListElement("H", {}, 0);
  if (withCells) {
    w.ar.WriteCount(1);
    WriteNamedBase(w, "CZEPCellName", "Cells");
    w.ListElement("Cells", {{12.9, 0, 0, 1, "North"}}, 1);
  }
  w.ar.WriteCount(1);  // setups
  w.ObjectTag("CZEPSetup");
  w.ar.WriteDword(0);
  w.StringElement("Name", "default");
  // Half of a day, so the time reads back as 12:00:00.
  w.DateElement("Date", 39146.5);
  w.DateElement("Time", 39146.5);
  w.StringElement("Text", "SPEC");
  std::string bytes = w.ar.TakeBytes();
  std::uint8_t x = 0;
  for (char c : bytes) x ^= static_cast<std::uint8_t>(c);
  bytes.push_back(static_cast<char>(x));
  return bytes;
}

// Without a header, the reader assumes the version without cell tables. It still puts the third
// list into service tables and the fourth into standards.
TEST(ConfigFileTest, HeaderlessLegacyFileSwapsServiceTablesAndStandards) {
  CConfigDoc doc;
  ASSERT_TRUE(Loads(doc, LegacyFile(false, 0, false))) << "legacy";
  EXPECT_EQ(doc.ConfigFormatVersion, kLegacyVersionNoCells);
  ASSERT_EQ(doc.ItemCount(TableKind::Antennas), 2);
  auto* a = static_cast<CAntennaItem*>(doc.GetItem(TableKind::Antennas, 0));
  EXPECT_EQ(a->Name().Value(), "A1");
  EXPECT_EQ(a->LongName().Value(), "Loop");  // trimmed
  // Both antennas have the long name Loop, so the second one gets the suffix (1).
  EXPECT_EQ(doc.GetItem(TableKind::Antennas, 1)->UniqueName().Value(), "Loop (1)");
  EXPECT_EQ(a->CalibrationDate().ToText(), "05.03.07");
  ASSERT_EQ(a->Points().size(), 3u);  // the used records, sorted
  // Points are sorted, so the 100 kHz record, second in the file, comes first. Fmin and Fmax keep
  // the first and last used records in file order.
  EXPECT_EQ(a->Points()[0].frequency.Value(), 100000);
  EXPECT_EQ(a->Fmin().Value(), "935.2 MHz");  // first and last used record, as stored
  EXPECT_EQ(a->Fmax().Value(), "3 GHz");
  EXPECT_EQ(a->AntennaProperty().ToText(), "H-FIELD");
  EXPECT_FLOAT_EQ(a->Mnol().Value(), -3.25f);
  EXPECT_EQ(a->Channels().ToText(), "3CH");
  ASSERT_EQ(doc.ItemCount(TableKind::ServiceTables), 1);
  EXPECT_EQ(doc.GetItem(TableKind::ServiceTables, 0)->UniqueName().Value(), "Services");
  auto* srv = static_cast<CServiceTableItem*>(doc.GetItem(TableKind::ServiceTables, 0));
  EXPECT_EQ(srv->Rows()[0].name.Value(), "GSM");
  ASSERT_EQ(doc.ItemCount(TableKind::Standards), 1);
  EXPECT_EQ(doc.GetItem(TableKind::Standards, 0)->UniqueName().Value(), "Limits");
  EXPECT_EQ(doc.ItemCount(TableKind::CellNameTables), 0);
  auto* setup = static_cast<CSetupItem*>(doc.GetItem(TableKind::Setups, 0));
  EXPECT_EQ(setup->Time().ToText(), "12:00:00");
  EXPECT_EQ(setup->SetupText(), "SPEC");
}

// The same document is loaded three times. The setup count of one after the second load shows that
// a load replaces what the document held.
TEST(ConfigFileTest, LegacyVersionsWithAndWithoutCellNames) {
  CLibraryDoc doc;
  ASSERT_TRUE(Loads(doc, LegacyFile(true, kLegacyVersionWithCells, true)));
  ASSERT_EQ(doc.ItemCount(TableKind::CellNameTables), 1);
  auto* cells = static_cast<CCellNameTableItem*>(doc.GetItem(TableKind::CellNameTables, 0));
  // The legacy code 12.9 becomes 12; the fraction is cut off, not rounded up.
  EXPECT_EQ(cells->Rows()[0].code.Value(), 12);
  EXPECT_EQ(cells->Rows()[0].name.Value(), "North");
  ASSERT_TRUE(Loads(doc, LegacyFile(true, 0x92FD7A01, false)));
  EXPECT_EQ(doc.ItemCount(TableKind::Setups), 1);
  // A file that claims cell name tables but has none is read wrongly and refused.
  EXPECT_FALSE(Loads(doc, LegacyFile(true, kLegacyVersionWithCells, false)));
}

// The bytes of `from` replaced by those of `to` (first place only), the checksum kept right, as a
// file that holds such a value would be.
template <typename T>
std::string WithValue(std::string bytes, T from, T to) {
  char a[sizeof(T)], b[sizeof(T)];
  std::memcpy(a, &from, sizeof a);
  std::memcpy(b, &to, sizeof b);
  // Searches for the raw in-memory bytes of from, so the first field holding the same bytes is the
  // one replaced.
  const std::size_t at = bytes.find(std::string(a, sizeof a));
  EXPECT_NE(at, std::string::npos);
  // A value that is not found has already failed the EXPECT_NE, and the bytes come back unchanged.
  if (at == std::string::npos) return bytes;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    // Each replaced byte changes the XOR of the file by a[i]^b[i]. Applying the same change to the
    // last byte keeps the checksum valid, so any refusal comes from the value and not from the
    // checksum.
    bytes.back() = static_cast<char>(bytes.back() ^ a[i] ^ b[i]);
    bytes[at + i] = b[i];
  }
  return bytes;
}

// NaN or infinity in a value is refused with the archive error, in both layouts: such a value
// cannot be shown, saved as JSON or sent to the meter.
TEST(ConfigFileTest, ValuesThatAreNotNumbersAreRefused) {
  CConfigDoc sample;
  FillSample(sample);
  const std::string current = WriteConfigBytes(sample);
  const std::string legacyFile = LegacyFile(true, kLegacyVersionWithCells, true);
  const double kNotNumbers[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  // Each of NaN, +infinity and -infinity is placed in six files. Two are current files: a cable
  // frequency stored as a double and MNOL stored as a float. Four are legacy files. Every file
  // must be refused with BadIndex.
  for (double bad : kNotNumbers) {
    const std::string files[] = {
        WithValue(current, 1e8, bad),                                         // a cable point's frequency
        WithValue(current, -12.5f, static_cast<float>(bad)),                  // a real property (MNOL)
        WithValue(legacyFile, 935.2e6, bad),                                  // a legacy calibration point
        WithValue(legacyFile, 20.0, bad),                                     // its factor
        WithValue(legacyFile, 87.0, bad),                                     // a legacy limit value
        WithValue(legacyFile, -3.25, bad),                                    // a legacy MNOL
    };
    for (std::size_t i = 0; i < std::size(files); ++i) {
      CConfigDoc doc;
      EXPECT_EQ(LoadCause(doc, files[i]), FileFormatCause::BadIndex) << "file " << i << ", value " << bad;
    }
  }
  // Legacy values kept as floats (MNOL, a calibration factor, a limit value) beyond what a float
  // holds would turn into infinity, and the saved file could not be loaded again.
  for (double value : {-3.25, 20.0, 87.0}) {
    CConfigDoc doc;
    // -1e300 is a finite double but lies outside the range of a float, so these three legacy
    // fields must refuse it as well.
    EXPECT_EQ(LoadCause(doc, WithValue(legacyFile, value, -1e300)), FileFormatCause::BadIndex) << value;
  }
}

// Three hand-made legacy files, each with a version and a count of one antenna. A cable object
// where an antenna is expected gives BadClass. A tag naming the sensor class with words the reader
// rejects gives BadSchema. A class index that was never defined gives BadIndex.
TEST(ConfigFileTest, LegacyObjectsOfTheWrongClassOrSchemaAreRefused) {
  legacy::Writer w;
  w.ar.WriteDword(0x92FD7A02);
  w.ar.WriteCount(1);
  WriteNamedBase(w, "CZEPCable", "x");
  CLibraryDoc doc;
  EXPECT_EQ(LoadCause(doc, w.ar.Bytes()), FileFormatCause::BadClass);

  legacy::Writer s;
  s.ar.WriteDword(0x92FD7A02);
  s.ar.WriteCount(1);
  s.ar.WriteWord(0xFFFF);
  s.ar.WriteWord(2);
  // 16 is the length of the class name written next.
  s.ar.WriteWord(16);
  s.ar.WriteBytes("CZEPSensorObject");
  EXPECT_EQ(LoadCause(doc, s.ar.Bytes()), FileFormatCause::BadSchema);

  legacy::Writer r;
  r.ar.WriteDword(0x92FD7A02);
  r.ar.WriteCount(1);
  r.ar.WriteWord(0x8005);  // a class index never defined
  EXPECT_EQ(LoadCause(doc, r.ar.Bytes()), FileFormatCause::BadIndex);
}

// ---- files on disk

class ConfigFileDiskTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, named from the process id and the test name, so separate runs
  // and separate tests never share files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zep_config_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Gives the owner full rights on the folder again before removing it. Errors go to ec, so
  // teardown never throws.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // Counts the entries directly inside the folder; used to show that a save leaves no extra file
  // behind.
  size_t FileCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }
  fs::path dir_;
};

TEST_F(ConfigFileDiskTest, SaveAndLoadWithReadOnlyRule) {
  CConfigDoc doc;
  FillSample(doc);
  // Saving must clear this flag and record the path.
  doc.SetModifiedFlag(true);
  const std::string path = (dir_ / "a.zep").string();
  SaveConfigFile(doc, path);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.PathName(), path);
  EXPECT_EQ(FileCount(), 1u);  // no temporary file left

  CConfigDoc back;
  LoadConfigFile(back, path);
  ExpectSameItems(doc, back);
  EXPECT_FALSE(back.IsReadOnly());

  // With only owner and group read rights left, the next load marks the document read-only.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  LoadConfigFile(back, path);
  EXPECT_TRUE(back.IsReadOnly());
  // Save As to a new path makes it writable.
  SaveConfigFile(back, (dir_ / "b.zep").string());
  EXPECT_FALSE(back.IsReadOnly());
  // Replacing a file keeps its permissions.
  SaveConfigFile(back, path);
  // Saving over a file without owner write rights succeeds, and the replaced file still lacks them
  // afterwards.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(ConfigFileDiskTest, FailedSaveLeavesThePreviousFile) {
  CConfigDoc doc;
  FillSample(doc);
  const std::string path = (dir_ / "a.zep").string();
  SaveConfigFile(doc, path);
  const std::string before = ReadWholeFile(path);
  // A file cannot replace a folder: the rename fails after the data was written.
  fs::create_directory(dir_ / "sub.zep");
  // The save fails at the rename, after its data was written, and must throw.
  EXPECT_THROW(SaveConfigFile(doc, (dir_ / "sub.zep").string()), FileFormatError);
  EXPECT_THROW(SaveConfigFile(doc, (dir_ / "missing" / "x.zep").string()), FileFormatError);
  // rfind at position 0 can only match at the start, so this checks that the message begins with
  // the program's text.
  try {
    SaveConfigFile(doc, (dir_ / "missing" / "x.zep").string());
  } catch (const FileFormatError& e) {
    // The program's text first, then the cause.
    EXPECT_EQ(SaveFailureMessage(e).rfind("Failed to save document. (", 0), 0u) << SaveFailureMessage(e);
  }
  // Neither failure leaves a file behind, and the earlier file keeps its bytes.
  EXPECT_EQ(FileCount(), 2u);  // a.zep and the folder, no temporary files
  EXPECT_EQ(ReadWholeFile(path), before);
}

// A failed load empties the document even though it held items before. This holds for a missing
// file, reported as FileError, and for bytes that are not a configuration.
TEST_F(ConfigFileDiskTest, LoadFailuresLeaveTheDocumentEmpty) {
  CConfigDoc doc;
  FillSample(doc);
  try {
    LoadConfigFile(doc, (dir_ / "none.zep").string());
    FAIL();
  } catch (const FileFormatError& e) {
    EXPECT_EQ(e.cause(), FileFormatCause::FileError);
    EXPECT_NE(LoadFailureMessage(e).find("Failed to open document."), std::string::npos);
  }
  EXPECT_FALSE(doc.IsAnyTableNonEmpty());
  std::ofstream(dir_ / "bad.zep", std::ios::binary) << "nonsense";
  EXPECT_THROW(LoadConfigFile(doc, (dir_ / "bad.zep").string()), FileFormatError);
  EXPECT_FALSE(doc.IsAnyTableNonEmpty());
  // A JSON configuration is named as such, not read as counts.
  std::ofstream(dir_ / "small.zep", std::ios::binary) << "{\n  \"antennas\": []\n}\n";
  // A JSON text given to the binary loader is refused as BadVersion, and its message names JSON.
  try {
    LoadConfigFile(doc, (dir_ / "small.zep").string());
    FAIL();
  } catch (const FileFormatError& e) {
    EXPECT_EQ(e.cause(), FileFormatCause::BadVersion);
    EXPECT_NE(std::string(e.what()).find("JSON"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace zep

namespace zep {
namespace {

// A message built from file text must hold no newline, escape or NUL byte. Each control byte
// appears as \x followed by two uppercase hex digits. The s suffix keeps the embedded NUL inside
// the string.
TEST(FileFormatErrorText, FileTextInTheMessageCannotDriveATerminal) {
  using namespace std::string_literals;
  const FileFormatError error(FileFormatCause::Generic, "class \"CAnt\nenna\x1b[31m\0\""s);
  const std::string text = error.what();
  EXPECT_EQ(text.find_first_of(std::string("\n\x1b\0", 3)), std::string::npos) << text;
  EXPECT_NE(text.find("CAnt\\x0Aenna\\x1B[31m\\x00"), std::string::npos) << text;
}

}  // namespace
}  // namespace zep

