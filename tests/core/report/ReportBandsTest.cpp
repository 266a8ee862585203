// Band tables that save paper: a heading puts its unit on a second line rather than widening its
// column (more bands across the page), a table thinned to one page fills the rest of this page
// when a few lines of it are left instead of taking a page of its own, and one that would run on
// over the page break is halved when that makes it fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "report/EasyReport.h"

namespace zep {
namespace {

// StubMetrics: text lines 50 high, captions 40, every character 10 wide; the body runs from 364
// to 2336 on this page: 36 lines of a table under its caption and heading.
constexpr int kWidth = 2000, kHeight = 2500;

struct Bands : ::testing::Test {
  test::StubMetrics metrics;
  CEasyReport report;
  void SetUp() override { report.Start(metrics, kWidth, kHeight); }
  int Count(const std::string& text, int page) const {
    int n = 0;
    for (const CElement& e : report.PageElements(page)) n += e.kind == ElementKind::TextBox && e.text == text ? 1 : 0;
    return n;
  }
  void Lines(int n) {
    report.DefineText(rfont::kText);
    for (int i = 0; i < n; ++i) report.WriteCell(0, "line " + std::to_string(i));
  }
  static std::vector<std::string> Cells(int rows, int perRow) {
    std::vector<std::string> cells;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < perRow; ++c) cells.push_back(std::to_string(r) + "." + std::to_string(c));
    return cells;
  }
};

TEST_F(Bands, AHeadingWiderThanItsColumnPutsItsUnitOnASecondLine) {
  // "Time [s]" (6 wide) and "Value [dBµV/m]" (8 wide): split, 6 + 10 characters a band, ten bands
  // across 1872; widened to their one-line headings (10 + 16) only seven would fit.
  report.BandTable("Values", {{"Time [s]", 6, 2}, {"Value [dBµV/m]", 8, 2}}, Cells(100, 2), false);
  report.End();
  ASSERT_EQ(report.PageCount(), 1);
  EXPECT_EQ(Count("Value\n[dBµV/m]", 0), 10);
  EXPECT_EQ(Count("Time\n[s]", 0), 10);
  EXPECT_EQ(Count("Value [dBµV/m]", 0), 0);
  // A heading that fits keeps its line.
  report.Start(metrics, kWidth, kHeight);
  report.BandTable("Values", {{"F [Hz]", 10, 2}}, Cells(3, 1), false);
  report.End();
  EXPECT_GE(Count("F [Hz]", 0), 1);
  EXPECT_EQ(Count("F\n[Hz]", 0), 0);
}

TEST_F(Bands, AThinnedTableFillsTheRestOfThePageWhenEightLinesAreLeft) {
  Lines(28);  // 8 lines left under caption and heading: less than a third of the page, still a table
  report.BandTable("Values", {{"F", 80, 0}}, Cells(100, 1), true);
  report.End();
  ASSERT_EQ(report.PageCount(), 1);
  EXPECT_EQ(Count("Values", 0), 1);
  // Two bands of 8 lines: every 7th of 100 rows.
  EXPECT_EQ(Count("15 of 100 values shown (every 7.)", 0), 1);
}

TEST_F(Bands, AThinnedTableWithFewerLinesLeftStartsTheNextPage) {
  Lines(29);
  report.BandTable("Values", {{"F", 80, 0}}, Cells(100, 1), true);
  report.End();
  ASSERT_EQ(report.PageCount(), 2);
  EXPECT_EQ(Count("Values", 1), 1);
}

// One that fits a page but not the rest of this one: halved when every second row fits here,
// else it runs on unthinned over the page break.
TEST_F(Bands, ATableHalvedFitsTheRestOfThePageInsteadOfRunningOn) {
  struct Case {
    int rows;
    int pages;
    const char* note;  // none: every row shown
  };
  const Case cases[] = {{30, 1, "15 of 30 values shown (every 2.)"}, {40, 2, nullptr}};
  for (const Case& k : cases) {
    report.Start(metrics, kWidth, kHeight);
    Lines(28);  // 16 rows left here: two bands of 8 under the note
    report.BandTable("Values", {{"F", 80, 0}}, Cells(k.rows, 1), true);
    report.End();
    EXPECT_EQ(report.PageCount(), k.pages) << k.rows;
    if (k.note) {
      EXPECT_EQ(Count(k.note, 0), 1) << k.rows;
      EXPECT_EQ(Count("28.0", 0), 1);
      EXPECT_EQ(Count("29.0", 0), 0);
    } else {
      EXPECT_EQ(Count(std::to_string(k.rows - 1) + ".0", 1), 1) << k.rows;
    }
  }
}

}  // namespace
}  // namespace zep
