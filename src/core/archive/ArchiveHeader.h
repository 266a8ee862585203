#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace zep {

// The header of an SQLite file: its magic text, user version and application id, read without
// letting SQLite near a file that may not be ours.
struct FileHeader {
  bool sqlite = false;
  std::int32_t applicationId = 0;
};

inline std::optional<FileHeader> ReadHeader(const std::string& path, std::uintmax_t size) {
  FileHeader h;
  if (size < 100) return h;
  std::ifstream in(path, std::ios::binary);
  unsigned char b[100];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  h.sqlite = std::memcmp(b, "SQLite format 3", 16) == 0;
  h.applicationId = static_cast<std::int32_t>((std::uint32_t(b[68]) << 24) | (std::uint32_t(b[69]) << 16) |
                                              (std::uint32_t(b[70]) << 8) | std::uint32_t(b[71]));
  return h;
}

}  // namespace zep
