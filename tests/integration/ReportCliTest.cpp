// zep report against the simulator: the PDFs read back with pdftotext.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "config/ConfigDoc.h"
#include "config/ConfigFile.h"

namespace {

using linktest::RunZep;
using linktest::ZepRun;

// The text of every page of a PDF, in order.
std::vector<std::string> PdfPages(const std::string& path) {
  // Runs pdftotext in layout mode and reads its whole output through the pipe. If popen fails, the
  // list comes back empty.
  std::vector<std::string> pages;
  // The pclose deleter closes the pipe and waits for pdftotext on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("pdftotext -layout '" + path + "' - 2>/dev/null").c_str(), "r"),
                                             ::pclose);
  if (!pipe) return pages;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  std::size_t start = 0;
  // pdftotext ends each page with a form feed, so every '\f' closes one page. Any text after the
  // last form feed is not kept.
  for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
    pages.push_back(text.substr(start, ff - start));
  return pages;
}

// Asserts that the texts appear in this order in `text`.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
  // Each part is searched from the end of the previous match, so the parts must appear in the
  // given order and must not overlap. ASSERT_NE in a void helper returns only from this helper, at
  // the first missing part; the test itself carries on.
  std::size_t at = 0;
  for (const std::string& part : parts) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << "\"" << part << "\" missing or out of order";
    at = found + part.size();
  }
}

void ExpectPageNumbers(const std::vector<std::string>& pages) {
  // Page i+1 must read "Page: i+1 of N", where N is the number of pages found; with three pages,
  // the second must hold "Page: 2 of 3".
  const std::string total = std::to_string(pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i)
    EXPECT_NE(pages[i].find("Page: " + std::to_string(i + 1) + " of " + total), std::string::npos) << "page " << i + 1;
}

// Same counting as in the readout tests: matches that do not overlap, returned as size_t.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = 0; (p = text.find(what, p)) != std::string::npos; p += what.size()) ++n;
  return n;
}

TEST(ReportCli, ConfigurationPulledFromTheDevice) {
  SimTempDir dir;
  SimProcess sim;
  // The configuration is pulled into device.zep and the simulator is stopped, so the report is
  // built from the file alone.
  ASSERT_EQ(RunZep(dir, {"config", "pull", "--port", sim.portPath(), dir.File("device.zep")}).exitCode, 0);
  sim.Stop();
  const ZepRun r = RunZep(dir, {"report", "--config", dir.File("device.zep"), "--pdf", dir.File("config.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto pages = PdfPages(dir.File("config.pdf"));
  ASSERT_GE(pages.size(), 2u);
  ExpectPageNumbers(pages);
  std::string all;
  for (const auto& page : pages) {
    // The title must be the first text of every page that is not a blank: its position must equal
    // that of the first character that is neither a space nor a newline.
    EXPECT_EQ(page.find("ZEP-Tools Device Configuration"), page.find_first_not_of(" \n")) << page.substr(0, 200);
    EXPECT_NE(page.find("Print Date: "), std::string::npos);
    all += page;
  }
  // The sections run 1 to 6, and inside each one the expected column and field names follow its
  // heading.
  ExpectInOrder(all, {"1. Antennas", "Manufacturer", "Calibration Date", "Property", "MNOL", "Channels",
                      "Calibration Points", "2. Cables", "Attenuation Factor", "3. Standards", "E-Field", "Steepness",
                      "4. Service Tables", "Lower Frequency", "5. Cell Name Tables", "Scrambling Code", "6. Setups"});
}

TEST(ReportCli, EmptyLibraryHasTitleAndSixHeadingsOnly) {
  SimTempDir dir;
  zep::CLibraryDoc library;
  zep::SaveConfigFile(library, dir.File("empty.zel"));
  const ZepRun r = RunZep(dir, {"report", "--config", dir.File("empty.zel"), "--pdf", dir.File("lib.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto pages = PdfPages(dir.File("lib.pdf"));
  ASSERT_EQ(pages.size(), 1u);
  std::string words;
  // Collapses every run of spaces and newlines into one space, so the layout's column spacing does
  // not matter. A leading run adds nothing, because `words` is still empty then.
  for (std::size_t i = 0; i < pages[0].size(); ++i) {
    if (pages[0][i] == ' ' || pages[0][i] == '\n') {
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += pages[0][i];
    }
  }
  const std::string expected = "ZEP-Tools Library 1. Antennas 2. Cables 3. Standards 4. Service Tables 5. Cell Name Tables "
                               "6. Setups Print Date: ";
  EXPECT_EQ(words.substr(0, expected.size()), expected);
  EXPECT_NE(words.find("Page: 1 of 1"), std::string::npos);
}

// 500 datasets of two spectrum points each must fill at least five pages. The title is on every
// page, while General Information and the column headings appear only once, on the first.
TEST(ReportCli, ReadoutOfFiveHundredDatasetsSpansPagesWithHeadingsOnTheFirst) {
  SimTempDir dir;
  SimProcess sim({"--dataset-count", "500", "--spectrum-points", "2"});
  const ZepRun r = RunZep(dir, {"report", "--readout", "--port", sim.portPath(), "--pdf", dir.File("readout.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto pages = PdfPages(dir.File("readout.pdf"));
  ASSERT_GE(pages.size(), 5u);
  ExpectPageNumbers(pages);
  std::string all;
  for (const auto& page : pages) {
    EXPECT_NE(page.find("ZEP-Tools Read Out Data"), std::string::npos);
    all += page;
  }
  ExpectInOrder(pages[0], {"1. General Information", "Device Type:", "Serial Number:", "Firmware Version:", "ZEP-FW V",
                           "Calibration Date:", "ZEP-Tools Version:", "2. Datasets", "Index", "Sub", "Num", "Type",
                           "Store", "Date/Time", "Comment"});
  // "Date/Time" is a column heading. Exactly one match across all pages shows that the table
  // header is not repeated on later pages.
  EXPECT_EQ(Count(all, "Date/Time"), 1u);
  EXPECT_EQ(Count(all, "General Information"), 1u);
  std::vector<std::string> rows;
  // Each row must end in "Dataset n" and a newline. The newline keeps "Dataset 1" from matching
  // inside "Dataset 10".
  for (int i = 1; i <= 500; ++i) rows.push_back("Dataset " + std::to_string(i) + "\n");
  ExpectInOrder(all, rows);
}

TEST(ReportCli, PacedLineReadout) {
  SimTempDir dir;
  // The pacing flag is on and datasets 2-3 are chosen. The single page is expected to show a "1"
  // before "Dataset 2" and a "2" before "Dataset 3", and no row for dataset 1.
  SimProcess sim({"--dataset-count", "4", "--spectrum-points", "50", "--baud-pacing"});
  const ZepRun r = RunZep(dir, {"report", "--readout", "--port", sim.portPath(), "--datasets", "2-3", "--pdf",
                                dir.File("paced.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto pages = PdfPages(dir.File("paced.pdf"));
  ASSERT_EQ(pages.size(), 1u);
  ExpectInOrder(pages[0], {"Index", "1", "Dataset 2\n", "2", "Dataset 3\n", "Page: 1 of 1"});
  EXPECT_EQ(pages[0].find("Dataset 1\n"), std::string::npos);
}

TEST(ReportCli, DetailsAddAPagePerDataset) {
  SimTempDir dir;
  SimProcess sim({"--dataset-count", "3", "--spectrum-points", "5"});
  const ZepRun r = RunZep(dir, {"report", "--readout", "--port", sim.portPath(), "--details", "--pdf",
                                dir.File("details.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto pages = PdfPages(dir.File("details.pdf"));
  ASSERT_GE(pages.size(), 4u);
  ExpectPageNumbers(pages);
  // Each dataset starts a page of its own, right under the title.
  std::size_t page = 0;
  for (int i = 1; i <= 3; ++i) {
    const std::string heading = "Dataset " + std::to_string(i) + ": ";
    while (page < pages.size() && pages[page].find(heading) == std::string::npos) ++page;
    ASSERT_LT(page, pages.size()) << heading;
    ExpectInOrder(pages[page], {"ZEP-Tools Read Out Data", heading, "Sub-dataset 1", "Dataset Version", "Dataset Type"});
    // 23 is the length of "ZEP-Tools Read Out Data", so `title` points just past the title. The
    // first text after it that is not a blank must be the dataset heading.
    const std::size_t title = pages[page].find("ZEP-Tools Read Out Data") + 23;
    EXPECT_EQ(pages[page].find_first_not_of(" \n", title), pages[page].find(heading));
  }
  std::string all;
  for (const auto& p : pages) all += p;
  // The SPEC dataset's detail page shows its frequency axis and value column before dataset 2
  // starts.
  ExpectInOrder(all, {"Dataset 1: SPEC", "Frequency [Hz]", "Value [", "Dataset 2: "});
}

TEST(ReportCli, DeviceWithoutDatasetsWritesNoReport) {
  SimTempDir dir;
  SimProcess sim({"--profile", "empty"});
  const ZepRun r = RunZep(dir, {"report", "--readout", "--port", sim.portPath(), "--pdf", dir.File("none.pdf")});
  // A report from an empty device fails with exit 1, while readout of the same device exits with
  // 0; either way no PDF file is created.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("There are no datasets stored on the device."), std::string::npos) << r.err;
  EXPECT_EQ(::access(dir.File("none.pdf").c_str(), F_OK), -1);
}

TEST(ReportCli, BadInputWritesNoFile) {
  SimTempDir dir;
  std::ofstream(dir.File("broken.zep")) << "not a configuration";
  // Exit 1 covers an unreadable input, whose name the message gives, and a folder that does not
  // exist. Exit 2 covers a missing source and --details with --config.
  ZepRun r = RunZep(dir, {"report", "--config", dir.File("broken.zep"), "--pdf", dir.File("x.pdf")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("broken.zep"), std::string::npos) << r.err;
  r = RunZep(dir, {"report", "--pdf", dir.File("x.pdf")});
  EXPECT_EQ(r.exitCode, 2);
  r = RunZep(dir, {"report", "--config", dir.File("broken.zep"), "--details", "--pdf", dir.File("x.pdf")});
  EXPECT_EQ(r.exitCode, 2);
  zep::CLibraryDoc library;
  zep::SaveConfigFile(library, dir.File("ok.zel"));
  r = RunZep(dir, {"report", "--config", dir.File("ok.zel"), "--pdf", dir.File("missing-folder/x.pdf")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Unable to write file"), std::string::npos) << r.err;
  // None of these runs may leave x.pdf behind.
  EXPECT_EQ(::access(dir.File("x.pdf").c_str(), F_OK), -1);
}

}  // namespace

namespace {

std::string CommandOutput(const std::string& command) {
  // Returns only the command's standard output, or an empty text when popen fails. Callers add
  // 2>&1 when they also need the error output.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string text;
  if (!pipe) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
  return text;
}

// The sections of the demo meter's datasets, in order: name and the axis title its plot shows.
struct DemoSection {
  const char* name;
  const char* axis;
};
// Fifteen sections: datasets 2, 4 and 6 appear once per sub-dataset, as "index/sub". Each axis
// text must lie between its own section's heading and the next one's.
constexpr DemoSection kDemoSections[] = {
    {"Dataset 1/1: SPEC Roof site A", "Frequency [GHz]"},
    {"Dataset 2/1: SPEC Sweep three positions", "Frequency ["},
    {"Dataset 2/2: SPEC Sweep three positions", "Frequency ["},
    {"Dataset 2/3: SPEC Sweep three positions", "Frequency ["},
    {"Dataset 3/1: TAB Safety evaluation GSM", "V/m"},
    {"Dataset 4/1: TAB", "FM Radio"},
    {"Dataset 4/2: TAB", "FM Radio"},
    {"Dataset 5/1: LIST Night watch", "Time [s] from 07:45:10"},
    {"Dataset 6/1: VAL Büro 3.14", "Time [s] from"},
    {"Dataset 6/2: VAL Büro 3.14", "Time [s] from"},
    {"Dataset 7/1: UTAB Partial code table", "Time [s] from 12:00:00"},
    {"Dataset 8/1: UTAB Full table extrapolated", "Time [s] from"},
    {"Dataset 9/1: VAL Repeat 1", "Time [s] from"},
    {"Dataset 10/1: VAL Repeat 2", "Time [s] from"},
    {"Dataset 11/1: VAL Repeat 3", "Time [s] from"},
};

// The first line of a page's body, under the title line.
std::string FirstBodyLine(const std::string& page) {
  // Skips the page's first line, then returns the first line after it that has more than spaces,
  // without its leading spaces. Returns an empty text when there is none.
  std::size_t at = page.find('\n');
  while (at != std::string::npos) {
    const std::size_t next = page.find('\n', at + 1);
    std::string line = page.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) return line.substr(first);
    at = next;
  }
  return {};
}

TEST(ReportCli, MeasurementReportOfTheDemoMeter) {
  SimTempDir dir;
  SimProcess sim({"--profile", "demo"});
  // A remark longer than a line: every word of it is printed, none past the page's edge.
  std::string remarks = "Dry weather.";
  // 120 numbered words after "Dry weather." make the remark far longer than one line. Every one of
  // them is later expected in order.
  for (int i = 0; i < 120; ++i) remarks += " note" + std::to_string(i);
  std::ofstream(dir.File("cover.json"))
      << R"({"company":"Acme Surveys","project":"Tower 7","site":"Roof north","address":"Main Street 1\n12345 Town",)"
      << R"("operator":"J. Smith","remarks":")" << remarks << R"("})";
  const ZepRun r = RunZep(dir, {"report", "--readout", "--measurement", "--cover", dir.File("cover.json"), "--port",
                                sim.portPath(), "--pdf", dir.File("m.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto pages = PdfPages(dir.File("m.pdf"));
  // 31 pages when every sub-dataset started a page and every table took one of its own.
  ASSERT_GE(pages.size(), 12u);
  EXPECT_LE(pages.size(), 28u);
  const std::string total = std::to_string(pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // This report writes "Page n of N" without a colon, unlike the "Page: n of N" of the other
    // reports.
    EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1) + " of " + total), std::string::npos) << i + 1;
    // Project and site in every page's header.
    EXPECT_EQ(FirstBodyLine(pages[i]), "Tower 7, Roof north") << "page " << i + 1;
  }
  ExpectInOrder(pages[0], {"ZEP-Tools Measurement Report", "Company:", "Acme Surveys", "Project:", "Tower 7", "Site:",
                           "Roof north", "Address:", "Main Street 1", "12345 Town", "Operator:", "J. Smith",
                           "Date of measurements:", "05/12/2025 - 05/14/2025", "Remarks:", "Dry weather."});
  std::string all;
  for (const std::string& page : pages) all += page;
  std::vector<std::string> words = {"Dry weather."};
  for (int i = 0; i < 120; ++i) words.push_back("note" + std::to_string(i));
  ExpectInOrder(all, words);
  ExpectInOrder(all, {"1. General Information", "2. Datasets"});
  // The sections in order, each with its plot's axis; a section continues by name.
  std::size_t at = 0;
  for (std::size_t k = 0; k < std::size(kDemoSections); ++k) {
    const DemoSection& s = kDemoSections[k];
    // Each name is searched with its newline, starting one character after the previous match.
    // That keeps "Dataset 1/1" out of "Dataset 10/1" and matches repeated names in turn.
    const std::size_t start = all.find(std::string(s.name) + "\n", at);
    ASSERT_NE(start, std::string::npos) << s.name;
    const std::size_t end =
        k + 1 < std::size(kDemoSections) ? all.find(std::string(kDemoSections[k + 1].name) + "\n", start) : all.size();
    EXPECT_NE(all.substr(start, end - start).find(s.axis), std::string::npos) << s.name;
    at = start + 1;
  }
  // Plots are vectors: no image at all without a logo.
  const std::string images = CommandOutput("pdfimages -list '" + dir.File("m.pdf") + "' 2>&1");
  ASSERT_NE(images.find("-----"), std::string::npos) << images;
  // pdfimages -list prints a header that ends in a dashed rule. Nothing after that line means the
  // PDF holds no raster image.
  EXPECT_EQ(images.substr(images.find('\n', images.find("-----")) + 1), "") << images;
}

TEST(ReportCli, MeasurementReportOptionsAndABadCoverFile) {
  SimTempDir dir;
  // With 3000 points per spectrum, --values all must yield more than two pages beyond --values
  // none. --paper letter must give pdfinfo's 612 x 792 pts.
  SimProcess sim({"--dataset-count", "2", "--spectrum-points", "3000"});
  ZepRun r = RunZep(dir, {"report", "--readout", "--measurement", "--values", "all", "--paper", "letter", "--port",
                          sim.portPath(), "--pdf", dir.File("all.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(CommandOutput("pdfinfo '" + dir.File("all.pdf") + "'").find("612 x 792 pts (letter)"), std::string::npos);
  r = RunZep(dir, {"report", "--readout", "--measurement", "--values", "none", "--port", sim.portPath(), "--pdf",
                   dir.File("none.pdf")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_GT(PdfPages(dir.File("all.pdf")).size(), PdfPages(dir.File("none.pdf")).size() + 2);
  // A cover whose company is a number is refused with exit 1 and its file name. This happens
  // before any connection, since "Connecting" never appears, and no PDF is written.
  std::ofstream(dir.File("bad.json")) << R"({"company": 7})";
  r = RunZep(dir, {"report", "--readout", "--measurement", "--cover", dir.File("bad.json"), "--port", sim.portPath(),
                   "--pdf", dir.File("bad.pdf")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("bad.json"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Connecting"), std::string::npos) << "the device was read for nothing";
  EXPECT_EQ(::access(dir.File("bad.pdf").c_str(), F_OK), -1);
  r = RunZep(dir, {"report", "--readout", "--measurement", "--details", "--port", sim.portPath(), "--pdf",
                   dir.File("x.pdf")});
  // --details together with --measurement is a usage error and gives exit 2.
  EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
