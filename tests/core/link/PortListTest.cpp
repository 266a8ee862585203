/*
 * Checks serial port discovery against a temporary directory tree laid out like the kernel's tty
 * class directory. FakeSysfs builds the entries. EnumerateSerialPortsIn turns them, plus a
 * colon-separated list of extra paths, into sorted device paths. PortNameLess gives the
 * number-aware order, and OpenFailureMessage turns an errno into text for the user.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "link/PortList.h"

namespace zep {
namespace {

namespace fs = std::filesystem;

// Each instance owns a fresh directory, and the destructor removes the whole tree through the
// error_code overload, which ignores failures. The process id in the name keeps parallel test
// processes apart, and the counter keeps several instances in one process apart.
class FakeSysfs {
 public:
  FakeSysfs() {
    root_ = fs::temp_directory_path() / ("zep-sysfs-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter_++));
    fs::create_directories(root_);
  }
  ~FakeSysfs() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A tty entry; `driver` gives it device/driver; `uartType` writes the ttyS "type" attribute.
  void Add(const std::string& name, bool driver, int uartType = -1) {
    fs::create_directories(root_ / name);
    if (driver) fs::create_directories(root_ / name / "device" / "driver");
    if (uartType >= 0) std::ofstream(root_ / name / "type") << uartType << "\n";
  }
  std::string path() const { return root_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path root_;
};

TEST(PortListTest, ListsDriverBackedPortsWithRealUartsAndTheExtraPaths) {
  FakeSysfs sys;
  sys.Add("ttyUSB10", true);
  sys.Add("ttyUSB2", true);
  sys.Add("ttyACM0", true);
  sys.Add("ttyS0", true, 4);   // 16550A
  sys.Add("ttyS1", true, 0);   // no UART behind the slot
  sys.Add("ttyS2", true);      // no type attribute: not a port we can trust
  sys.Add("tty5", false);      // virtual console, no driver link
  sys.Add("ptmx", false);

  // The extra list is split on colons and the empty field between the two colons is dropped.
  // /dev/ttyACM0, already found in the tree, is not listed twice, and the extras follow the found
  // ports in plain name order, sim-a before sim-b. ttyS1, ttyS2, tty5 and ptmx are left out.
  auto ports = EnumerateSerialPortsIn(sys.path(), "/dev", "/tmp/sim-b:/tmp/sim-a::/dev/ttyACM0", false);
  EXPECT_EQ(ports, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                             "/tmp/sim-a", "/tmp/sim-b"}));
  // With descending set, the found ports come in the reverse of PortNameLess order, and an empty
  // extra list adds nothing.
  auto descending = EnumerateSerialPortsIn(sys.path(), "/dev", "", true);
  EXPECT_EQ(descending, (std::vector<std::string>{"/dev/ttyUSB10", "/dev/ttyUSB2", "/dev/ttyS0", "/dev/ttyACM0"}));
}

TEST(PortListTest, MissingSysfsGivesOnlyTheExtraPorts) {
  EXPECT_EQ(EnumerateSerialPortsIn("/nonexistent/class/tty", "/dev", "/tmp/x", false),
            std::vector<std::string>{"/tmp/x"});
  EXPECT_TRUE(EnumerateSerialPortsIn("/nonexistent/class/tty", "/dev", "", false).empty());
}

TEST(PortListTest, NumbersCompareByValue) {
  EXPECT_TRUE(PortNameLess("ttyUSB2", "ttyUSB10"));
  EXPECT_FALSE(PortNameLess("ttyUSB10", "ttyUSB2"));
  EXPECT_TRUE(PortNameLess("ttyACM9", "ttyUSB0"));
  // The numbers 1 and 01 are equal by value, yet the names are not equal: ttyS1 still sorts first.
  EXPECT_TRUE(PortNameLess("ttyS1", "ttyS01x"));
  EXPECT_FALSE(PortNameLess("ttyS1", "ttyS1"));
}

TEST(PortListTest, PermissionProblemsTellHowToGetAccess) {
  std::string text = OpenFailureMessage("/dev/null", EACCES);
  EXPECT_NE(text.find("/dev/null"), std::string::npos);
  EXPECT_NE(text.find("\"root\""), std::string::npos);  // /dev/null belongs to group root
  EXPECT_NE(text.find("log in again"), std::string::npos);
  // An error other than a permission refusal gives only the generic first line.
  EXPECT_EQ(OpenFailureMessage("/dev/null", ENOENT), "Unable to open COM port.");
}

}  // namespace
}  // namespace zep
