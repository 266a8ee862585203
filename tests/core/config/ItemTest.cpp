/*
 * Tests single configuration items. It covers the device records that each item writes and reads,
 * with fields split on "," and "\r"; the defaults CreateConfigItem gives for each table index;
 * cloning; the check for a minimum number of rows; and the editor's value rules with their exact
 * messages. Records are read back from tokens made by SplitFields, so a round trip checks writer
 * and reader together. In these cases point and row lists stay sorted, and Fmin and Fmax follow
 * the first and last point.
 */
#include <gtest/gtest.h>

#include "base/TextHelpers.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

// Builds the antenna used in the record example, with empty descriptive texts. The points are
// added highest first, so the record must show them sorted.
std::unique_ptr<CAntennaItem> LoopAntenna() {
  auto a = std::make_unique<CAntennaItem>();
  a->Name().SetFromText("A1");
  a->LongName().SetFromText("Loop");
  for (CTextProperty* t : {&a->Manufacturer(), &a->DeviceName(), &a->TypeNo(), &a->SerialNo()}) t->SetValue("");
  a->CalibrationDate().Set(5, 3, 7);
  a->AddPoint(3e9, 40);
  a->AddPoint(100000, 20);
  return a;
}

TEST(ItemTest, AntennaDeviceRecordExample) {
  auto a = LoopAntenna();
  EXPECT_EQ(a->Fmin().Value(), "100 kHz");
  EXPECT_EQ(a->Fmax().Value(), "3 GHz");
  // Record layout traced: short and long name, four empty texts, date, Fmin, Fmax, property, MNOL,
  // channels and the point count 2 make 13 fields. One line follows per point, so 13 + 2 × 2 gives
  // the 17 tokens, four of them empty.
  const std::string record = a->WriteDeviceRecord();
  EXPECT_EQ(record, "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,2\r100000,20\r3e+009,40\r");

  std::string reply = record.substr(0, record.size() - 1);  // the reply arrives trimmed
  auto tokens = SplitFields(reply, ",\r");
  ASSERT_EQ(tokens.size(), 17u);
  EXPECT_EQ(std::count(tokens.begin(), tokens.end(), std::string()), 4);
  CAntennaItem back;
  ASSERT_TRUE(back.ReadDeviceRecord(tokens));
  EXPECT_TRUE(back.Equals(*a));
}

// The kind numbers are table indexes for CreateConfigItem, as in the defaults test below. Each
// reply has one field too many or too few, a badly formed date, choice or count, or a long name
// over its limit, and must be refused.
TEST(ItemTest, MalformedDeviceRecordsAreRefused) {
  struct Case {
    int kind;
    const char* reply;
  } cases[] = {
      {0, "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,2\r100000,20\r3e+009"},     // one token short
      {0, "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,1\r100000,20\r3e+009,40"},  // too many tokens
      {0, "A1,Loop,,,,,5.3.2007,100 kHz,3 GHz,E-FIELD,0,1CH,0"},                        // date
      {0, "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,X-FIELD,0,1CH,0"},                        // choice
      {0, "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,-1"},                       // count
      {0, "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,x"},                        // count
      {1, "C1,ThisLongNameIsMuchLongerThanThirtyFive,,,,,05.03.07,,,0"},                // long name
      {1, "C1,Cable,,,,,05.03.07,,"},                                                   // fewer than 10 after names
      {2, "S1,Std,1\r1e6,1,0\r1\r2e6,1"},                                               // H table short
      {3, "T1,Srv,1\r1e6,2e6"},
      {4, "C1,Cells,1\r5"},
      {5, "Setup,01.01.07,10:00:00"},
      {5, "Setup,01.01.07,10:00:00,text,more"},
  };
  for (const auto& c : cases) {
    auto item = CreateConfigItem(c.kind);
    EXPECT_FALSE(item->ReadDeviceRecord(SplitFields(c.reply, ",\r"))) << c.reply;
  }
}

TEST(ItemTest, RecordsOfTheOtherTypesRoundTrip) {
  CStandardItem s;
  s.AddRow(0, 2e6, 5, 1);
  s.AddRow(0, 1e6, 9.99e11, -999);
  s.AddRow(1, 1e8, 0.5, 20);
  CServiceTableItem srv;
  srv.AddRow(935.1e6, 935.3e6, "GSM");
  CCellNameTableItem cln;
  cln.AddRow(12, "North");
  cln.AddRow(5, "South");
  CSetupItem setup;
  setup.Name().SetValue("");
  setup.SetSetupText("SPEC 100 kHz 3 GHz");
  // The standard writes its first table sorted by frequency, 1e6 before 2e6, then the second
  // table's count and its row. The cell name table is sorted by code, 5 before 12. An empty setup
  // name is written as a single space, followed by the default date and time.
  EXPECT_EQ(s.WriteDeviceRecord(), "Stn (new),Standard (new),2\r1e+006,9.99e+011,-999\r2e+006,5,1\r1\r1e+008,0.5,20\r");
  EXPECT_EQ(cln.WriteDeviceRecord(), "Cln (new),Cell Name Table (new),2\r5,South\r12,North\r");
  EXPECT_EQ(setup.WriteDeviceRecord(), " ,01.01.00,00:00:00\rSPEC 100 kHz 3 GHz");
  for (CConfigItem* item : std::vector<CConfigItem*>{&s, &srv, &cln, &setup}) {
    std::string record = item->WriteDeviceRecord();
    // Only a record that ends in \r loses it; the setup record ends in its text.
    if (!record.empty() && record.back() == '\r') record.pop_back();
    auto back = CreateConfigItem(item->GetTableKind());
    ASSERT_TRUE(back->ReadDeviceRecord(SplitFields(record, ",\r"))) << record;
    // The setup name was written as a space, so the copy's name is set empty before the items are
    // compared.
    if (item == &setup) static_cast<CSetupItem*>(back.get())->Name().SetValue("");
    EXPECT_TRUE(back->Equals(*item)) << record;
  }
}

// A clone starts with device slot 0 and still compares equal, so Equals ignores the slot.
TEST(ItemTest, CloneHasNoDeviceSlot) {
  auto a = LoopAntenna();
  a->deviceSlot = 3;
  auto clone = a->Clone();
  EXPECT_EQ(static_cast<CTableItem&>(*clone).deviceSlot, 0);
  EXPECT_TRUE(clone->Equals(*a));
}

// Table indexes 0 to 4 give the default names shown, and 6 and -1 give no item.
TEST(ItemTest, DefaultsOfNewItems) {
  struct Case {
    int kind;
    const char* shortName;
    const char* longName;
  } cases[] = {{0, "Ant (new)", "Antenna (new)"}, {1, "Cbl (new)", "Cable (new)"}, {2, "Stn (new)", "Standard (new)"},
               {3, "Srv Table (new)", "Service Table (new)"}, {4, "Cln (new)", "Cell Name Table (new)"}};
  for (const auto& c : cases) {
    auto item = CreateConfigItem(c.kind);
    EXPECT_EQ(item->Name().Value(), c.shortName);
    EXPECT_EQ(item->UniqueName().Value(), c.longName);
  }
  EXPECT_EQ(CreateConfigItem(6), nullptr);
  EXPECT_EQ(CreateConfigItem(-1), nullptr);
  CAntennaItem a;
  EXPECT_EQ(a.AntennaProperty().ToText(), "E-FIELD");
  EXPECT_EQ(a.Channels().ToText(), "1CH");
}

// A cable needs at least two points. A failing check adds one status line with the table type,
// long name, row count and minimum, and a passing check adds none. A standard with a row only in
// its first table fails for its H-field table.
TEST(ItemTest, MinimumRowsAndStatusLines) {
  CCableItem cable;
  cable.AddPoint(1e6, 1);
  std::vector<StatusLine> status;
  EXPECT_FALSE(cable.CheckMinRows(status));
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].tableType, "Cable");
  EXPECT_EQ(status[0].tableName, "Cable (new)");
  EXPECT_EQ(status[0].rowCount, 1);
  EXPECT_EQ(status[0].minimumRows, 2);
  cable.AddPoint(2e6, 1);
  status.clear();
  EXPECT_TRUE(cable.CheckMinRows(status));
  EXPECT_TRUE(status.empty());

  CStandardItem standard;
  standard.AddRow(0, 1e6, 1, 0);
  EXPECT_FALSE(standard.CheckMinRows(status));
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].tableType, "Standard (H-Field)");
}

// Frequencies from 100 kHz to 3 GHz pass, both ends included. The second CheckFrequency argument
// is the row being edited, which the duplicate check skips; -1 means no row. AddPoint and
// ChangePoint return the row's index after sorting: 1e8 lands at 0 before 5e8, and changing it to
// 9e8 moves it to 1, giving Fmin 500 MHz and Fmax 900 MHz. Deleting every row empties Fmin.
TEST(ItemTest, PointRulesAndOrdering) {
  CCableItem cable;
  EXPECT_EQ(cable.CheckFrequency(3e9, -1), "");
  EXPECT_EQ(cable.CheckFrequency(100000, -1), "");
  EXPECT_EQ(cable.CheckFrequency(3.000001e9, -1), "Invalid Input: Legal frequency values range from 100 kHz to 3 GHz.");
  EXPECT_EQ(cable.CheckFrequency(99900, -1), "Invalid Input: Legal frequency values range from 100 kHz to 3 GHz.");
  cable.AddPoint(5e8, 1);
  int second = cable.AddPoint(1e8, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(cable.CheckFrequency(5e8, -1), "Invalid Input: The specified frequency already exists.");
  EXPECT_EQ(cable.CheckFrequency(5e8, 1), "");  // the edited row itself
  EXPECT_EQ(cable.CheckFactor(999), "");
  EXPECT_EQ(cable.CheckFactor(-0.1), "Invalid Input: Legal factor values range from 0 dB to 999 dB.");
  int moved = cable.ChangePoint(0, 9e8, 3);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(cable.Fmin().Value(), "500 MHz");
  EXPECT_EQ(cable.Fmax().Value(), "900 MHz");
  cable.DeleteRows({0, 1});
  EXPECT_EQ(cable.Fmin().Value(), "");
}

// For an E-field antenna at 1 GHz, factor = 30.21 − gain, so 0 dBi gives 30.21 and 10 dBi gives
// 20.21. The gain bounds follow from the factor range 0 to 999: factor 0 gives 30.21 dBi and
// factor 999 gives −968.79 dBi, so 31 dBi is refused. H-field changes the 0 dBi factor to 81.74,
// and the Current property has no gain form.
TEST(ItemTest, GainAndFactorConversion) {
  CAntennaItem a;
  EXPECT_NEAR(a.ConvertGainFactor(1e9, 0), 30.21, 1e-9);
  EXPECT_NEAR(a.ConvertGainFactor(1e9, 10), 20.21, 1e-9);
  auto [low, high] = a.GainBounds(1e9);
  EXPECT_NEAR(low, -968.79, 1e-9);
  EXPECT_NEAR(high, 30.21, 1e-9);
  EXPECT_EQ(a.CheckGain(1e9, 31), "Invalid Input: Legal gain values range from -968.79 dBi to 30.21 dBi.");
  a.AntennaProperty().SetIndex(CAntennaItem::HField);
  EXPECT_NEAR(a.ConvertGainFactor(1e9, 0), 180 - 98.26, 1e-9);
  EXPECT_EQ(a.CheckFactor(1000), "Invalid Input: Legal factor values range from 0 dB(1/m) to 999 dB(1/m).");
  a.AntennaProperty().SetIndex(CAntennaItem::Current);
  EXPECT_FALSE(a.UsesGainForm(1));
  EXPECT_EQ(a.FactorUnit(1), "dBA/V");
}

// A 3 kHz band is too narrow, while 4 kHz is accepted. Reversed bounds pass and are swapped in
// place through the references. A band that only touches another at 935.3 MHz is allowed. An
// overlapping band is refused unless the row it overlaps is the one being edited, row 0.
TEST(ItemTest, ServiceBandRules) {
  CServiceTableItem t;
  double lo = 900.000e6, hi = 900.003e6;
  EXPECT_EQ(t.CheckBand(lo, hi, -1), "Invalid Input: The specified frequency range is too small.");
  lo = 900.000e6, hi = 900.004e6;
  EXPECT_EQ(t.CheckBand(lo, hi, -1), "");
  lo = 935.3e6, hi = 935.1e6;
  EXPECT_EQ(t.CheckBand(lo, hi, -1), "");
  EXPECT_EQ(lo, 935.1e6);
  EXPECT_EQ(hi, 935.3e6);
  t.AddRow(lo, hi, "A");
  lo = 935.3e6, hi = 935.5e6;
  EXPECT_EQ(t.CheckBand(lo, hi, -1), "");  // touching
  lo = 935.2e6, hi = 935.4e6;
  EXPECT_EQ(t.CheckBand(lo, hi, -1), "Invalid Input: The frequency ranges overlap.");
  EXPECT_EQ(t.CheckBand(lo, hi, 0), "");
}

// The cases fit channels 200 kHz apart: 512 starts at 1805.1 MHz, and 885 at 1805.1 + (885 − 512)
// × 0.2 = 1879.7 MHz. Channels 0, 125, 511 and 886 are refused, and each name holds the channel
// number.
TEST(ItemTest, GsmChannels) {
  struct Case {
    int channel;
    bool legal;
    double lower, upper;
  } cases[] = {{1, true, 935.1e6, 935.3e6}, {885, true, 1879.7e6, 1879.9e6}, {512, true, 1805.1e6, 1805.3e6},
               {0, false, 0, 0},           {125, false, 0, 0},              {511, false, 0, 0},
               {886, false, 0, 0}};
  for (const auto& c : cases) {
    auto band = CServiceTableItem::GsmChannelBand(c.channel);
    ASSERT_EQ(band.has_value(), c.legal) << c.channel;
    if (!band) continue;
    EXPECT_NEAR(band->lowerHz, c.lower, 1e-3);
    EXPECT_NEAR(band->upperHz, c.upper, 1e-3);
    EXPECT_EQ(band->name, "GSM Ch. [" + std::to_string(c.channel) + "]");
  }
}

// 999e9 passes and 1000e9 fails at the upper bound, and a steepness of -1000 is refused. A
// duplicate code is refused unless it is checked against its own row 0.
TEST(ItemTest, StandardAndCellRules) {
  EXPECT_EQ(CStandardItem::CheckValue(999 * 1e9), "");
  EXPECT_EQ(CStandardItem::CheckValue(1000 * 1e9), "Invalid Input: Legal values range from 0 V/m to 999 GV/m.");
  EXPECT_EQ(CStandardItem::CheckSteepness(-1000), "Invalid Input: Legal steepness values range from -999 to 999.");
  CCellNameTableItem cells;
  cells.AddRow(5, "X");
  EXPECT_EQ(cells.CheckCode(512, -1), "Invalid Input: Legal scrambling codes range from 0 to 511.");
  EXPECT_EQ(cells.CheckCode(5, -1), "Invalid Input: The specified scrambling code already exists.");
  EXPECT_EQ(cells.CheckCode(5, 0), "");
}

// In these cases only the lowercase name "default" makes the date and time invalid; "Default"
// keeps them valid.
TEST(ItemTest, SetupNamedDefaultHasInvalidDateTime) {
  CSetupItem s;
  s.Name().SetValue("default");
  EXPECT_FALSE(s.DateTime().IsValid());
  s.Name().SetValue("Default");
  EXPECT_TRUE(s.DateTime().IsValid());
}

}  // namespace
}  // namespace zep
