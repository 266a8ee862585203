#include "app/MessageRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zep {
namespace {

TEST(MessageRules, Plan) {
  struct Case { unsigned in; bool show; int result; unsigned out; };
  const Case cases[] = {
      {0x02, false, 2, 0x02}, {0x05, false, 2, 0x05},  // button sets nobody uses, without icon: unseen
      {0x12, true, 0, 0x12},  {0x35, true, 0, 0x35},   // with an icon they are shown
      {0x00, true, 0, 0x30},  {0x04, true, 0, 0x34},  {0x03, true, 0, 0x33},
      {0x10, true, 0, 0x10},  {0x41, true, 0, 0x41},  {0x24, true, 0, 0x24},
  };
  for (const auto& c : cases) {
    MessagePlan p = PlanProgramMessage(c.in);
    EXPECT_EQ(p.show, c.show) << c.in;
    if (!c.show) EXPECT_EQ(p.result, c.result) << c.in;
    else EXPECT_EQ(p.typeWord, c.out) << c.in;
  }
}

TEST(MessageRules, TemplatesAndEscape) {
  EXPECT_EQ(MessageDialogTemplate(0x10), 152);
  EXPECT_EQ(MessageDialogTemplate(0x31), 153);
  EXPECT_EQ(MessageDialogTemplate(0x23), 155);
  EXPECT_EQ(MessageDialogTemplate(0x24), 154);
  EXPECT_EQ(MessageEscapeResult(0x30), 1);
  EXPECT_EQ(MessageEscapeResult(0x24), 0);
  EXPECT_EQ(MessageEscapeResult(0x31), 2);
  EXPECT_EQ(MessageEscapeResult(0x33), 2);
}

TEST(MessageRules, GrowthFitsTheText) {
  // 7 px per character, 13 px per line; an empty line measures 0 high.
  auto measure = [](std::string_view line) {
    return TextExtent{static_cast<int>(line.size()) * 7, line.empty() ? 0 : 13};
  };
  // Three lines, the middle one empty: the heights are 13 + 13 ("-") + 13.
  TextExtent g = MessageGrowth("Line one\n\nLine three", measure, 200, 20);
  EXPECT_EQ(g.height, 39 - 20);
  EXPECT_EQ(g.width, 0);
  // Widest line 40 characters: 280 + 280*5/100 = 294.
  g = MessageGrowth(std::string(40, 'x') + "\nshort", measure, 100, 30);
  EXPECT_EQ(g.width, 194);
  EXPECT_EQ(g.height, 0);
  // One word: no growth.
  g = MessageGrowth("Done", measure, 100, 30);
  EXPECT_EQ(g.width, 0);
  EXPECT_EQ(g.height, 0);
}

}  // namespace
}  // namespace zep
