// The measurement report's additions to the layout engine: pictures, band tables, sections with
// continuation headers, the page number text, and their recording for the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ReportTestSupport.h"
#include "report/EasyReport.h"
#include "report/ReportScript.h"

namespace zep {
namespace {

using test::StubMetrics;

// StubMetrics: text lines 50 high, captions 40, every character 10 wide.
constexpr int kWidth = 2000, kHeight = 1500;
constexpr int kBodyTop = CEasyReport::kMarginTop + CEasyReport::kHeaderHeight;                // 364
constexpr int kBodyBottom = kHeight - CEasyReport::kFooterHeight - CEasyReport::kMarginBottom;  // 1336
constexpr int kLine = 50;

struct Where {
  int page;
  ReportRect rect;
};

struct Elements : ::testing::Test {
  StubMetrics metrics;
  CEasyReport report;
  void SetUp() override { report.Start(metrics, kWidth, kHeight); }
  // Page and box of every text box, by text (the last one wins).
  std::map<std::string, Where> Texts() const {
    std::map<std::string, Where> out;
    for (int p = 0; p < report.PageCount(); ++p)
      for (const CElement& e : report.PageElements(p))
        if (e.kind == ElementKind::TextBox && !e.text.empty()) out[e.text] = {p, e.rect};
    return out;
  }
  std::vector<Where> Of(ElementKind kind) const {
    std::vector<Where> out;
    for (int p = 0; p < report.PageCount(); ++p)
      for (const CElement& e : report.PageElements(p))
        if (e.kind == kind) out.push_back({p, e.rect});
    return out;
  }
  void Lines(int n) {
    report.DefineText(rfont::kText);
    for (int i = 0; i < n; ++i) report.WriteCell(0, "line " + std::to_string(i));
  }
};

Drawing Box(float w, float h) {
  Drawing d;
  d.width = w;
  d.height = h;
  d.Line(0, 0, w, h, 0x112233);
  return d;
}

TEST_F(Elements, PictureTakesItsPlaceMovesOnWhenItDoesNotFitAndShrinksToAPage) {
  Lines(2);
  report.Picture(Box(1000, 400));
  Lines(12);  // 364 + 2*50 + 400 + 12*50 = 1464: the lines run onto the second page
  report.Picture(Box(1000, 600));
  report.Picture(Box(900, 3000));  // taller than a page's body
  report.End();
  const auto pictures = Of(ElementKind::Picture);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].page, 0);
  EXPECT_EQ(pictures[0].rect.top, kBodyTop + 2 * kLine);
  EXPECT_EQ(pictures[0].rect.left, CEasyReport::kMarginLeft);
  EXPECT_EQ(pictures[0].rect.Width(), 1000);
  EXPECT_EQ(pictures[0].rect.Height(), 400);
  // The lines after it start right under it.
  EXPECT_EQ(Texts().at("line 0").rect.top, pictures[0].rect.bottom);
  // Three lines ran onto page 2 (364 to 514); 600 fits under them.
  EXPECT_EQ(pictures[1].page, 1);
  EXPECT_EQ(pictures[1].rect.top, kBodyTop + 3 * kLine);
  EXPECT_EQ(pictures[1].rect.Height(), 600);
  // The tall one starts a page of its own and is scaled to the body's height, proportions kept.
  EXPECT_EQ(pictures[2].page, 2);
  EXPECT_EQ(pictures[2].rect.top, kBodyTop);
  EXPECT_EQ(pictures[2].rect.bottom, kBodyBottom);
  EXPECT_NEAR(pictures[2].rect.Width(), 900.0 * (kBodyBottom - kBodyTop) / 3000, 1.0);
  // Each picture element draws its own drawing.
  ASSERT_EQ(report.Drawings().size(), 3u);
  std::vector<std::size_t> indexes;
  for (const CElement& e : report.Elements())
    if (e.kind == ElementKind::Picture) indexes.push_back(e.index);
  EXPECT_EQ(indexes, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(report.Drawings()[2].height, 3000);
}

TEST_F(Elements, PictureThatFitsNoMoreOnThisPageGoesToTheNext) {
  Lines(15);  // ends at 364 + 750 = 1114; 300 more would pass 1336
  report.Picture(Box(500, 300));
  report.End();
  const auto pictures = Of(ElementKind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].page, 1);
  EXPECT_EQ(pictures[0].rect.top, kBodyTop);
  EXPECT_EQ(pictures[0].rect.Height(), 300);
}

// Rows "r<i>": the first band is filled down the page, then the second, then the next page; the
// last page spreads its rows evenly over the bands.
TEST_F(Elements, BandTableFillsColumnByColumnAndRepeatsItsHeadings) {
  std::vector<std::string> cells;
  for (int i = 0; i < 50; ++i) {
    cells.push_back("r" + std::to_string(i));
    cells.push_back("v" + std::to_string(i));
  }
  // Bands of 80 characters (800) with a gap of 20: two bands in 1872.
  report.BandTable("Values", {{"F", 40, 0}, {"V", 40, 2}}, cells, false);
  report.End();
  const auto t = Texts();
  ASSERT_EQ(report.PageCount(), 2);
  const int firstRowTop = kBodyTop + 40 + 40;  // caption, headings
  EXPECT_EQ(t.at("Values").rect.top, kBodyTop);
  EXPECT_EQ(t.at("r0").rect.top, firstRowTop);
  // (1336 - 364 - 80) / 50 = 17 lines a band on the first page.
  EXPECT_EQ(t.at("r16").page, 0);
  EXPECT_EQ(t.at("r16").rect.top, firstRowTop + 16 * kLine);
  EXPECT_EQ(t.at("r17").page, 0);
  EXPECT_EQ(t.at("r17").rect.top, firstRowTop);
  EXPECT_GT(t.at("r17").rect.left, t.at("r16").rect.right);
  EXPECT_EQ(t.at("v17").rect.top, t.at("r17").rect.top);
  EXPECT_EQ(t.at("r33").page, 0);
  // 16 rows are left for page 2: 8 in each band.
  EXPECT_EQ(t.at("r34").page, 1);
  EXPECT_EQ(t.at("r34").rect.left, t.at("r0").rect.left);
  EXPECT_EQ(t.at("r42").page, 1);
  EXPECT_EQ(t.at("r42").rect.top, t.at("r34").rect.top);
  EXPECT_EQ(t.at("r42").rect.left, t.at("r17").rect.left);
  EXPECT_EQ(t.at("r49").rect.top, t.at("r41").rect.top);
  // Each band of each page has its headings; the caption is written once.
  int headings = 0, captions = 0;
  for (const CElement& e : report.Elements()) {
    headings += e.text == "F" ? 1 : 0;
    captions += e.text == "Values" ? 1 : 0;
  }
  EXPECT_EQ(headings, 4);
  EXPECT_EQ(captions, 1);
}

TEST_F(Elements, BandTableOnOnePageLeavesRowsOutEvenlyAndSaysSo) {
  Lines(10);
  std::vector<std::string> cells;
  for (int i = 0; i < 100; ++i) cells.push_back("r" + std::to_string(i));
  report.BandTable("Values", {{"F", 80, 0}}, cells, true);
  report.End();
  // It does not fit under the ten lines: it starts the next page, which holds (972 - 40 - 40) / 50 - 1
  // = 16 lines in each of two bands: every 4th row, 25 rows.
  ASSERT_EQ(report.PageCount(), 2);
  const auto t = Texts();
  EXPECT_EQ(t.at("Values").page, 1);
  EXPECT_EQ(t.at("Values").rect.top, kBodyTop);
  EXPECT_EQ(t.count("25 of 100 values shown (every 4.)"), 1u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(t.count("r" + std::to_string(i)), i % 4 == 0 ? 1u : 0u) << i;
  EXPECT_EQ(t.at("r96").page, 1);
}

// A section shares the page when its first part fits; when it does not, the part written so far
// moves to the next page with what does not fit, without a "(continued)" line above it.
TEST_F(Elements, SectionSharesAPageWhenItsFirstPartFitsAndMovesWholeWhenNot) {
  Lines(1);
  report.Section("Dataset 1");
  report.Picture(Box(1000, 300));
  report.Section("Dataset 2");
  report.Picture(Box(1000, 500));  // 60 below the name: no longer fits on the first page
  Lines(40);
  report.Section({});
  report.PageBreak();
  Lines(1);
  report.End();
  auto firstText = [&](int page) {
    for (const CElement& e : report.PageElements(page))
      if (e.kind == ElementKind::TextBox) return e;
    return CElement{};
  };
  const auto t = Texts();
  EXPECT_EQ(t.at("Dataset 1").page, 0);
  EXPECT_EQ(firstText(1).text, "Dataset 2");
  EXPECT_EQ(firstText(1).rect.top, kBodyTop);
  const auto pictures = Of(ElementKind::Picture);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].page, 0);
  EXPECT_EQ(pictures[1].page, 1);
  EXPECT_EQ(pictures[1].rect.top, kBodyTop + 40 + 20);  // under the name, as written
  ASSERT_GE(report.PageCount(), 4);
  for (int p = 2; p < report.PageCount() - 1; ++p) {
    EXPECT_EQ(firstText(p).text, "Dataset 2 (continued)") << p;
    EXPECT_EQ(firstText(p).rect.top, kBodyTop);
    EXPECT_EQ(firstText(p).font, rfont::kCaption);
  }
  EXPECT_EQ(firstText(report.PageCount() - 1).text, "line 0");  // after the section ended, no name
}

// Fields wrap within their column: every word of a long remark is there, in order, inside the
// page, over as many lines and pages as it takes; the labels are as wide as the longest.
TEST_F(Elements, FieldsWrapLongValuesOverLinesAndPages) {
  std::string remark;
  for (int i = 0; i < 400; ++i) remark += (i > 0 ? " word" : "word") + std::to_string(i);
  report.Fields({{"Company", "Acme"}, {"Selection of Demod. Algorithm", "FAST"}, {"Remarks", remark}}, 1);
  report.End();
  std::string joined;
  int lastPage = 0;
  int labelRight = 0;
  for (int p = 0; p < report.PageCount(); ++p)
    for (const CElement& e : report.PageElements(p)) {
      if (e.kind != ElementKind::TextBox || e.rect.top >= kBodyBottom) continue;
      EXPECT_LE(e.rect.right, kWidth - CEasyReport::kMarginRight) << e.text;
      EXPECT_LE(static_cast<int>(e.text.size()) * 10, e.rect.Width()) << e.text;
      if (e.text == "Selection of Demod. Algorithm:") labelRight = e.rect.right;
      if (e.text.rfind("word", 0) == 0) {
        joined += (joined.empty() ? "" : " ") + e.text;
        lastPage = p;
      }
    }
  EXPECT_EQ(joined, remark);
  EXPECT_GE(lastPage, 1);
  EXPECT_GE(labelRight, CEasyReport::kMarginLeft + 300);  // 30 characters of 10
  EXPECT_EQ(Texts().at("Acme").rect.left, labelRight);
}

// Project and site stand in the header of every page, written before or after the first page began.
TEST_F(Elements, HeaderNoteIsOnEveryPage) {
  report.HeaderNote("Tower, Hill 3");
  Lines(60);
  report.End();
  ASSERT_GE(report.PageCount(), 3);
  for (int p = 0; p < report.PageCount(); ++p) {
    int notes = 0;
    for (const CElement& e : report.PageElements(p))
      if (e.text == "Tower, Hill 3") {
        ++notes;
        EXPECT_LT(e.rect.bottom, kBodyTop);
      }
    EXPECT_EQ(notes, 1) << p;
  }
}

TEST_F(Elements, PageNumberTextCanBeChangedForOneReport) {
  EXPECT_EQ(report.PageNumberText(0), "Page: 1 of 0");
  report.PageNumberFormat("report.PageOf");
  report.PageBreak();
  report.End();
  EXPECT_EQ(report.PageNumberText(1), "Page 2 of 2");
  report.Start(metrics, kWidth, kHeight);
  report.End();
  EXPECT_EQ(report.PageNumberText(0), "Page: 1 of 1");
}

// The renderer lays out what the command line recorded: the same pages as writing directly.
TEST_F(Elements, RecordedAdditionsLayOutAsWrittenDirectly) {
  auto body = [](ReportWriter& out) {
    out.PageNumberFormat("report.PageOf");
    out.ImageFile("/tmp/logo.png", 300, 100);
    out.Section("Sec \"1\"");
    Drawing d = Box(1200, 500);
    d.Text(0, 0, 100, 20, "Frequency [MHz]", rfont::kSmall, 1, 2).upwards = true;
    d.Rect(1, 2, 3, 4, 0xABCDEF, true);
    d.shapes.back().style = LineStyle::Dash;
    out.Picture(d);
    std::vector<std::string> cells;
    for (int i = 0; i < 120; ++i) cells.push_back(std::to_string(i));
    out.BandTable("Values", {{"A", 20, 2}, {"B", 20, 0}}, cells, true);
    out.HeaderNote("Project, Site");
    out.Fields({{"Remarks", "a long text that wraps onto the next line of the page"}, {"Site", "Hill"}}, 2);
    out.Section({});
  };
  body(report);
  report.End();
  ReportScript script;
  body(script);
  ReportScript read;
  ASSERT_TRUE(read.FromJson(script.ToJson()));
  CEasyReport replayed;
  replayed.Start(metrics, kWidth, kHeight);
  read.Replay(replayed);
  replayed.End();
  ASSERT_EQ(replayed.PageCount(), report.PageCount());
  ASSERT_EQ(replayed.Elements().size(), report.Elements().size());
  for (std::size_t i = 0; i < report.Elements().size(); ++i) {
    const CElement &a = report.Elements()[i], &b = replayed.Elements()[i];
    EXPECT_EQ(a.kind, b.kind) << i;
    EXPECT_EQ(a.text, b.text) << i;
    EXPECT_EQ(a.rect.top, b.rect.top) << i;
    EXPECT_EQ(a.rect.left, b.rect.left) << i;
  }
  ASSERT_EQ(replayed.Drawings().size(), 1u);
  const Drawing& d = replayed.Drawings()[0];
  ASSERT_EQ(d.shapes.size(), 3u);
  EXPECT_EQ(d.shapes[1].text, "Frequency [MHz]");
  EXPECT_TRUE(d.shapes[1].upwards);
  EXPECT_EQ(d.shapes[1].vAlign, 2);
  EXPECT_EQ(d.shapes[2].kind, ShapeKind::FillRect);
  EXPECT_EQ(d.shapes[2].color, 0xABCDEFu);
  EXPECT_EQ(d.shapes[2].style, LineStyle::Dash);
  EXPECT_EQ(d.shapes[2].points, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(replayed.PageNumberText(0), "Page 1 of " + std::to_string(report.PageCount()));
  // A shape of an unknown kind is no script.
  std::string json = script.ToJson();
  const std::size_t at = json.find("[[0,");
  ASSERT_NE(at, std::string::npos);
  json.replace(at, 4, "[[9,");
  EXPECT_FALSE(read.FromJson(json));
  // Numbers that do not fit their field refuse the script rather than being converted.
  for (const char* bad : {R"({"title":"","calls":[["C",5e27,"x"]]})", R"({"title":"","calls":[["C",1.5,"x"]]})",
                          R"({"title":"","calls":[["C",4294967296,"x"]]})",
                          R"({"title":"","calls":[["D",1e300,10,[]]]})",
                          R"({"title":"","calls":[["D",10,10,[[1,-1,0.5,0,0,0,0,0,"",[]]]]]})",
                          R"({"title":"","calls":[["D",10,10,[[1,0,0.5,0,0,0,0,0,"",[1e39]]]]]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(read.FromJson(bad));
  }
  EXPECT_TRUE(read.FromJson(R"({"title":"","calls":[["C",2,"x"]]})"));
}

}  // namespace
}  // namespace zep

namespace zep {
namespace {

// A table that fits on a page is not thinned: it runs on from where it starts, over the page break.
TEST_F(Elements, BandTableOnOnePageThatFitsAPageRunsOnUnthinned) {
  Lines(10);
  std::vector<std::string> cells;
  for (int i = 0; i < 30; ++i) cells.push_back("r" + std::to_string(i));
  report.BandTable("Values", {{"F", 80, 0}}, cells, true);
  report.End();
  const auto t = Texts();
  EXPECT_EQ(t.at("Values").page, 0);
  EXPECT_EQ(t.at("Values").rect.top, kBodyTop + 10 * kLine);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(t.count("r" + std::to_string(i)), 1u) << i;
  EXPECT_EQ(t.at("r0").page, 0);
  EXPECT_EQ(t.at("r29").page, 1);
  for (const auto& [text, where] : t) EXPECT_EQ(text.find("values shown"), std::string::npos) << text;
}

}  // namespace
}  // namespace zep
