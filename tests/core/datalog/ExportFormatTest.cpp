/*
 * Tests loading and saving export format parameters in each test's own settings file, how
 * separator, decimal symbol and date pattern fall back to the system locale while the use-system
 * flags are set, and the two rules that keep separator and decimal symbol from being the same
 * text.
 */
#include "datalog/ExportFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/SettingsEnv.h"

namespace zep {
namespace {

// Every test gets a settings file of its own.
class ExportFormatStore : public test::SettingsEnv {
 protected:
  void SetUp() override {
    SettingsEnv::SetUp();
    // The C locale fixes the system values the tests expect: comma separator, point decimal and
    // MM/DD/YYYY.
    setenv("LC_ALL", "C", 1);
  }
};

TEST_F(ExportFormatStore, NothingStoredFollowsTheLocale) {
  ExportFormatParameters p = LoadExportFormat();
  EXPECT_FALSE(p.exportToExcel);
  EXPECT_FALSE(p.multipleFiles);
  EXPECT_TRUE(p.useSystemSeparator);
  EXPECT_TRUE(p.useSystemDecimalPoint);
  EXPECT_TRUE(p.useDefaultDateTime);
  EXPECT_EQ(p.Separator(), ",");
  EXPECT_EQ(p.DecimalSymbol(), ".");
  EXPECT_EQ(p.defaultDateFormat, "MM/DD/YYYY");
  EXPECT_EQ(p.DatePattern(), "%m/%d/%Y");
  EXPECT_EQ(p.TimePattern(), "%H:%M:%S");
}

TEST_F(ExportFormatStore, SavedValuesComeBack) {
  ExportFormatParameters p = LoadExportFormat();
  p.exportToExcel = true;
  p.multipleFiles = true;
  p.useSystemSeparator = false;
  p.columnSeparator = "\t";
  p.useSystemDecimalPoint = false;
  p.decimalPoint = ",";
  p.useDefaultDateTime = false;
  p.dateFormat = "YY-MM-DD";
  SaveExportFormat(p);
  ExportFormatParameters q = LoadExportFormat();
  EXPECT_TRUE(q.exportToExcel);
  EXPECT_TRUE(q.multipleFiles);
  EXPECT_EQ(q.Separator(), "\t");
  EXPECT_EQ(q.DecimalSymbol(), ",");
  EXPECT_FALSE(q.useDefaultDateTime);
  // The stored date name YY-MM-DD maps onto the strftime pattern %y-%m-%d.
  EXPECT_EQ(q.DatePattern(), "%y-%m-%d");

  // Back to the system settings: the stored values are emptied.
  q.useSystemSeparator = q.useSystemDecimalPoint = q.useDefaultDateTime = true;
  SaveExportFormat(q);
  ExportFormatParameters r = LoadExportFormat();
  EXPECT_TRUE(r.useSystemSeparator);
  EXPECT_TRUE(r.useSystemDecimalPoint);
  EXPECT_TRUE(r.useDefaultDateTime);
}

TEST(ExportFormatPatterns, UnknownDateNamesUseTheDefault) {
  ExportFormatParameters p;
  p.useDefaultDateTime = false;
  p.dateFormat = "DD/MM/YYYY";
  // DD/MM/YYYY is not a known name, so the default pattern %m/%d/%Y is used instead.
  EXPECT_EQ(p.DatePattern(), "%m/%d/%Y");
  p.dateFormat = "DD.MM.YY";
  EXPECT_EQ(p.DatePattern(), "%d.%m.%y");
}

}  // namespace
}  // namespace zep

namespace zep {
namespace {

TEST(ExportFormatRule, SeparatorAndDecimalSymbolStayApart) {
  // A locale with "," for both.
  ExportFormatParameters p;
  p.systemListSeparator = ",";
  p.systemDecimalPoint = ",";
  p.useSystemDecimalPoint = false;
  p.decimalPoint = ",";
  p.useSystemSeparator = true;  // "System setting" chosen for the separator
  // The system separator is a comma like the chosen decimal point, so the decimal point gives way
  // and becomes a point.
  KeepDecimalApartFromSeparator(p);
  EXPECT_EQ(p.DecimalSymbol(), ".");  // "Point"
  p.decimalPoint = ",";               // "Comma" chosen for the decimal point
  // Now the separator gives way: it turns into a semicolon and stops following the system setting.
  KeepSeparatorApartFromDecimal(p);
  EXPECT_EQ(p.Separator(), ";");      // "Semicolon"
  EXPECT_FALSE(p.useSystemSeparator);
  // Different texts are left alone.
  p.columnSeparator = "\t";
  KeepSeparatorApartFromDecimal(p);
  EXPECT_EQ(p.Separator(), "\t");
}

}  // namespace
}  // namespace zep
