/*
 * Tests the CSV export of datasets. WriteCsvRecord writes a header block of title and value lines,
 * a blank line, the comment, then a type-specific summary and row tables, with each line ending in
 * CR LF and using the chosen column separator and decimal point. Further cases cover generation-1
 * records written in the newest layout, empty noData fields, unit titles in Windows-1252, date
 * formats, ExportNumber's forms per unit, and how CsvSink writes text taken from records.
 */
#include "datalog/ExportFormat.h"
#include "datalog/ExportRecord.h"
#include "datalog/ExportText.h"
#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zep {
namespace {

using test::MakeRecord;

// Fixes the separator and decimal point instead of taking the system ones, so the expected text
// does not depend on the machine's locale.
ExportFormatParameters Params(const char* sep = ";", const char* decimal = ",") {
  ExportFormatParameters p;
  p.useSystemSeparator = false;
  p.columnSeparator = sep;
  p.useSystemDecimalPoint = false;
  p.decimalPoint = decimal;
  return p;
}

// Splits at CR LF; if text remains after the last CR LF, start stops short of the size and the
// test fails.
std::vector<std::string> Lines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t p; (p = csv.find("\r\n", start)) != std::string::npos; start = p + 2)
    lines.push_back(csv.substr(start, p - start));
  EXPECT_EQ(start, csv.size()) << "every line ends with CR LF";
  return lines;
}

// The last two arguments end up on the Index line: Csv(d, p, 4, 2) under a comma separator starts
// with "Index,4,2".
std::string Csv(const CDatasetData& d, const ExportFormatParameters& p = Params(), int ds = 1, int sub = 1) {
  std::string out;
  WriteCsvRecord(d, out, p, ds, sub);
  return out;
}

// The values are an average count of 0, both flags OK, a resolution of 100000 and two points; the
// point frequencies start at Fmin and step by the resolution, giving 100000 and 200000, and dBm
// values take two decimals with the decimal comma.
TEST(CsvRecord, SpecBlockLineForLine) {
  auto d = MakeRecord("SPEC", "0,OK,OK,100000,2,-45.2,-47.85");
  const std::vector<std::string> expected = {
      "Index;1,1",
      "Dataset Version;3",
      "Dataset Type;SPEC",
      "Store Mode;MAN",
      "Date;03/07/2007",
      "Time;14:05:30",
      "Fmin [Hz];100000",
      "Fmax [Hz];300000",
      "RBW [Hz];100000",
      "Meas. Range [dBm];-20,00",
      "Unit;dBm",
      "Result Type;ACT",
      "Average Type;TIME",
      "Average Time [s];120",
      "Number of Averages;16",
      "Threshold [dBm];10,50",
      "Y-Scale Ref [dBm];0,00",
      "Y-Scale Range [dB];60",
      "Axis;X",
      "Standard Name;ICNIRP",
      "Service Table Name;Services",
      "Device Serial No.;A-0001",
      "Device Calibration Date;02/01/2006",
      "Device Firmware Version;1.5.7",
      "Cable Name;Cab1",
      "Cable Serial No.;C-9",
      "Cable Calibration Date;02/02/2006",
      "Antenna Name;Ant1",
      "Antenna Serial No.;N-7",
      "Antenna Calibration Date;02/03/2006",
      "",
      "Comment;roof",
      "No. of SAVG:;0",
      "Average Flag;OK",
      "Overdrive Flag;OK",
      "Frequency Resolution [Hz];100000",
      "",
      "Frequency [Hz];Value [dBm]",
      "100000;-45,20",
      "200000;-47,85",
  };
  EXPECT_EQ(Lines(Csv(*d)), expected);
}

// A generation-1 SPEC record is written as version 3 with the newer lines; its average and
// overdrive flags come from the overridden fields and appear once each.
TEST(CsvRecord, GenerationOneIsWrittenInTheNewestLayout) {
  auto d = CreateDatasetData(dstype::kSpec);
  ASSERT_TRUE(d->ParseRecord(test::RecordText("SPEC", 1, "100000,0", {{386, "AV"}, {387, "OV"}}), "c", 1));
  auto lines = Lines(Csv(*d));
  EXPECT_EQ(lines[1], "Dataset Version;3");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Average Type;NUMBER"), lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("Average Flag", 0) == 0; }), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Average Flag;AV"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Overdrive Flag;OV"), lines.end());
}

// Values overridden with noData are written as empty fields, while the antenna name and
// calibration date keep the fixture's values.
TEST(CsvRecord, NoDataAndCalibrationDates) {
  auto d = MakeRecord("VAL", "2,OK,OK,-12.5,OK,0", {{405, "noData"}, {406, "noData"}, {409, "noData"}});
  auto lines = Lines(Csv(*d));
  auto has = [&](const char* l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("Cable Name;"));
  EXPECT_TRUE(has("Cable Serial No.;"));
  EXPECT_TRUE(has("Cable Calibration Date;"));
  EXPECT_TRUE(has("Antenna Name;Ant1"));
  EXPECT_TRUE(has("Antenna Serial No.;"));
  EXPECT_TRUE(has("Antenna Calibration Date;02/03/2006"));
}

// The u of dBuV/m and the ^2 of W/m^2 become single Windows-1252 characters. dB units take two
// decimals and the others a mantissa with ten decimals and a three-digit exponent, and unit A is
// titled mA in the value line.
TEST(CsvRecord, UnitLineTitlesAndNumberForms) {
  struct Case {
    const char* unit;
    const char* unitLine;   // Windows-1252 bytes
    const char* valueLine;  // the VAL "Value [%s]" line
  } cases[] = {
      {"dBuV/m", "Unit;dB\xB5V/m", "Value [dB\xB5V/m];-12,50"},
      {"V/m", "Unit;V/m", "Value [V/m];5,0000000000e-001"},
      {"A", "Unit;A", "Value [mA];5,0000000000e-001"},
      {"W/m^2", "Unit;W/m\xB2", "Value [W/m\xB2];5,0000000000e-001"},
  };
  for (const auto& c : cases) {
    bool db = std::string(c.unit).find("dB") != std::string::npos;
    auto d = MakeRecord("VAL", db ? "2,OK,OK,-12.5,OK,0" : "2,OK,OK,0.5,OK,0", {{379, c.unit}});
    auto lines = Lines(Csv(*d));
    auto has = [&](const char* l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has(c.unitLine)) << c.unit;
    EXPECT_TRUE(has(c.valueLine)) << c.unit;
  }
}

// The tail after the comment: TAB and VAL without rows end with their summary lines, while LIST
// always writes its blank line and column heading. Each row table follows a blank line and a
// heading, and UTAB writes two such tables.
TEST(CsvRecord, TypeSectionsWithAndWithoutRows) {
  struct Case {
    const char* type;
    const char* values;
    std::vector<std::string> tail;  // the lines after "Comment"
  } cases[] = {
      {"TAB", "0,OK,OK,-10,LOW,-20,OK,0",
       {"No. of SAVG:;0", "Average Flag;OK", "Overdrive Flag;OK", "Total Value [dBm];-10,00", "Total Noise Flag;LOW",
        "Others Value [dBm];-20,00", "Other Noise Flag;OK"}},
      {"TAB", "3,AV,OV,-10,LOW,-20,OK,1,-30,UNCHECKED,FM,87500000,108000000",
       {"No. of SAVG:;3", "Average Flag;AV", "Overdrive Flag;OV", "Total Value [dBm];-10,00", "Total Noise Flag;LOW",
        "Others Value [dBm];-20,00", "Other Noise Flag;OK", "",
        "Value [dBm];Noise Flag;Service Name;Lower Frequency [Hz];Upper Frequency [Hz]",
        "-30,00;UNCHECKED;FM;87500000;108000000"}},
      {"LIST", "0.5,0", {"Time Resolution [s];0,500", "", "Value [dBm];Average Flag;Overdrive Flag;Noise Flag"}},
      {"LIST", "0.5,1,-1,AV,OV,LOW",
       {"Time Resolution [s];0,500", "", "Value [dBm];Average Flag;Overdrive Flag;Noise Flag", "-1,00;AV;OV;LOW"}},
      {"VAL", "2,OK,OK,-12.5,OK,0",
       {"No. of SAVG:;2", "Average Flag;OK", "Overdrive Flag;OK", "Value [dBm];-12,50", "Value Noise Flag;OK"}},
      {"VAL", "2,OK,OK,-12.5,OK,1,1.5,-13,AV,OV,LOW",
       {"No. of SAVG:;2", "Average Flag;OK", "Overdrive Flag;OK", "Value [dBm];-12,50", "Value Noise Flag;OK", "",
        "Time [s];Value [dBm];Average Flag;Overdrive Flag;Noise Flag", "1,500;-13,00;AV;OV;LOW"}},
      {"UTAB", "OK,OK,-1,-2,-3,LOW,-4,OK,1,17,-5,-6,Cell A,NO,1,0,-9,AV,OK",
       {"Average Flag;OK", "Overdrive Flag;OK", "Total [dBm];-1,00", "Total Max [dBm];-2,00", "Analog [dBm];-3,00",
        "Analog Noise Flag;LOW", "Analog Max [dBm];-4,00", "Analog Max Noise Flag;OK", "",
        "Scrambling Code;Value [dBm];Maximum Value [dBm];Cell;Selected", "17;-5,00;-6,00;Cell A;NO", "",
        "Time [s];Value [dBm];Average Flag;Overdrive Flag", "0,000;-9,00;AV;OK"}},
  };
  for (const auto& c : cases) {
    auto lines = Lines(Csv(*MakeRecord(c.type, c.values)));
    auto at = std::find(lines.begin(), lines.end(), "Comment;roof");
    ASSERT_NE(at, lines.end()) << c.type;
    EXPECT_EQ(std::vector<std::string>(at + 1, lines.end()), c.tail) << c.type << " " << c.values;
  }
}

// lines[4] is the date line by its place in the header block; with a tab separator, the Index line
// keeps the comma between the dataset and sub-dataset numbers.
TEST(CsvRecord, DateFormatsAndSeparators) {
  struct Case {
    const char* name;
    const char* date;
  } cases[] = {{"MM/DD/YYYY", "Date,03/07/2007"}, {"MM/DD/YY", "Date,03/07/07"}, {"DD.MM.YYYY", "Date,07.03.2007"},
               {"DD.MM.YY", "Date,07.03.07"},     {"YYYY-MM-DD", "Date,2007-03-07"}, {"YY-MM-DD", "Date,07-03-07"}};
  auto d = MakeRecord("VAL", "2,OK,OK,-12.5,OK,0");
  for (const auto& c : cases) {
    auto p = Params(",", ".");
    p.useDefaultDateTime = false;
    p.dateFormat = c.name;
    auto lines = Lines(Csv(*d, p, 4, 2));
    EXPECT_EQ(lines[0], "Index,4,2");
    EXPECT_EQ(lines[4], c.date);
    EXPECT_EQ(lines[5], "Time,14:05:30");
  }
  auto tab = Params("\t", ".");
  auto lines = Lines(Csv(*d, tab));
  EXPECT_EQ(lines[0], "Index\t1,1");
}

// The unit picks the form: dBm gets two decimals, Hz a whole number, s three decimals, and other
// units, including none, ten decimals with a three-digit exponent.
TEST(ExportText, NumberForms) {
  EXPECT_EQ(ExportNumber(-45.2, "dBm", ","), "-45,20");
  EXPECT_EQ(ExportNumber(935200000, "Hz", "."), "935200000");
  EXPECT_EQ(ExportNumber(1.5, "s", "."), "1.500");
  EXPECT_EQ(ExportNumber(123.456, "V/m", "."), "1.2345600000e+002");
  EXPECT_EQ(ExportNumber(2, "", "."), "2.0000000000e+000");
  EXPECT_EQ(ExportNumber(1e-120, "W/m^2", ","), "1,0000000000e-120");
}

}  // namespace
}  // namespace zep

namespace zep {
namespace {

// Foreign text starting with =, +, - or @ gets a leading apostrophe. Text holding the separator, a
// quote or a line break is then quoted with its inner quotes doubled, so "=a;b" becomes "'=a;b" in
// quotes. A comma is quoted only when it is the separator.
TEST(CsvSinkForeignText, FormulasAreDisarmedAndFieldsThatWouldSplitAreQuoted) {
  struct Case {
    const char* sep;
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {",", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {",", "+1", "'+1"},
      {",", "-2+3", "'-2+3"},
      {",", "@SUM(A1)", "'@SUM(A1)"},
      {",", "Roof, site A", "\"Roof, site A\""},
      {"\t", "a\tb", "\"a\tb\""},
      {"\t", "Roof, site A", "Roof, site A"},
      {";", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {";", "two\r\nlines", "\"two\r\nlines\""},
      {";", "=a;b", "\"'=a;b\""},
      {";", "plain - text", "plain - text"},
      {";", "", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    CsvSink sink(out, c.sep);
    sink.Text("Comment");
    sink.ForeignText(c.text);
    sink.EndLine();
    EXPECT_EQ(out, "Comment" + std::string(c.sep) + c.written + "\r\n") << c.text;
  }
  // The program's own texts and numbers are written as they are.
  std::string out;
  CsvSink sink(out, ",");
  sink.Text("Index");
  sink.Text("1,2");
  sink.Number("-3.5", CellKind::Real);
  EXPECT_EQ(out, "Index,1,2,-3.5");
}

}  // namespace
}  // namespace zep
