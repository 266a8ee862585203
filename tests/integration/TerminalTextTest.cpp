// Text from outside (the device, a file, a file name) never reaches the terminal as control
// characters: every printer escapes it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "config/CableItem.h"
#include "config/ConfigDoc.h"
#include "config/ConfigFile.h"

namespace {

using linktest::Contains;
using linktest::RunZep;
using linktest::ZepRun;

// No byte that a terminal acts on: C0 controls other than the line ends of the program's own
// output, DEL, or a C1 control.
bool TerminalSafe(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7F) return false;
    if (b == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) return false;
  }
  return true;
}

TEST(TerminalText, DatasetCommentsInTheReadoutSummary) {
  SimTempDir dir;
  std::ofstream(dir.File("scenario.json"))
      << R"({"datasets": [{"type": "VAL", "comment": "roof\u001b[2J\u0007 two\nlines \u009b1m"}]})";
  SimProcess sim({"--scenario", dir.File("scenario.json")});
  const ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(TerminalSafe(r.out)) << r.out;
  EXPECT_TRUE(Contains(r.out, "roof\\x1B[2J\\x07 two\\x0Alines ")) << r.out;
}

TEST(TerminalText, NamesInConfigShowAndThePushRefusal) {
  SimTempDir dir;
  zep::CConfigDoc doc;
  auto cable = std::make_unique<zep::CCableItem>();
  cable->Name().SetValue("C1");
  cable->LongName().SetValue("evil\x1b]0;title\x07name");
  cable->AddPoint(1e8, 1.5);
  cable->AddPoint(2e8, 1.5);
  doc.AppendItem(zep::TableKind::Cables, std::move(cable));
  zep::SaveConfigFile(doc, dir.File("evil.zep"));
  ZepRun r = RunZep(dir, {"config", "show", dir.File("evil.zep")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(TerminalSafe(r.out)) << r.out;
  EXPECT_TRUE(Contains(r.out, "evil\\x1B]0;title\\x07name")) << r.out;

  SimProcess sim;
  r = RunZep(dir, {"config", "push", dir.File("evil.zep"), "--port", sim.portPath(), "--yes"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(TerminalSafe(r.err)) << r.err;
  EXPECT_TRUE(Contains(r.err, "evil\\x1B]0;title\\x07name")) << r.err;
}

TEST(TerminalText, FileNamesInErrorPrefixes) {
  SimTempDir dir;
  const std::string name = dir.File("no\x1b[2Jsuch.zep");
  const ZepRun r = RunZep(dir, {"config", "show", name});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(TerminalSafe(r.err)) << r.err;
  EXPECT_TRUE(Contains(r.err, "no\\x1B[2Jsuch.zep")) << r.err;
}

}  // namespace
