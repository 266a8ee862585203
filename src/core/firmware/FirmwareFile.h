#pragma once
// The firmware file: which loader code it needs, whether it may be sent, and reading it block by block.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zep {

constexpr char kFirmwareImageCode = 'd';    // ".bin": firmware image
constexpr char kBootLoaderImageCode = 'b';  // ".bld": boot loader image

// The one-byte code that tells the loader what follows, from the file name (case-insensitive):
// the extension decides; a name without either extension but containing ".bin" or ".bld" after
// its first character gets that code; 0 when the name has neither.
char FirmwareFileTypeCode(std::string_view path);

// True when the file name ends in ".bin" or ".bld" (any case), as the file page demands.
bool HasFirmwareExtension(std::string_view path);

// What can be checked before the loader is awaited: the extension, that the file is a readable
// regular file, that it is not empty. Returns the message text, or "" when the file may be sent.
std::string CheckFirmwareFile(const std::string& path);

// The file held open for the transfer. It is locked exclusively so that nobody writes it while it
// is sent; only regular files are accepted (a FIFO or device would block or never end).
class FirmwareFile {
 public:
  FirmwareFile() = default;
  FirmwareFile(const FirmwareFile&) = delete;
  FirmwareFile& operator=(const FirmwareFile&) = delete;
  ~FirmwareFile();

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const { return size_; }
  // Reads up to `max` bytes (fewer only at the end of the file); 0 at the end, -1 on a failure.
  long Read(std::uint8_t* buffer, std::size_t max);

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace zep
