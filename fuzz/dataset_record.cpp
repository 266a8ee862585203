// Dataset headers and records from the device: every input must parse or fail cleanly.
#include "datalog/DatasetData.h"
#include "datalog/DatasetHeader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // First byte: generation, type and header form.
  const unsigned selector = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  zep::CDatasetHeader header;
  header.ParseInfo(text, (selector & 0x80) != 0);

  const int typeCode = 1 << (selector % 5);
  const int version = static_cast<int>((selector >> 3) % 4);  // 0 is refused
  auto record = zep::CreateDatasetData(typeCode);
  if (record && record->ParseRecord(text, "comment", version)) {
    auto copy = record->Clone();
    // Corrected history values may be NaN, which never compares equal.
    if (record->Equals(*record) && !copy->Equals(*record)) __builtin_trap();
    (void)record->RowCount();
  }
  return 0;
}
