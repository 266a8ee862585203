// A .zepdata file handed to the archive's import (the window's Import, `zep archive import`): any
// bytes are imported or refused with a message, and the archive stays readable either way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "archive/MeasurementArchive.h"

namespace {

const std::filesystem::path& WorkDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zep_fuzz_zepdata_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(WorkDir()); });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void RemoveArchive(const std::string& path) {
  for (const char* tail : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path + tail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = (WorkDir() / "input.zepdata").string();
  const std::string target = (WorkDir() / "archive.sqlite3").string();
  RemoveArchive(input);
  RemoveArchive(target);
  {
    std::ofstream out(input, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    zep::MeasurementArchive archive;
    if (!archive.Open(target)) std::abort();
    const zep::Result<int> imported = archive.Import(input);
    if (!imported && imported.error().message.empty()) std::abort();
    if (imported) {
      const auto listed = archive.List();
      if (!listed || listed->size() > static_cast<std::size_t>(*imported)) std::abort();
    }
  }
  RemoveArchive(input);
  RemoveArchive(target);
  return 0;
}
