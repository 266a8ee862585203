/*
 * Tests importing rows from text tables. SplitImportText cuts text into lines, up to a maximum
 * count, and BuildImportPreview cuts lines into cells at a separator. An ImportSelection names the
 * first and last row and the columns, all 1-based, and CollectImportTokens reads the chosen cells
 * row by row in column order. Each item's ImportRows then takes the tokens in groups of its column
 * count and adds the rows it accepts, optionally filling an ImportReport. CheckImport runs the
 * same steps on a copy of the item.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ImportCheck.h"
#include "config/ServiceTableItem.h"
#include "config/StandardItem.h"
#include "config/TableImport.h"

namespace zep {
namespace {

// Runs the whole chain, from text to tokens, with a limit of 200 lines.
std::vector<std::string> Tokens(const std::string& text, char sep, const std::string& first, const std::string& last,
                                std::vector<std::string> columns) {
  auto lines = SplitImportText(text, 200);
  auto preview = BuildImportPreview(lines, sep);
  ImportSelection s;
  s.firstRow = first;
  s.lastRow = last;
  s.columns = std::move(columns);
  return CollectImportTokens(s, preview, s.columns.size());
}

// A metric prefix counts only directly before the unit and regardless of case. "100 MHz" is 1e8,
// but in "100 M Hz" the separated M is ignored, giving 100. A unit with no number is refused. A
// readable leading number is kept whatever follows it, so "12 xyz" gives 12.
TEST(TableImportTest, UnitSuffixes) {
  struct Case {
    const char* token;
    const char* unit;
    bool ok;
    double value;
  } cases[] = {
      {"100 MHz", "Hz", true, 1e8},     {"100 M Hz", "Hz", true, 100},   {"1GHZ", "Hz", true, 1e9},
      {"50 kHz", "Hz", true, 5e4},      {"2,5 dB", "dB", true, 2.5},     {"3e9", "Hz", true, 3e9},
      {"1.5 mV/m", "V/m", true, 1.5e-3}, {"1 MV/m", "V/m", true, 1e6},   {"7 \xC2\xB5V/m", "V/m", true, 7e-6},
      {"2 nV/m", "V/m", true, 2e-9},    {"5 fHz", "Hz", true, 5e-15},    {"9 pHz", "Hz", true, 9e-12},
      {"20 dB(1/m)", "dB(1/m)", true, 20}, {"-3 dBi", "dBi", true, -3}, {"Hz", "Hz", false, 0},
      {"abc", "", false, 0},            {"12 xyz", "", true, 12},        {"1 Hz Hz", "Hz", true, 1},
  };
  for (const auto& c : cases) {
    auto v = ParseImportNumber(c.token, c.unit);
    ASSERT_EQ(v.has_value(), c.ok) << c.token;
    if (v) { EXPECT_DOUBLE_EQ(*v, c.value) << c.token; }
  }
}

TEST(TableImportTest, CableExampleAndSecondImport) {
  const std::string file = "Frequency;Loss\n100 MHz;1.5\n1 GHz;2.5\n";
  CCableItem cable;
  // Starting at row 2 skips the header line. The tokens alternate between column 1 and column 2
  // for each row.
  auto tokens = Tokens(file, ';', "2", "3", {"1", "2"});
  EXPECT_EQ(tokens, (std::vector<std::string>{"100 MHz", "1.5", "1 GHz", "2.5"}));
  EXPECT_EQ(cable.ImportRows(tokens), 2);
  ASSERT_EQ(cable.Points().size(), 2u);
  EXPECT_EQ(cable.Points()[0].frequency.Value(), 1e8);
  EXPECT_FLOAT_EQ(cable.Points()[1].factor.Value(), 2.5f);
  EXPECT_EQ(cable.Fmin().Value(), "100 MHz");
  // Both frequencies now exist, so the second import adds nothing.
  EXPECT_EQ(cable.ImportRows(tokens), 0);  // duplicate frequencies
  EXPECT_EQ(ImportResultMessage(2), "There were 2 table elements imported and added.");
  EXPECT_EQ(ImportResultMessage(1), "There was 1 table element imported and added.");
  EXPECT_EQ(ImportResultMessage(0), "There were 0 table elements imported and added.");
  // Start 3 and end 2 take the same rows; an end beyond the file stands for its last line.
  EXPECT_EQ(Tokens(file, ';', "3", "2", {"1", "2"}), tokens);
  EXPECT_EQ(Tokens(file, ';', "2", "999", {"1", "2"}), tokens);
}

TEST(TableImportTest, RowRulesPerItem) {
  CCableItem cable;
  // Nine tokens do not fill whole two-token rows, so the whole import is refused.
  EXPECT_EQ(cable.ImportRows({"50 kHz", "1", "3 GHz", "1", "100 M Hz", "1", "1 GHz", "1000", "1 GHz"}), 0);  // odd count
  // Only 3 GHz passes. 50 kHz is below 100 kHz, "100 M Hz" reads as 100 Hz, and a factor of 1000
  // is above 999.
  EXPECT_EQ(cable.ImportRows({"50 kHz", "1", "3 GHz", "1", "100 M Hz", "1", "1 GHz", "1000"}), 1);
  EXPECT_EQ(cable.Points()[0].frequency.Value(), 3e9);

  CStandardItem standard;
  // These are rows of three tokens for table 1. The duplicate 1 MHz, 1000 GV/m and steepness -1000
  // are refused, and table 0 stays empty.
  EXPECT_EQ(standard.ImportRows({"1 MHz", "1 GV/m", "0", "1 MHz", "2", "0", "2 MHz", "1000 GV/m", "0", "3 MHz", "1", "-1000"}, 1), 1);
  EXPECT_EQ(standard.Rows(1)[0].value.Value(), 1e9f);
  EXPECT_EQ(standard.RowCount(0), 0);

  CServiceTableItem service;
  // Two of the four rows are accepted. A name over 15 characters is cut to 15 rather than refused,
  // and the first row's lower edge is 935.1 MHz although it was given second.
  EXPECT_EQ(service.ImportRows({"935.3 MHz", "935.1 MHz", "A name longer than fifteen", "935.2 MHz", "935.4 MHz", "B",
                                "900 MHz", "900.003 MHz", "C", "935.3 MHz", "935.5 MHz", "D"}),
            2);
  EXPECT_EQ(service.Rows()[0].lower.Value(), 935.1e6);
  EXPECT_EQ(service.Rows()[0].name.Value(), "A name longer t");

  CCellNameTableItem cells;
  // 600, the repeated 5 and "abc" are refused. Rows()[0] holds code 0 although 5 came first, so
  // the rows are kept in code order.
  EXPECT_EQ(cells.ImportRows({"600", "X", "5", "Five", "5", "Again", "abc", "Y", "0", "Zero"}), 2);
  EXPECT_EQ(cells.Rows()[0].code.Value(), 0);
}

TEST(TableImportTest, AntennaGainForm) {
  CAntennaItem antenna;
  // The argument selects the form; in form 1 the second column is a gain.
  EXPECT_EQ(antenna.GetImportColumns(1), (std::vector<std::string>{"Frequency", "Gain (Ref. To Isotropic)"}));
  EXPECT_EQ(antenna.GetImportColumns(0)[1], "Electric Antenna Factor");
  // 10 dBi at 1 GHz becomes the factor 20.21. 40 dBi at 2 GHz is refused.
  EXPECT_EQ(antenna.ImportRowsAs({"1 GHz", "10 dBi", "2 GHz", "40 dBi"}, 1), 1);
  EXPECT_NEAR(antenna.Points()[0].factor.Value(), 20.21, 1e-4);
  antenna.AntennaProperty().SetIndex(CAntennaItem::Current);
  EXPECT_EQ(antenna.GetImportColumns(1)[1], "Conversion Factor");
  // After the switch to Current, form 1 expects a conversion factor, so 40 is accepted.
  EXPECT_EQ(antenna.ImportRowsAs({"3 GHz", "40 dBA/V"}, 1), 1);  // current sensors take factors
}

TEST(TableImportTest, MaximumRowsStopTheImport) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += std::to_string(i) + " MHz,1\n";
  auto lines = SplitImportText(text, 200);
  // Lines past the 200-line limit are dropped while splitting.
  EXPECT_EQ(lines.size(), 200u);
  EXPECT_EQ(lines.back(), "200 MHz,1");
  CCableItem cable;
  cable.AddPoint(3e9, 1);
  ImportSelection s{"1", "300", {"1", "2"}};
  auto preview = BuildImportPreview(lines, ',');
  // Together with the existing 3 GHz point, 199 rows fill the table at 200 and the import stops
  // there.
  EXPECT_EQ(cable.ImportRows(CollectImportTokens(s, preview, 2)), 199);
  EXPECT_EQ(cable.RowCount(0), 200);
}

TEST(TableImportTest, EveryLineEndStyleSeparatesRows) {
  const std::vector<std::string> expected{"1 MHz,1", "2 MHz,2", "3 MHz,3"};
  // LF, CRLF and a lone CR each end a line. A final line end adds no empty line.
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string e(end);
    EXPECT_EQ(SplitImportText("1 MHz,1" + e + "2 MHz,2" + e + "3 MHz,3" + e, 200), expected) << (e == "\r" ? "CR" : e);
  }
}

TEST(TableImportTest, LinesAndPreview) {
  std::string longLine(4096, 'x');
  auto lines = SplitImportText("a\r\n" + longLine + "\n" + std::string(4095, 'y') + "\nlast", 200);
  // A line of 4096 characters is dropped, while one of 4095 is kept.
  ASSERT_EQ(lines.size(), 3u);  // the 4096-character line is skipped
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[2], "last");
  EXPECT_EQ(SplitImportText("caf\xE9;1\n", 10)[0], "caf\xC3\xA9;1");  // Windows-1252 text

  std::string wide;
  for (int i = 0; i < 70; ++i) wide += "f;";
  auto preview = BuildImportPreview({wide, "\"a;b\";c"}, ';');
  // 70 cells are cut to 64 columns.
  EXPECT_EQ(preview.columnCount, 64u);
  EXPECT_EQ(preview.cells[1][0], "\"a");  // quotes have no meaning
}

// Row numbers must be positive integers, but the first may exceed the last. Columns must be given,
// distinct, within the preview's 3 columns, and as many as the count passed in. A fourth column
// does not exist here.
TEST(TableImportTest, SelectionValidity) {
  auto preview = BuildImportPreview({"1;2;3", "4;5"}, ';');
  struct Case {
    ImportSelection s;
    size_t columns;
    bool valid;
  } cases[] = {
      {{"1", "2", {"1", "2"}}, 2, true},   {{"1", "2", {"1", "1"}}, 2, false},  {{"0", "2", {"1", "2"}}, 2, false},
      {{"x", "2", {"1", "2"}}, 2, false},  {{"2", "1", {"2", "3"}}, 2, true},   {{"1", "2", {"1", "4"}}, 2, false},
      {{"1", "2", {"1", "2", "3"}}, 3, true}, {{"1", "2", {"1", "2", "3", "4"}}, 4, false},
      {{"1", "2", {"1", ""}}, 2, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsImportSelectionValid(c.s, preview, c.columns), c.valid);
  // A missing cell of a short line gives an empty token.
  auto tokens = CollectImportTokens({"1", "2", {"3", "1"}}, preview, 2);
  EXPECT_EQ(tokens, (std::vector<std::string>{"3", "1", "", "4"}));
}

// firstRefused is the 0-based row index among the tokens, and -1 when every row was accepted. The
// header row cannot be read as a frequency, so it gets the frequency-range message.
TEST(TableImportTest, ReportNamesTheFirstRefusedRowAndItsRule) {
  struct Case {
    std::vector<std::string> tokens;
    int added;
    int firstRefused;
    std::string reason;
  } cases[] = {
      {{"Frequency", "Loss", "100 MHz", "1.5", "1 GHz", "2.5"}, 2, 0,
       "Invalid Input: Legal frequency values range from 100 kHz to 3 GHz."},
      {{"100 MHz", "1", "100 MHz", "2"}, 1, 1, "Invalid Input: The specified frequency already exists."},
      {{"1 MHz", "x", "2 MHz", "1000"}, 0, 0, "Invalid Input: Legal factor values range from 0 dB to 999 dB."},
      {{"1 MHz", "1", "2 MHz", "2"}, 2, -1, ""},
  };
  for (const auto& c : cases) {
    CCableItem cable;
    ImportReport report;
    EXPECT_EQ(cable.ImportRows(c.tokens, 0, &report), c.added);
    EXPECT_EQ(report.added, c.added);
    EXPECT_EQ(report.firstRefused, c.firstRefused) << c.reason;
    EXPECT_EQ(report.reason, c.reason);
    EXPECT_FALSE(report.reachedMax);
  }
  // Gains are checked at the row's frequency; the message carries the bounds.
  CAntennaItem antenna;
  // This report is reused below, and each import overwrites its fields.
  ImportReport report;
  antenna.ImportRowsAs({"1 GHz", "31 dBi"}, 1, &report);
  EXPECT_EQ(report.reason, "Invalid Input: Legal gain values range from -968.79 dBi to 30.21 dBi.");
  CCellNameTableItem cells;
  cells.ImportRows({"1", "a", "600", "b"}, 0, &report);
  EXPECT_EQ(report.firstRefused, 1);
  EXPECT_EQ(report.reason, "Invalid Input: Legal scrambling codes range from 0 to 511.");
  // A full table leaves the remaining rows and says so.
  CStandardItem standard;
  std::vector<std::string> rows;
  for (int i = 1; i <= 12; ++i) rows.insert(rows.end(), {std::to_string(i) + " MHz", "1", "0"});
  EXPECT_EQ(standard.ImportRows(rows, 1, &report), 10);
  EXPECT_TRUE(report.reachedMax);
  EXPECT_EQ(report.firstRefused, -1);
}

TEST(TableImportTest, CheckCountsOnACopyAndNamesTheFileLine) {
  CCableItem cable;
  cable.AddPoint(1e9, 1);
  auto preview = BuildImportPreview({"Frequency;Loss", "100 MHz;1.5", "1 GHz;2.5", "2 GHz;3"}, ';');
  ImportCheck check = CheckImport(cable, 0, {"4", "2", {"1", "2"}}, preview);  // start and end swapped
  EXPECT_TRUE(check.valid);
  EXPECT_EQ(check.chosenRows, 3);
  EXPECT_EQ(check.addable, 2);
  EXPECT_EQ(check.firstRefusedLine, 3);
  EXPECT_EQ(check.reason, "Invalid Input: The specified frequency already exists.");
  EXPECT_EQ(cable.RowCount(0), 1);  // the item itself is untouched
  EXPECT_TRUE(IsLineChosen({"4", "2", {}}, 2));
  EXPECT_FALSE(IsLineChosen({"4", "2", {}}, 1));
  EXPECT_FALSE(IsLineChosen({"x", "2", {}}, 2));  // a refused index counts as 0 for both
  // Naming column 2 twice makes the whole check invalid.
  EXPECT_FALSE(CheckImport(cable, 0, {"1", "4", {"2", "2"}}, preview).valid);
}

TEST(TableImportTest, ReadingFiles) {
  // The process id keeps the temporary file name apart from other runs.
  auto path = std::filesystem::temp_directory_path() / ("zep_import_" + std::to_string(::getpid()) + ".txt");
  // A missing file gives no value at all, while an empty file gives an empty list.
  EXPECT_FALSE(ReadImportLines(path.string(), 200).has_value());
  { std::ofstream(path) << ""; }
  auto empty = ReadImportLines(path.string(), 200);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  { std::ofstream(path) << "1 MHz\t2\n2 MHz\t3"; }
  // Tabs are kept inside the lines, and a last line needs no line end.
  auto lines = ReadImportLines(path.string(), 200);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (std::vector<std::string>{"1 MHz\t2", "2 MHz\t3"}));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace zep
