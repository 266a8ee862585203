// "SU_CHECK?" replies: any text must be read or ignored without harm, and a read reply must give a
// choice whose lists are consistent and whose repair command names the checked setup.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/TextHelpers.h"
#include "config/transfer/SetupCheck.h"
#include "config/transfer/TransferPrompts.h"

namespace {

const char kAntenna[] = "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,2\r100000,20\r3e+009,40";

// Checks that each group's entries and slots match and that its selection is in range, then picks
// the last entry of every enabled group and asks to store.
class PickLast : public zep::TransferPrompts {
 public:
  void ShowStatusError(const std::vector<zep::StatusLine>&) override {}
  zep::SetupAction ChooseSetupRepair(zep::SetupCheckDialogModel& dialog) override {
    for (int g = 0; g < zep::kSetupGroupCount; ++g) {
      const auto& group = dialog.group(g);
      if (group.entries.size() != group.slots.size() || group.selection < 0 ||
          group.selection >= static_cast<int>(group.entries.size()))
        __builtin_trap();
      if (group.enabled) dialog.Select(g, static_cast<int>(group.entries.size()) - 1);
    }
    return zep::SetupAction::Store;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The document is static, so the antenna is added on the first input only and every later input
  // is checked against the same document.
  static zep::CConfigDoc doc;
  if (doc.ItemCount(zep::TableKind::Antennas) == 0) {
    auto item = doc.CreateItem(zep::ToInt(zep::TableKind::Antennas));
    item->ReadDeviceRecord(zep::SplitFields(kAntenna, ",\r"));
    doc.AppendItem(zep::TableKind::Antennas, std::move(item));
  }
  const std::string reply(reinterpret_cast<const char*>(data), size);
  PickLast prompts;
  zep::RepairCommand repair;
  // Setup 7 is the one checked; any repair must name it, which rfind at position 0 tests as a
  // prefix.
  const int answer = zep::AnalyseSetupCheck(doc, 7, reply, prompts, repair);
  // An answer of nothing to do must come with no repair command.
  if (answer == zep::kSetupCheckNothing && !repair.empty()) __builtin_trap();
  if (!repair.empty() && repair.parameter.rfind("7", 0) != 0) __builtin_trap();
  return 0;
}
