#pragma once
// A little-endian binary stream in the byte layout of the document framework's archive, used for
// the .zep/.zel files and the clipboard records. One object serves both directions, so that an item
// describes its record once (Serialize) for writing and for reading.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// Why a file could not be read or written.
enum class FileFormatCause {
  Generic,       // unspecified failure
  BadIndex,      // a count, row count or value outside its limits
  EndOfFile,     // the data ends early
  BadClass,      // an unknown or unexpected object class
  BadSchema,     // an object class of an unknown schema
  BadChecksum,   // the checksum byte does not match
  BadVersion,    // not a file of this program
  ReadOnly,      // the document cannot be changed
  FileError,     // the file cannot be opened, read or written
};

class FileFormatError : public std::runtime_error {
 public:
  FileFormatError(FileFormatCause cause, const std::string& detail);
  FileFormatCause cause() const { return cause_; }

 private:
  FileFormatCause cause_;
};

// Short English description of a cause (for messages and the command line).
std::string FileFormatCauseText(FileFormatCause cause);

class BinaryStream {
 public:
  // A stream that writes into its own buffer.
  BinaryStream();
  // A stream that reads the given bytes (they must outlive the stream).
  explicit BinaryStream(std::string_view bytes);

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }

  // Written bytes (storing).
  const std::string& Bytes() const { return out_; }
  std::string TakeBytes() { return std::move(out_); }
  // Reading position and what is left (loading).
  size_t Position() const { return pos_; }
  size_t Remaining() const { return in_.size() - pos_; }
  void Seek(size_t position);

  void WriteByte(std::uint8_t v);
  void WriteWord(std::uint16_t v);
  void WriteDword(std::uint32_t v);
  void WriteDouble(double v);
  void WriteFloat(float v);
  void WriteBytes(std::string_view bytes);
  // Narrow string with its length prefix.
  void WriteNString(std::string_view bytes);
  // Wide string: the wide tag, then the prefix counted in UTF-16 units.
  void WriteWString(std::u16string_view text);

  std::uint8_t ReadByte();
  std::uint16_t ReadWord();
  std::uint32_t ReadDword();
  double ReadDouble();
  float ReadFloat();
  std::string ReadBytes(size_t count);
  void Skip(size_t count);
  // A framework string, narrow or wide; narrow bytes are returned as they are, wide text is
  // returned as UTF-8 and `wasWide` tells which.
  std::string ReadAnyString(bool* wasWide = nullptr);
  // A narrow string; a wide one is refused.
  std::string ReadNString();
  // A wide string as UTF-8; a narrow one is accepted too (as Windows-1252).
  std::string ReadWStringUtf8();

  // Framework object-list count: WORD, or 0xFFFF and a DWORD.
  void WriteCount(std::uint32_t count);
  std::uint32_t ReadCount();

 private:
  void Need(size_t count) const;
  size_t ReadLengthPrefix(bool* wide);

  bool storing_;
  std::string out_;
  std::string_view in_;
  size_t pos_ = 0;
};

}  // namespace zep
