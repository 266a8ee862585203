// Configuration and library files of every layout, and clipboard records: every input must load
// or fail with an archive error, and whatever loads must save and load again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/ConfigFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned selector = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  zep::CConfigDoc config;
  zep::CLibraryDoc library;
  zep::CAbstractConfigDoc& doc = (selector & 1) ? static_cast<zep::CAbstractConfigDoc&>(library) : config;
  doc.SetUnlocked((selector & 2) != 0);
  try {
    zep::ReadConfigBytes(doc, bytes);
  } catch (const zep::FileFormatError&) {
    if (doc.IsAnyTableNonEmpty()) __builtin_trap();  // a failed load leaves the document empty
    doc.DeleteContents();
  }
  if (doc.IsAnyTableNonEmpty()) {
    // Saving may replace characters Windows-1252 cannot hold (and so rename clashing items once);
    // from then on a save and a load change nothing.
    zep::CLibraryDoc once, twice;
    once.SetUnlocked(doc.IsUnlocked());
    twice.SetUnlocked(doc.IsUnlocked());
    zep::ReadConfigBytes(once, zep::WriteConfigBytes(doc));
    const std::string saved = zep::WriteConfigBytes(once);
    zep::ReadConfigBytes(twice, saved);
    if (zep::WriteConfigBytes(twice) != saved) __builtin_trap();
  }
  try {
    auto kind = static_cast<zep::TableKind>((selector >> 2) % zep::kTableKindCount);
    auto items = zep::ReadClipboardBytes(kind, bytes);
    std::vector<const zep::CConfigItem*> pointers;
    for (const auto& item : items) pointers.push_back(item.get());
    std::string written = zep::WriteClipboardBytes(pointers);
    if (zep::ReadClipboardBytes(kind, written).size() != items.size()) __builtin_trap();
  } catch (const zep::FileFormatError&) {
  }
  return 0;
}
