/*
 * Tests DeviceInfo. GetVersionNumbers parses the firmware version: it skips the first character,
 * tolerates blanks and needs three dot-separated numbers. IsFirmwareTooOld and HasFirmwareAtLeast
 * build on that parse. ParseDeviceInfo splits a seven-field reply at commas or carriage returns
 * and parses the calibration date. It also trims, escapes control bytes and caps the length of the
 * texts, and SetDeviceId does the same for the id.
 */
#include <gtest/gtest.h>

#include "link/DeviceInfo.h"

namespace zep {
namespace {

TEST(DeviceInfoTest, VersionNumbers) {
  struct Case {
    const char* version;
    bool ok;
    int major, minor, build;
    bool tooOld;
    bool atLeast15;
  } cases[] = {
      {"V2.0.0", true, 2, 0, 0, false, true},
      {"V1.4.9", true, 1, 4, 9, false, false},
      {"V1.3.12", true, 1, 3, 12, true, false},
      {"X1.4.0", true, 1, 4, 0, false, false},  // the first character is skipped, whatever it is
      {"V1.5.07", true, 1, 5, 7, false, true},
      {"V 1 .5.0", true, 1, 5, 0, false, true},
      {"V0.9.1", true, 0, 9, 1, true, false},
      {"V1.5", false, 0, 0, 0, true, false},  // no build number
      {"V1.x.0", false, 0, 0, 0, true, false},
      {"V.1.0", false, 0, 0, 0, true, false},
      {"", false, 0, 0, 0, true, false},
      {"V", false, 0, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    DeviceInfo info;
    info.firmwareVersion = c.version;
    // Preset to -1, and checked only where the parse succeeds.
    int major = -1, minor = -1, build = -1;
    EXPECT_EQ(info.GetVersionNumbers(major, minor, build), c.ok) << c.version;
    if (c.ok) {
      EXPECT_EQ(major, c.major) << c.version;
      EXPECT_EQ(minor, c.minor) << c.version;
      EXPECT_EQ(build, c.build) << c.version;
    }
    EXPECT_EQ(info.IsFirmwareTooOld(), c.tooOld) << c.version;
    EXPECT_EQ(info.HasFirmwareAtLeast(1, 5), c.atLeast15) << c.version;
  }
}

TEST(DeviceInfoTest, ParsesTheSevenFields) {
  DeviceInfo info;
  // Carriage returns separate fields as commas do.
  ASSERT_TRUE(info.ParseDeviceInfo("ZEP, ZEP-1 \rx2,A-1234,x4,07.03.07,V1.5.7"));
  EXPECT_EQ(info.info0, "ZEP");
  EXPECT_EQ(info.deviceType, "ZEP-1");
  EXPECT_EQ(info.info2, "x2");
  EXPECT_EQ(info.serialNumber, "A-1234");
  EXPECT_EQ(info.info4, "x4");
  EXPECT_TRUE(info.calibrationDate.IsValid());
  EXPECT_EQ(info.calibrationDateText, "03/07/2007");
  EXPECT_EQ(info.firmwareVersion, "V1.5.7");
  info.SetDeviceId("  42 \r\n");
  EXPECT_EQ(info.deviceId, "42");
}

TEST(DeviceInfoTest, DeviceTextsAreCutAndShownEscaped) {
  DeviceInfo info;
  // A 5 MiB field, far above the cap.
  const std::string huge(5u << 20, 'x');
  using namespace std::string_literals;
  // The `s` literal keeps the embedded NUL inside the string.
  ASSERT_TRUE(info.ParseDeviceInfo("ZEP,\x1b[2JZEP-1,x2,A\0B,"s + huge + ",07.03.07,V1.5.7"));
  // Control bytes appear as "\x" with two uppercase hex digits: ESC as \x1B, NUL as \x00 and BEL
  // as \x07.
  EXPECT_EQ(info.deviceType, "\\x1B[2JZEP-1");
  EXPECT_EQ(info.serialNumber, "A\\x00B");
  EXPECT_EQ(info.info4, std::string(kMaxDeviceTextBytes, 'x'));
  info.SetDeviceId("4\a2");
  EXPECT_EQ(info.deviceId, "4\\x072");
}

TEST(DeviceInfoTest, AnUnreadableDateIsKeptAsText) {
  DeviceInfo info;
  // 31 February is not a date, so the date stays invalid and the raw text is kept.
  ASSERT_TRUE(info.ParseDeviceInfo("ZEP,ZEP-1,x2,A-1,x4,31.02.07,V2.0.0"));
  EXPECT_FALSE(info.calibrationDate.IsValid());
  EXPECT_EQ(info.calibrationDateText, "31.02.07");
}

TEST(DeviceInfoTest, WrongFieldCountsAndBadVersionsFailAndKeepTheRecord) {
  DeviceInfo info;
  ASSERT_TRUE(info.ParseDeviceInfo("ZEP,ZEP-1,x2,A-1,x4,07.03.07,V2.0.0"));
  EXPECT_FALSE(info.ParseDeviceInfo("ZEP,ZEP-2,x2,B-2,x4,07.03.07,V2.0.0,extra"));
  EXPECT_FALSE(info.ParseDeviceInfo("ZEP,ZEP-2,x2,B-2,x4,07.03.07"));
  EXPECT_FALSE(info.ParseDeviceInfo("ZEP,ZEP-2,x2,B-2,x4,07.03.07,firmware"));
  EXPECT_FALSE(info.ParseDeviceInfo(""));
  // Each failed parse leaves the record from the last successful one in place.
  EXPECT_EQ(info.serialNumber, "A-1");
}

}  // namespace
}  // namespace zep
