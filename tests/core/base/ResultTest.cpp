/*
 * Tests that Result<T> holds either a value or an error made by Fail, whose message and optional
 * cause Full joins with a newline, and that it can carry move-only values or, as Status, no value
 * at all.
 */
#include "base/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zep {
namespace {

Result<int> Half(int n) {
  // Half(3) fails with the cause "n=3", while Half(8) returns 4.
  if (n % 2 != 0) return Fail("The number is odd.", "n=" + std::to_string(n));
  return n / 2;
}

TEST(ResultTest, CarriesValueOrErrorWithMessageAndCause) {
  Result<int> good = Half(8);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 4);
  EXPECT_EQ(good.message(), "");

  Result<int> bad = Half(3);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, "The number is odd.");
  EXPECT_EQ(bad.error().cause, "n=3");
  EXPECT_EQ(bad.error().Full(), "The number is odd.\nn=3");
  EXPECT_EQ(bad.value_or(-1), -1);
}

TEST(ResultTest, MovesOnlyValuesAndVoid) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(7);
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 7);

  Status done = Ok();
  EXPECT_TRUE(done.ok());
  Status failed = Fail("No.");
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.message(), "No.");
  EXPECT_EQ(failed.error().Full(), "No.");
}

}  // namespace
}  // namespace zep
