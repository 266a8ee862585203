#include "report/EasyReport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ReportTestSupport.h"

namespace zep {
namespace {

using test::StubMetrics;

constexpr int kWidth = 2000, kHeight = 1500;
constexpr int kBodyTop = CEasyReport::kMarginTop + CEasyReport::kHeaderHeight;  // 364

struct Fixture : ::testing::Test {
  StubMetrics metrics;
  CEasyReport report;
  void SetUp() override {
    report.title = "Title";
    report.Start(metrics, kWidth, kHeight);
  }
  // Returns only body text. Footer text boxes carry bottomLine and are skipped, so index 0 is the
  // first heading or cell on the page.
  std::vector<const CElement*> Texts(int page) const {
    std::vector<const CElement*> out;
    for (const CElement& e : report.PageElements(page))
      if (e.kind == ElementKind::TextBox && !e.bottomLine) out.push_back(&e);
    return out;
  }
  // Counts across all pages, which shows whether headings are written once or repeated per page.
  int CountText(const std::string& text) const {
    return static_cast<int>(std::count_if(report.Elements().begin(), report.Elements().end(),
                                          [&](const CElement& e) { return e.text == text; }));
  }
};

TEST_F(Fixture, ReportWithoutRowsIsOnePageWithHeaderAndFooter) {
  // Even with nothing written, End yields one page: the logo box with the title, the print date
  // and the page number.
  report.End();
  ASSERT_EQ(report.PageCount(), 1);
  auto page = report.PageElements(0);
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0].kind, ElementKind::LogoBox);
  EXPECT_EQ(page[0].text, "Title");
  EXPECT_EQ(page[0].rect.top, CEasyReport::kMarginTop);
  EXPECT_EQ(page[0].rect.bottom, kBodyTop);
  EXPECT_EQ(page[1].kind, ElementKind::TextBox);
  EXPECT_EQ(page[1].text.rfind("Print Date: ", 0), 0u) << page[1].text;
  EXPECT_EQ(page[2].kind, ElementKind::PageNum);
  EXPECT_EQ(page[2].align, TextAlign::Right);
  for (const CElement* e : {&page[1], &page[2]}) {
    EXPECT_TRUE(e->bottomLine);
    EXPECT_EQ(e->font, rfont::kSmall);
    EXPECT_EQ(e->rect.left, 64);
    EXPECT_EQ(e->rect.right, kWidth - 64);
    EXPECT_EQ(e->rect.top, kHeight - 64 - 100);
    EXPECT_EQ(e->rect.bottom, kHeight - 64);
  }
  EXPECT_EQ(report.PageNumberText(0), "Page: 1 of 1");
  // A page past the last gives an empty list.
  EXPECT_TRUE(report.PageElements(1).empty());
}

TEST_F(Fixture, HeadingsMoveToTheNextPageWithTheFirstCellAndAreNotRepeated) {
  report.DefineText(rfont::kText);
  // Rows alone make no page yet, so PageCount stays 0. From 1264, headings and one row would end
  // at 1354, past the footer top at 1336, so both move to the next page.
  for (int i = 0; i < 18; ++i) report.NextRow();  // y = 1264: no room for headings (40) and a row (50)
  ASSERT_EQ(report.PageCount(), 0);
  report.DefineTable({{"Index", 6, 2}, {"Name", 10, 0}}, rfont::kCaption, rfont::kText);
  for (int row = 0; row < 60; ++row) {
    report.WriteCell(0, std::to_string(row + 1));
    report.WriteCell(1, "n");
    report.NextRow();
  }
  report.End();
  // The second page holds 18 rows under the 40-high headings, and later pages hold 19 each, since
  // 972 / 50 rounds down to 19. That puts 60 rows on four pages, with 4 rows on the last.
  ASSERT_GE(report.PageCount(), 4);
  EXPECT_TRUE(Texts(0).empty());
  auto second = Texts(1);
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second[0]->text, "Index");
  EXPECT_EQ(second[0]->rect.top, kBodyTop);
  EXPECT_EQ(second[0]->font, rfont::kCaption);
  EXPECT_EQ(second[0]->align, TextAlign::Right);
  EXPECT_EQ(second[1]->text, "Name");
  EXPECT_EQ(second[2]->text, "1");
  EXPECT_EQ(second[2]->rect.top, kBodyTop + 40);
  EXPECT_EQ(CountText("Index"), 1);
  EXPECT_EQ(CountText("Name"), 1);
  // Later pages start their rows right under the header.
  auto third = Texts(2);
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(third[0]->rect.top, kBodyTop);
  EXPECT_NE(third[0]->text, "Index");
  // Every page has its own header and page number; together the pages hold every element once.
  std::size_t total = 0;
  for (int p = 0; p < report.PageCount(); ++p) {
    auto page = report.PageElements(p);
    total += page.size();
    EXPECT_EQ(std::count_if(page.begin(), page.end(), [](const CElement& e) { return e.kind == ElementKind::LogoBox; }), 1);
    EXPECT_EQ(std::count_if(page.begin(), page.end(), [](const CElement& e) { return e.kind == ElementKind::PageNum; }), 1);
    // Nothing may reach into the bottom margin.
    for (const CElement& e : page) EXPECT_LE(e.rect.bottom, kHeight - 64) << "page " << p;
  }
  EXPECT_EQ(total, report.Elements().size());
  EXPECT_EQ(report.PageNumberText(report.PageCount() - 1),
            "Page: " + std::to_string(report.PageCount()) + " of " + std::to_string(report.PageCount()));
}

TEST_F(Fixture, HeadingHeightFollowsTheCaptionWithMostLines) {
  struct Case {
    std::vector<ReportColumn> columns;
    int height;
  };
  const Case cases[] = {
      {{{"A", 5, 0}, {"B", 5, 0}}, 40},
      {{{"A", 5, 0}, {"Two\nlines", 5, 0}}, 80},
      {{{"x\ny\nz", 5, 0}}, 120},
      {{{"", 5, 0}}, 40},
  };
  // Each case calls Start again, so earlier texts are gone. The heading is 40 high per caption
  // line, and an empty caption still takes one line.
  for (const Case& c : cases) {
    report.Start(metrics, kWidth, kHeight);
    report.DefineTable(c.columns, rfont::kCaption, rfont::kText);
    report.WriteCell(0, "v");
    report.End();
    auto texts = Texts(0);
    ASSERT_EQ(texts.size(), c.columns.size() + 1);
    EXPECT_EQ(texts[0]->rect.Height(), c.height);
    EXPECT_EQ(texts.back()->rect.top, kBodyTop + c.height);
    EXPECT_EQ(texts.back()->rect.Height(), 50);
  }
}

// Columns run from the left margin at 10 units a character. In these cases the third field picks
// the alignment: 0 left, 1 centre, 3 right. An index past the last column starts at that column's
// left and runs to the right margin, left aligned.
TEST_F(Fixture, CellRectanglesFollowTheColumnsAndTheLastReachesTheMargin) {
  report.DefineTable({{"A", 5, 0}, {"B", 7, 1}, {"C", 3, 3}}, rfont::kCaption, rfont::kText);
  // columnX: 64, 114, 184, 214
  struct Case {
    int column, left, right;
    TextAlign align;
  };
  const Case cases[] = {{0, 64, 114, TextAlign::Left},
                        {1, 114, 184, TextAlign::Center},
                        {2, 184, 214, TextAlign::Right},
                        {3, 184, kWidth - 64, TextAlign::Left},
                        {9, 184, kWidth - 64, TextAlign::Left}};
  // WriteCell does not advance the row, so every cell lands at kBodyTop + 40, under the one-line
  // headings, even where cells overlap.
  for (const Case& c : cases) report.WriteCell(c.column, "v" + std::to_string(c.column));
  report.End();
  auto texts = Texts(0);
  // The three headings come first, so texts[1] is column 1's heading and the cells start at index
  // 3.
  ASSERT_EQ(texts.size(), 3u + std::size(cases));
  EXPECT_EQ(texts[1]->rect.left, 114);
  EXPECT_EQ(texts[1]->rect.right, 184);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const CElement& e = *texts[3 + i];
    EXPECT_EQ(e.rect.left, cases[i].left) << cases[i].column;
    EXPECT_EQ(e.rect.right, cases[i].right) << cases[i].column;
    EXPECT_EQ(e.align, cases[i].align) << cases[i].column;
    EXPECT_EQ(e.rect.top, kBodyTop + 40);
  }
}

TEST(EasyReport, TextLinesBreakAtBlanksAndCutLongWords) {
  StubMetrics metrics;
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // The printable width holds 10 characters.
  const Case cases[] = {
      {"aaa bbb ccc ddd", {"aaa bbb", "ccc ddd"}},
      {"abcdefghijklmnopqrstuvwxyz", {"abcdefghi", "jklmnopqr", "stuvwxyz"}},
      {"exactly10c", {"exactly10c"}},
      {"short longerthanaline", {"short", "longertha", "naline"}},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC", {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4", "\xC3\xB6\xC3\xBC"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    CEasyReport report;
    // A width of 228 leaves 100 between the margins. A long word is cut after 9 characters. In the
    // UTF-8 case the cut keeps four two-byte letters on the first line rather than splitting one.
    // An empty text writes no line.
    report.Start(metrics, 128 + 100, kHeight);
    report.DefineText(rfont::kText);
    report.WriteCell(0, c.text);
    report.End();
    std::vector<std::string> lines;
    int y = kBodyTop;
    for (const CElement& e : report.PageElements(0)) {
      if (e.kind != ElementKind::TextBox || e.bottomLine) continue;
      lines.push_back(e.text);
      EXPECT_EQ(e.rect.top, y);
      EXPECT_EQ(e.rect.left, 64);
      EXPECT_EQ(e.rect.right, 164);
      y += 50;
    }
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(Fixture, TextLinesContinueOnANewPage) {
  report.DefineText(rfont::kText);
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "word ";
  // A printable width of 1872 holds 187 characters, so a line takes 37 words of 5 characters, 184
  // without the trailing blank.
  report.WriteCell(0, text);  // 37 words a line, 55 lines, 19 lines a page
  report.End();
  ASSERT_EQ(report.PageCount(), 3);
  EXPECT_EQ(Texts(0).size(), 19u);
  EXPECT_EQ(Texts(1).size(), 19u);
  EXPECT_EQ(Texts(2).size(), 17u);
  EXPECT_EQ(Texts(1)[0]->rect.top, kBodyTop);
  EXPECT_EQ(Texts(1)[0]->text.size(), 184u);
}

TEST_F(Fixture, HorizontalLineSpansThePrintableWidthAtTheCurrentRow) {
  report.NextRow();
  report.HorizontalLine();
  report.End();
  auto page = report.PageElements(0);
  // NextRow moves down one row of 50, so the line sits at 414.
  auto line = std::find_if(page.begin(), page.end(), [](const CElement& e) { return e.kind == ElementKind::Hline; });
  ASSERT_NE(line, page.end());
  EXPECT_EQ(line->rect.top, kBodyTop + 50);
  EXPECT_EQ(line->rect.left, 64);
  EXPECT_EQ(line->rect.right, kWidth - 64);
}

TEST(EasyReport, HeaderPlacesTheLogoPastTheRightEdgeAndTheTitleAtTheLeft) {
  const ReportRect header{64, 64, 1936, 364};
  const ReportRect logo = CEasyReport::LogoRect(header);
  // The logo is 240 high from the header top and ends 50 past the header's right edge. Its width
  // is 240 scaled by 463/155 in integer arithmetic. The title spans the header width and ends 120
  // above the header's bottom.
  EXPECT_EQ(logo.right, 1986);
  EXPECT_EQ(logo.left, 1986 - 240 * 463 / 155);
  EXPECT_EQ(logo.top, 64);
  EXPECT_EQ(logo.bottom, 304);
  const ReportRect title = CEasyReport::TitleRect(header);
  EXPECT_EQ(title.left, 64);
  EXPECT_EQ(title.right, 1936);
  EXPECT_EQ(title.bottom, 244);
}

}  // namespace
}  // namespace zep
