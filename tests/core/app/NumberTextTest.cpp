/*
 * Checks that FormatG prints exponents with at least three digits, as in 9.352e+008 and 1e+100,
 * and that fixed and scientific forms round to the given places with a '.' point.
 */
#include "app/NumberText.h"

#include <gtest/gtest.h>

namespace zep {

TEST(NumberText, GeneralFormHasThreeDigitExponents) {
  struct Case { double value; const char* text; };
  const Case cases[] = {{100000, "100000"},   {9.352e8, "9.352e+008"}, {3e9, "3e+009"},
                        {20.21, "20.21"},     {1e-5, "1e-005"},        {0, "0"},
                        {-2.5e-12, "-2.5e-012"}, {1e100, "1e+100"}};
  for (const auto& c : cases) EXPECT_EQ(FormatG(c.value), c.text) << c.value;
}

TEST(NumberText, FixedAndScientificAreLocaleFree) {
  EXPECT_EQ(FormatFixed(-3.456, 2), "-3.46");
  EXPECT_EQ(FormatFixed(100500000.0, 0), "100500000");
  EXPECT_EQ(FormatScientific(0.0123, 10), "1.2300000000e-002");
}

}  // namespace zep
