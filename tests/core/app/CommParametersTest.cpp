/*
 * Checks how communication parameters are loaded from and saved to the "Communication Parameters"
 * settings section. Each field falls back to its default when absent or out of range, flags are
 * stored as text and integers as integers, and a save reads back unchanged.
 */
#include "link/CommParameters.h"

#include "support/SettingsEnv.h"
#include "app/Settings.h"

namespace zep {
namespace {

constexpr const char* kSection = "Communication Parameters";

class CommParametersStore : public test::SettingsEnv {};

TEST_F(CommParametersStore, NothingStoredGivesTheDefaults) {
  CommParameters p;
  // Fields preset to non-defaults show that loading overwrites each of them even when nothing is
  // stored.
  p.port = 9;
  p.timeout = 1;
  p.portName = "x";
  LoadCommParameters(p);
  EXPECT_TRUE(p.automaticSearch);
  EXPECT_EQ(p.port, 1);
  EXPECT_EQ(p.portName, "");
  EXPECT_FALSE(p.highBaudRate);
  EXPECT_TRUE(p.alwaysShowDialog);
  EXPECT_EQ(p.timeout, 5000);
  EXPECT_EQ(p.waitAfterWrite, 5);
  EXPECT_EQ(p.repeatCount, 1);
}

TEST_F(CommParametersStore, IntegersAreCorrected) {
  struct Case { const char* name; int stored; int read; };
  // Port keeps 1 to 256 and otherwise reads 1, and a timeout of zero or less reads 5000. A
  // negative repeat count reads 1, and a zero wait reads 5.
  const Case cases[] = {
      {"Port", 0, 1},         {"Port", 300, 1},        {"Port", 256, 256},     {"Port", 1, 1},
      {"Port", -5, 1},        {"Port", 257, 1},        {"Timeout", 0, 5000},   {"Timeout", -1, 5000},
      {"Timeout", 1, 1},      {"Timeout", 200, 200},   {"Repeat Count", -2, 1}, {"Repeat Count", 3, 3},
      {"Wait Time After Write Command", 0, 5},       {"Wait Time After Write Command", 12, 12},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteSettingInt(kSection, c.name, c.stored));
    CommParameters p;
    LoadCommParameters(p);
    // Picks the field that matches the setting written in this case.
    const int got = std::string(c.name) == "Port"      ? p.port
                    : std::string(c.name) == "Timeout" ? p.timeout
                    : std::string(c.name) == "Repeat Count" ? p.repeatCount
                                                            : p.waitAfterWrite;
    EXPECT_EQ(got, c.read) << c.name << " = " << c.stored;
  }
}

TEST_F(CommParametersStore, FlagsFallBackPerValue) {
  struct Case { const char* text; bool search, high, dialog; };
  // Only the exact lower-case texts "true" and "false" count. Any other text, including "TRUE" or
  // a trailing space, gives each flag its own default: search on, high baud rate off, dialog on.
  const Case cases[] = {
      {"true", true, true, true},     {"false", false, false, false}, {"TRUE", true, false, true},
      {"False", true, false, true},   {"", true, false, true},         {"true ", true, false, true},
  };
  for (const auto& c : cases) {
    for (const char* name : {"Automatic Search", "High Baud Rate", "Always Show Dialog"})
      ASSERT_TRUE(WriteSettingText(kSection, name, c.text));
    CommParameters p;
    LoadCommParameters(p);
    EXPECT_EQ(p.automaticSearch, c.search) << '"' << c.text << '"';
    EXPECT_EQ(p.highBaudRate, c.high) << '"' << c.text << '"';
    EXPECT_EQ(p.alwaysShowDialog, c.dialog) << '"' << c.text << '"';
  }
}

TEST_F(CommParametersStore, SaveWritesTheStoredFormsAndLoadReadsThemBack) {
  CommParameters p;
  p.automaticSearch = false;
  p.port = 17;
  p.portName = "/dev/ttyACM0";
  p.highBaudRate = true;
  p.alwaysShowDialog = false;
  p.timeout = 1200;
  p.waitAfterWrite = 30;
  p.repeatCount = 4;
  SaveCommParameters(p);
  // Flags as text values, integers as integers.
  EXPECT_EQ(GetSettingText(kSection, "Automatic Search"), "false");
  EXPECT_EQ(GetSettingText(kSection, "High Baud Rate"), "true");
  EXPECT_EQ(GetSettingInt(kSection, "Port", 0), 17);
  EXPECT_EQ(GetSettingText(kSection, "Port Name"), "/dev/ttyACM0");
  // A fresh struct proves the values come from the store rather than from p.
  CommParameters q;
  LoadCommParameters(q);
  EXPECT_FALSE(q.automaticSearch);
  EXPECT_EQ(q.port, 17);
  EXPECT_EQ(q.portName, "/dev/ttyACM0");
  EXPECT_TRUE(q.highBaudRate);
  EXPECT_FALSE(q.alwaysShowDialog);
  EXPECT_EQ(q.timeout, 1200);
  EXPECT_EQ(q.waitAfterWrite, 30);
  EXPECT_EQ(q.repeatCount, 4);
}

}  // namespace
}  // namespace zep
