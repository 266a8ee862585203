/*
 * Tests the JSON form of a configuration. ConfigToJson writes a document, and ConfigFromJson reads
 * one or throws ConfigJsonError with a message that names the table, the item index, the long name
 * and the field. The cases cover a full round trip that must also give identical binary bytes, the
 * editor's value rules, the table limit of a configuration document compared with a library,
 * malformed envelopes, and structural limits that stop the parser early. Every refused text must
 * leave the document empty.
 */
#include <gtest/gtest.h>

#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ConfigFile.h"
#include "config/ConfigJson.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

// Wraps the table fields in the envelope with the format name and version 1 that the reader
// demands. An empty argument yields the bare envelope.
std::string Wrap(const std::string& tables) {
  return R"({"format": "zep-tools-configuration", "version": 1)" + (tables.empty() ? "" : ", " + tables) + "}";
}

// Returns the message of a refused read after checking that the document holds no items. An
// accepted text gives an empty string, which fails any comparison with an expected message.
std::string ErrorOf(CAbstractConfigDoc& doc, const std::string& json) {
  try {
    ConfigFromJson(doc, json);
  } catch (const ConfigJsonError& e) {
    EXPECT_FALSE(doc.IsAnyTableNonEmpty());
    return e.what();
  }
  return {};
}

TEST(ConfigJsonTest, RoundTripOfEveryType) {
  CLibraryDoc doc;
  auto a = std::make_unique<CAntennaItem>();
  a->LongName().SetValue("Loop");
  a->AddPoint(1e6, 20.21);
  a->Mnol().SetValue(-3.5);
  doc.AppendItem(TableKind::Antennas, std::move(a));
  auto s = std::make_unique<CStandardItem>();
  s->AddRow(1, 1e6, 0.5, -20);
  doc.AppendItem(TableKind::Standards, std::move(s));
  auto srv = std::make_unique<CServiceTableItem>();
  srv->AddRow(1e6, 2e6, "Band");
  doc.AppendItem(TableKind::ServiceTables, std::move(srv));
  auto cln = std::make_unique<CCellNameTableItem>();
  cln->AddRow(511, "Edge");
  doc.AppendItem(TableKind::CellNameTables, std::move(cln));
  auto setup = std::make_unique<CSetupItem>();
  setup->Name().SetValue("S");
  setup->Index().SetValue(7);
  setup->SetSetupText("SPEC x");
  doc.AppendItem(TableKind::Setups, std::move(setup));
  // The cable is a default item with no points.
  doc.AppendItem(TableKind::Cables, CreateConfigItem(TableKind::Cables));

  std::string json = ConfigToJson(doc);
  // The factor must appear in its short form 20.21.
  EXPECT_NE(json.find("\"factor\": 20.21"), std::string::npos);
  CLibraryDoc back;
  ConfigFromJson(back, json);
  for (TableKind kind : kAllTableKinds) {
    ASSERT_EQ(back.ItemCount(kind), doc.ItemCount(kind));
    for (int i = 0; i < doc.ItemCount(kind); ++i) EXPECT_TRUE(back.GetItem(kind, i)->Equals(*doc.GetItem(kind, i)));
  }
  // The document read from JSON must write a binary file that is byte for byte the same.
  EXPECT_EQ(WriteConfigBytes(back), WriteConfigBytes(doc));
}

// An error in the short or long name itself gives only table and index. Other errors add the
// quoted long name and then the field path, such as points[1].frequency for the second of two
// equal frequencies. The service band 1e6 to 1.002e6 is 2 kHz wide, narrower than the 4 kHz that
// ItemTest shows is accepted. Code 512 is one past the largest legal code, 511.
TEST(ConfigJsonTest, EditorRulesWithMessagesNamingItemAndField) {
  struct Case {
    std::string tables;
    std::string message;
  } cases[] = {
      {R"("cables": [{"shortName": "C", "longName": "Feed", "points": [{"frequency": 5, "factor": 1}]}])",
       "cables[0] \"Feed\".points[0].frequency: Invalid Input: Legal frequency values range from 100 kHz to 3 GHz."},
      {R"("cables": [{"shortName": "C", "longName": "Feed", "points": [{"frequency": 1e6, "factor": 1}, {"frequency": 1e6, "factor": 2}]}])",
       "cables[0] \"Feed\".points[1].frequency: Invalid Input: The specified frequency already exists."},
      {R"("antennas": [{"shortName": "A", "longName": "L", "points": [{"frequency": 1e6, "factor": 1000}]}])",
       "antennas[0] \"L\".points[0].factor: Invalid Input: Legal factor values range from 0 dB(1/m) to 999 dB(1/m)."},
      {R"("cables": [{"shortName": "C", "longName": "Feed"}, {"shortName": "D", "longName": "Feed"}])",
       "cables[1] \"Feed\": The long name of a configuration must be unique."},
      {R"("cables": [{"shortName": "TooLongShort", "longName": "Feed"}])",
       "cables[0]: \"Short Name\" is longer than 10 characters"},
      {R"("cables": [{"shortName": "  ", "longName": "Feed"}])", "cables[0]: \"Short Name\" must not be empty"},
      {R"("cables": [{"shortName": "a,b", "longName": "Feed"}])",
       "cables[0]: \"Short Name\" must not contain \",\" or line breaks"},
      {R"("cables": [{"shortName": "C", "longName": "Feed", "colour": 1}])", "cables[0] \"Feed\": unknown field \"colour\""},
      {R"("standards": [{"shortName": "S", "longName": "L", "eField": [{"frequency": 1e6, "value": 1e12, "steepness": 0}]}])",
       "standards[0] \"L\".eField[0].value: Invalid Input: Legal values range from 0 V/m to 999 GV/m."},
      {R"("serviceTables": [{"shortName": "S", "longName": "L", "services": [{"lower": 1e6, "upper": 1.002e6, "name": "x"}]}])",
       "serviceTables[0] \"L\".services[0]: Invalid Input: The specified frequency range is too small."},
      {R"("cellNameTables": [{"shortName": "S", "longName": "L", "cells": [{"code": 512, "name": "x"}]}])",
       "cellNameTables[0] \"L\".cells[0].code: Invalid Input: Legal scrambling codes range from 0 to 511."},
      {R"("antennas": [{"shortName": "A", "longName": "L", "property": "MAGNETIC"}])",
       "antennas[0] \"L\": \"MAGNETIC\" is not a valid Property"},
      {R"("setups": [{"name": "S", "text": "a,b"}])",
       "setups[0] \"S\".text: the setup text must not contain \",\" or carriage returns"},
      {R"("cables": 3)", "configuration.cables: a list is expected"},
      // Control characters would reach the device's records as they are; the message shows them escaped.
      {R"("cables": [{"shortName": "C\u0000x", "longName": "Feed"}])",
       "cables[0]: \"Short Name\" must not contain control characters"},
      {R"("cables": [{"shortName": "C", "longName": "F\u001b[2Jeed"}])",
       "cables[0]: \"Long Name\" must not contain control characters"},
      {R"("setups": [{"name": "S", "text": "a\tb"}])",
       "setups[0] \"S\".text: the setup text must not contain control characters"},
      {R"("antennas": [{"shortName": "A", "longName": "L", "property": "M\u001bX"}])",
       "antennas[0] \"L\": \"M\\x1BX\" is not a valid Property"},
      // Kept as a float: a larger value would be saved as infinity, which no load takes.
      {R"("antennas": [{"shortName": "A", "longName": "L", "mnol": -1e300}])",
       "antennas[0] \"L\".mnol: the value is out of range"},
  };
  for (const auto& c : cases) {
    CLibraryDoc doc;
    EXPECT_EQ(ErrorOf(doc, Wrap(c.tables)), c.message) << c.tables;
  }
}

// 21 setups: a configuration document stops at its limit of 20 with the editor's message, while a
// library document takes all 21.
TEST(ConfigJsonTest, TableLimitOfAConfiguration) {
  std::string items;
  // Builds {"name": "S0"}, {"name": "S1"} and so on, with commas only between items.
  for (int i = 0; i < 21; ++i) items += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) + "\"}";
  std::string json = Wrap("\"setups\": [" + items + "]");
  CConfigDoc config;
  EXPECT_EQ(ErrorOf(config, json), "setups: Unable to insert all items.\nThe maximum limit was reached (20).");
  CLibraryDoc library;
  ConfigFromJson(library, json);
  EXPECT_EQ(library.ItemCount(TableKind::Setups), 21);
}

// A broken syntax, a wrong format name, an unknown version and a top-level array are each refused
// with a message of their own.
TEST(ConfigJsonTest, MalformedTextIsRefused) {
  CLibraryDoc doc;
  EXPECT_NE(ErrorOf(doc, "{").find("not valid JSON"), std::string::npos);
  EXPECT_EQ(ErrorOf(doc, R"({"format": "x", "version": 1})"), "format: not a ZEP-Tools configuration");
  EXPECT_EQ(ErrorOf(doc, R"({"format": "zep-tools-configuration", "version": 2})"), "version: only version 1 is known");
  EXPECT_EQ(ErrorOf(doc, "[]"), "configuration: an object is expected");
}

// A text is refused where it passes a limit of the layout (a list longer than any table or row
// list, nesting deeper than the layout, an object with more fields than an item), not after a
// document many times its size was built.
TEST(ConfigJsonTest, StructuralLimitsStopTheParser) {
  // Joins n copies of part with commas between them.
  auto repeated = [](const std::string& part, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + part;
    return out;
  };
  struct Case {
    std::string json;
    std::string message;
  };
  // The limits depend on the place: a cable's point list stops past 201 entries, a library's setup
  // list past 100000, nesting past 5 levels at the top or inside a point, and an object past 64
  // fields. The last object holds "k" plus k0 to k999, which makes 1001 fields.
  const Case cases[] = {
      {Wrap(R"("cables": [{"shortName": "C", "points": [)" + repeated("1", 100000) + "]}]"),
       "the text is refused: a list has more than 201 entries"},
      {Wrap("\"setups\": [" + repeated("0", 200000) + "]"), "the text is refused: a list has more than 100000 entries"},
      {std::string(100000, '[') + std::string(100000, ']'), "the text is refused: nested more than 5 deep"},
      {Wrap(R"("cables": [{"points": [{"frequency": [[1]]}]}])"), "the text is refused: nested more than 5 deep"},
      {"{" + repeated("\"k\": 1", 1) + "," + [&] {
         std::string keys;
         for (int i = 0; i < 1000; ++i) keys += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": 1";
         return keys;
       }() + "}",
       "the text is refused: an object has more than 64 fields"},
  };
  for (const Case& c : cases) {
    CLibraryDoc doc;
    EXPECT_EQ(ErrorOf(doc, c.json), c.message) << c.json.substr(0, 80);
  }
  // A configuration's table is cut just past its limit; its own message still names the table.
  CConfigDoc config;
  // A configuration document cuts the setups list at 21 entries, one past its limit of 20.
  EXPECT_EQ(ErrorOf(config, Wrap("\"setups\": [" + repeated("0", 100) + "]")),
            "the text is refused: a list has more than 21 entries");
}

// Without fmin and fmax in the text, the cable takes them from its lowest and highest point: 1e8
// and 1e9, shown as 100 MHz and 1 GHz.
TEST(ConfigJsonTest, FrequencyRangeIsDerivedWhenLeftOut) {
  CLibraryDoc doc;
  ConfigFromJson(doc, Wrap(R"("cables": [{"shortName": "C", "longName": "Feed", "points": [{"frequency": 1e8, "factor": 1}, {"frequency": 1e9, "factor": 2}]}])"));
  auto* cable = static_cast<CCableItem*>(doc.GetItem(TableKind::Cables, 0));
  EXPECT_EQ(cable->Fmin().Value(), "100 MHz");
  EXPECT_EQ(cable->Fmax().Value(), "1 GHz");
}

}  // namespace
}  // namespace zep
