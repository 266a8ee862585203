/*
 * Checks that the configuration can be printed only when neither connecting nor running, and that
 * read-out printing also needs a tree that holds a device.
 */
#include "report/PrintCommands.h"

#include <gtest/gtest.h>

#include "datalog/DatasetTree.h"

namespace zep {
namespace {

TEST(PrintCommands, EnabledOnlyWhenIdleAndReadoutNeedsADevice) {
  CDatasetTree empty, filled;
  filled.AddDevice(std::make_unique<CDevice>("A-1"));
  struct Case {
    bool connecting, running, config, readoutFilled;
  };
  const Case cases[] = {{false, false, true, true}, {true, false, false, false}, {false, true, false, false},
                        {true, true, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CanPrintConfiguration(c.connecting, c.running), c.config);
    EXPECT_EQ(CanPrintReadout(c.connecting, c.running, filled), c.readoutFilled);
    // The empty tree refuses read-out printing in every state, including the idle one that allows
    // the configuration.
    EXPECT_FALSE(CanPrintReadout(c.connecting, c.running, empty));
  }
}

}  // namespace
}  // namespace zep
