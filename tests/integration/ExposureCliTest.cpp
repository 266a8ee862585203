// zep exposure and zep standards against the simulator: the totals of the first spectrum of a
// read-out equal a computation from the CSV export of the same dataset.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "config/ConfigDoc.h"
#include "config/ConfigFile.h"
#include "config/ServiceTableItem.h"
#include "config/StandardItem.h"

namespace {

using linktest::RunZep;
using ZepRun = linktest::ZepRun;

// A limit row holds the start frequency in Hz, the value there, and the steepness used by Limit.
struct Row {
  double hz, value, steepness;
};
// The demo meter's standard ("ICNIRP GP", its ICNIRP 1998 general-public E table) and service table.
const std::vector<Row> kLimits{{100e3, 87, 0}, {1e6, 87, -10}, {10e6, 28, 0}, {400e6, 27.5, 10}, {2e9, 61, 0}};
// A service band runs from lower to upper in Hz and is reported under its name.
struct Band {
  double lower, upper;
  const char* name;
};
const std::vector<Band> kBands{{791e6, 821e6, "LTE 800 DL"},
                               {925e6, 960e6, "GSM 900 DL"},
                               {1805e6, 1880e6, "GSM 1800 DL"},
                               {2110e6, 2170e6, "UMTS DL"}};

// Writes a library with one standard, whose E table is kLimits plus one H-field row, and one
// service table. ImportRows gets a flat token list with three tokens per band: lower, upper, name.
void WriteDemoLibrary(const std::string& path) {
  zep::CLibraryDoc doc;
  auto standard = std::make_unique<zep::CStandardItem>();
  standard->Name().SetValue("ICNIRP GP");
  standard->LongName().SetValue("ICNIRP 1998 General Public");
  for (const Row& r : kLimits) standard->AddRow(zep::CStandardItem::EFieldTable, r.hz, r.value, r.steepness);
  standard->AddRow(zep::CStandardItem::HFieldTable, 100e3, 0.23, 0);
  auto services = std::make_unique<zep::CServiceTableItem>();
  services->Name().SetValue("Mobile Bands");
  services->LongName().SetValue("Mobile Bands DL");
  std::vector<std::string> tokens;
  for (const Band& b : kBands)
    for (const std::string& t : {std::to_string(b.lower), std::to_string(b.upper), std::string(b.name)}) tokens.push_back(t);
  services->ImportRows(tokens);
  std::vector<std::unique_ptr<zep::CConfigItem>> items;
  items.push_back(std::move(standard));
  doc.InsertItems(zep::TableKind::Standards, -1, std::move(items));
  items.clear();
  items.push_back(std::move(services));
  doc.InsertItems(zep::TableKind::ServiceTables, -1, std::move(items));
  zep::SaveConfigFile(doc, path);
}

double Limit(double hz) {
  const Row* row = nullptr;
  for (const Row& r : kLimits)
    if (r.hz <= hz) row = &r;
  return row->value * std::pow(hz / row->hz, row->steepness / 20);
}

// The first dataset of a CSV export (semicolons, decimal points): its settings and value rows.
struct CsvSpectrum {
  std::map<std::string, std::string> settings;
  std::vector<std::pair<double, double>> points;  // Hz, dBuV/m
};

// Lines before the header that contain a semicolon become settings; emplace keeps the first value
// of a repeated key. After the "Frequency [Hz];" header each line is a Hz;dBuV/m pair, until an
// empty line or a line without a semicolon ends the first dataset. Trailing CRs are dropped, so CR
// LF files parse too.
CsvSpectrum FirstSpectrum(const std::string& csv) {
  CsvSpectrum s;
  std::istringstream lines(csv);
  bool values = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t semi = line.find(';');
    if (values) {
      if (line.empty() || semi == std::string::npos) break;
      s.points.emplace_back(std::stod(line.substr(0, semi)), std::stod(line.substr(semi + 1)));
      continue;
    }
    if (line.rfind("Frequency [Hz];", 0) == 0) {
      values = true;
      continue;
    }
    if (semi != std::string::npos) s.settings.emplace(line.substr(0, semi), line.substr(semi + 1));
  }
  return s;
}

TEST(ExposureCli, FirstSpectrumTotalsEqualTheCsvExport) {
  SimTempDir dir;
  SimProcess sim({"--profile", "demo"});
  ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath(), "--csv", dir.File("a.csv"), "--separator", "semicolon",
                          "--decimal", "point"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  sim.Stop();
  WriteDemoLibrary(dir.File("demo.zel"));

  // The CSV run and the exposure run use the same dataset, so the totals can be checked against
  // it.
  r = RunZep(dir, {"exposure", "--readout", "last", "--json", "--standards", dir.File("demo.zel")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto json = nlohmann::json::parse(r.out);
  const auto& first = json.at("datasets").at(0);
  ASSERT_EQ(first.at("index"), 1);
  ASSERT_EQ(first.at("sub"), 1);
  ASSERT_EQ(first.at("type"), "SPEC");
  ASSERT_TRUE(first.at("evaluated").get<bool>()) << first.dump();
  EXPECT_EQ(first.at("standard"), "ICNIRP 1998 General Public");
  EXPECT_EQ(first.at("verdict"), "within");

  // The same figures from the CSV: c = step / RBW, Q = c * sum (e / L)^2 per service and in total.
  const CsvSpectrum csv = FirstSpectrum(ReadWholeFile(dir.File("a.csv")));
  ASSERT_GT(csv.points.size(), 2u);
  const double fmin = std::stod(csv.settings.at("Fmin [Hz]")), fmax = std::stod(csv.settings.at("Fmax [Hz]"));
  // The point spacing is (fmax - fmin) / (N - 1). For example, 1 MHz to 3 MHz with 201 points
  // gives 10 kHz, and with a 100 kHz RBW that makes c = 0.1.
  const double c = (fmax - fmin) / static_cast<double>(csv.points.size() - 1) / std::stod(csv.settings.at("RBW [Hz]"));
  std::vector<double> perBand(kBands.size(), 0.0);
  double total = 0, totalE2 = 0;
  for (const auto& [hz, db] : csv.points) {
    // dBuV/m to V/m: 120 dBuV/m is 10^6 uV/m, which is 1 V/m.
    const double e = std::pow(10, db / 20) * 1e-6;
    const double q = c * std::pow(e / Limit(hz), 2);
    total += q;
    totalE2 += c * e * e;
    // Each point is added to the first band that holds it and to the total. Points outside every
    // band count only in the total.
    for (std::size_t b = 0; b < kBands.size(); ++b)
      if (kBands[b].lower <= hz && hz <= kBands[b].upper) {
        perBand[b] += q;
        break;
      }
  }
  // The CSV rounds to 0.01 dB: a quarter of a percent of the quotient.
  EXPECT_NEAR(first.at("total").at("quotient").get<double>(), total, 3e-3 * total);
  EXPECT_NEAR(first.at("total").at("field").get<double>(), std::sqrt(totalE2), 2e-3 * std::sqrt(totalE2));
  const auto& rows = first.at("rows");
  ASSERT_EQ(rows.size(), kBands.size());
  for (std::size_t b = 0; b < kBands.size(); ++b) {
    EXPECT_EQ(rows[b].at("name"), kBands[b].name);
    // The added 1e-15 keeps the tolerance above zero for a band with no points, whose sum is 0.
    EXPECT_NEAR(rows[b].at("quotient").get<double>(), perBand[b], 3e-3 * perBand[b] + 1e-15) << kBands[b].name;
  }

  // An unknown standard is an error, a bad threshold bad usage; the shipped library is listed.
  r = RunZep(dir, {"exposure", "--ids", "1", "--standard", "NOPE"});
  // An unknown standard ends with exit code 1, and an unparsable threshold with the usage code 2.
  EXPECT_EQ(r.exitCode, 1);
  r = RunZep(dir, {"exposure", "--ids", "1", "--threshold", "abc"});
  EXPECT_EQ(r.exitCode, 2);
  r = RunZep(dir, {"standards", "show", "ICN98-GP", "--at", "900M"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Limit at 900 MHz: E 41.25 V/m, H 0.1110 A/m"), std::string::npos) << r.out;
}

}  // namespace
