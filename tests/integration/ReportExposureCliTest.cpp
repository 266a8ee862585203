// The measurement report with an exposure evaluation against zep-sim's demo meter: the cover's
// summary and each section's table hold the figures zep exposure gives for the same datasets, and
// the standard comes from the meter's configuration kept in the history.
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "app/NumberText.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

using linktest::RunZep;
using linktest::ZepRun;

std::string PdfText(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r"),
                                             ::pclose);
  std::string text;
  if (!pipe) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  return text;
}

// The text from `from` up to `to` (or the end).
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t a = text.find(from);
  if (a == std::string::npos) return {};
  const std::size_t b = to.empty() ? std::string::npos : text.find(to, a + from.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

TEST(ReportExposureCli, DemoReportSummaryAndSectionsAgainstAKeptConfiguration) {
  SimTempDir dir;
  SimProcess sim({"--profile", "demo"});
  ZepRun r = RunZep(dir, {"config", "pull", "--port", sim.portPath(), dir.File("meter.zep")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunZep(dir, {"config", "history", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string kept = nlohmann::json::parse(r.out).at(0).at("reference");
  // "Site Lim" is a standard of the meter's own table: 87 V/m up to 3 GHz, then 61 V/m.
  r = RunZep(dir, {"report", "--readout", "--measurement", "--standard", "Site Lim", "--standards", kept, "--port",
                   sim.portPath(), "--pdf", dir.File("m.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  sim.Stop();
  r = RunZep(dir, {"exposure", "--readout", "last", "--standard", "Site Lim", "--standards", kept, "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json datasets = nlohmann::json::parse(r.out).at("datasets");
  ASSERT_EQ(datasets.size(), 15u);

  const std::string text = PdfText(dir.File("m.pdf"));
  const std::string summary = Between(text, "Exposure\n", "1. General Information");
  ASSERT_FALSE(summary.empty()) << text.substr(0, 2000);
  EXPECT_NE(summary.find("Standard: Site Limit 2024 (" + kept + ")"), std::string::npos) << summary;

  // The summary's lines, highest exposure first, each with zep exposure's figure for it.
  std::vector<const nlohmann::json*> order;
  for (const auto& d : datasets) order.push_back(&d);
  std::stable_sort(order.begin(), order.end(), [](const nlohmann::json* a, const nlohmann::json* b) {
    return a->at("total").at("quotient").get<double>() > b->at("total").at("quotient").get<double>();
  });
  const std::regex line(R"(\n(\d+)/(\d+) [^\n]*)");
  std::size_t k = 0;
  for (auto it = std::sregex_iterator(summary.begin(), summary.end(), line); it != std::sregex_iterator(); ++it, ++k) {
    ASSERT_LT(k, order.size()) << summary;
    const nlohmann::json& d = *order[k];
    ASSERT_TRUE(d.at("evaluated").get<bool>()) << d.dump();
    EXPECT_EQ(std::stoi((*it)[1]), d.at("index").get<int>()) << it->str();
    EXPECT_EQ(std::stoi((*it)[2]), d.at("sub").get<int>()) << it->str();
    const std::string percent = zep::FormatFixed(100 * d.at("total").at("quotient").get<double>(), 3);
    EXPECT_NE(it->str().find(" " + percent + " "), std::string::npos) << it->str() << " lacks " << percent;
    EXPECT_NE(it->str().find("within the limit"), std::string::npos) << it->str();
  }
  EXPECT_EQ(k, order.size()) << summary;

  // Each section: its table, verdict and the limit curve's legend in the plot.
  const std::string spectrum = Between(text, "Dataset 1/1: SPEC Roof site A\n", "Dataset 2/1:");
  for (const char* part : {"Limit: Site Limit 2024", "Exposure", "Service", "LTE 800 DL", "GSM 900 DL", "UMTS DL",
                           "Others", "Total", "Service table: Mobile Bands DL (" , "Verdict: within the limit",
                           "Every point counts (no threshold)."})
    EXPECT_NE(spectrum.find(part), std::string::npos) << "\"" << part << "\" missing in\n" << spectrum;
  const std::string tab = Between(text, "Dataset 3/1: TAB Safety evaluation GSM\n", "Dataset 4/1:");
  EXPECT_NE(tab.find("<< largest"), std::string::npos) << tab;
  EXPECT_NE(tab.find("The meter's own Total"), std::string::npos) << tab;
  const std::string list = Between(text, "Dataset 5/1: LIST Night watch\n", "Dataset 6/1:");
  EXPECT_NE(list.find("Limit: Site Limit 2024"), std::string::npos) << list;
  EXPECT_NE(list.find("Highest: "), std::string::npos) << list;

  // Without a standard the report is as before: no exposure, no limit curve.
  r = RunZep(dir, {"archive", "report", "--readout", "last", "--measurement", "--pdf", dir.File("plain.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string plain = PdfText(dir.File("plain.pdf"));
  EXPECT_EQ(plain.find("Exposure"), std::string::npos);
  EXPECT_EQ(plain.find("Limit:"), std::string::npos);
  // The archive's report takes the same choice; an unknown standard stops before anything is written.
  r = RunZep(dir, {"archive", "report", "--readout", "last", "--measurement", "--standard", "ICN20-OCC", "--pdf",
                   dir.File("a.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(PdfText(dir.File("a.pdf")).find("Standard: ICNIRP 2020 occupational (built in)"), std::string::npos);
  r = RunZep(dir, {"archive", "report", "--readout", "last", "--measurement", "--standard", "No Such", "--pdf",
                   dir.File("b.pdf")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("No standard named \"No Such\" was found."), std::string::npos) << r.err;
  EXPECT_NE(::access(dir.File("b.pdf").c_str(), F_OK), 0);
}

}  // namespace
