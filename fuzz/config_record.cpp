// Device records of every item type: every reply parses or is refused, and what parses can be
// written back as a record that parses again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/TextHelpers.h"
#include "config/ConfigItem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int kind = data[0] % zep::kTableKindCount;
  std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
  auto item = zep::CreateConfigItem(kind);
  if (!item->ReadDeviceRecord(zep::SplitFields(reply, ",\r"))) return 0;
  std::string record = item->WriteDeviceRecord();
  // The device trims its replies; a setup record ends with its text, which may be empty.
  if (kind != 5 && !record.empty() && record.back() == '\r') record.pop_back();
  auto again = zep::CreateConfigItem(kind);
  if (!again->ReadDeviceRecord(zep::SplitFields(record, ",\r"))) __builtin_trap();
  return 0;
}
