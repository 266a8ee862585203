/*
 * Implements the two-way little-endian stream: storing appends to out_, and loading reads in_ from
 * pos_, so one Serialize per item can branch on IsStoring. Reads go through Need, which throws
 * FileFormatError with EndOfFile rather than touch a byte past the end, and Seek keeps pos_ within
 * in_. Strings carry a length prefix of 1, 3 or 7 bytes, with a wide tag before the prefix of
 * UTF-16 text; WritePrefix and ReadLengthPrefix are each other's inverse. Object-list counts use
 * their own 2- or 6-byte form.
 */
#include "config/BinaryStream.h"

#include <cstring>

#include "base/Encoding.h"
#include "base/TextHelpers.h"

namespace zep {

// The cause text always comes first, followed by the escaped detail when there is one.
FileFormatError::FileFormatError(FileFormatCause cause, const std::string& detail)
    // The detail may quote the file's own text: escaped, it cannot drive a terminal.
    : std::runtime_error(detail.empty() ? FileFormatCauseText(cause)
                                        : FileFormatCauseText(cause) + ": " + EscapeControlChars(detail)),
      cause_(cause) {}

std::string FileFormatCauseText(FileFormatCause cause) {
  switch (cause) {
    case FileFormatCause::Generic: return "unexpected file format";
    case FileFormatCause::BadIndex: return "a value is outside its limits";
    case FileFormatCause::EndOfFile: return "the file ends too early";
    case FileFormatCause::BadClass: return "unknown object class";
    case FileFormatCause::BadSchema: return "unknown object schema";
    case FileFormatCause::BadChecksum: return "checksum mismatch";
    case FileFormatCause::BadVersion: return "unknown file version";
    case FileFormatCause::ReadOnly: return "the document is read-only";
    case FileFormatCause::FileError: return "file access failed";
  }
  return "unexpected file format";
}

BinaryStream::BinaryStream() : storing_(true) {}
BinaryStream::BinaryStream(std::string_view bytes) : storing_(false), in_(bytes) {}

void BinaryStream::Seek(size_t position) {
  if (position > in_.size()) throw FileFormatError(FileFormatCause::EndOfFile, {});
  pos_ = position;
}

void BinaryStream::Need(size_t count) const {
  // The check subtracts from the size instead of adding to pos_, so a huge count cannot overflow;
  // pos_ never exceeds in_.size().
  if (count > in_.size() - pos_) throw FileFormatError(FileFormatCause::EndOfFile, {});
}

void BinaryStream::WriteByte(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
void BinaryStream::WriteWord(std::uint16_t v) {
  WriteByte(static_cast<std::uint8_t>(v & 0xFF));
  WriteByte(static_cast<std::uint8_t>(v >> 8));
}
void BinaryStream::WriteDword(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void BinaryStream::WriteDouble(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // The double's bits are copied by memcpy and written lowest byte first, so reading them back
  // gives the same bits.
  for (int i = 0; i < 8; ++i) WriteByte(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
}
void BinaryStream::WriteFloat(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteDword(bits);
}
void BinaryStream::WriteBytes(std::string_view bytes) { out_.append(bytes); }

namespace {
void WritePrefix(BinaryStream& ar, size_t length) {
  // Word values 0xFFFE and 0xFFFF are taken by the wide tag and the dword escape, so those lengths
  // and larger ones use the dword form. For example, 254 is one byte, 255 is FF FF 00, and 65534
  // is FF FF FF FE FF 00 00.
  if (length < 0xFF) {
    ar.WriteByte(static_cast<std::uint8_t>(length));
  } else if (length < 0xFFFE) {
    ar.WriteByte(0xFF);
    ar.WriteWord(static_cast<std::uint16_t>(length));
  } else {
    ar.WriteByte(0xFF);
    ar.WriteWord(0xFFFF);
    ar.WriteDword(static_cast<std::uint32_t>(length));
  }
}
}  // namespace

void BinaryStream::WriteNString(std::string_view bytes) {
  WritePrefix(*this, bytes.size());
  WriteBytes(bytes);
}

void BinaryStream::WriteWString(std::u16string_view text) {
  WriteByte(0xFF);
  // The wide tag is written as FF FE FF; the length that follows counts UTF-16 units.
  WriteWord(0xFFFE);
  WritePrefix(*this, text.size());
  for (char16_t unit : text) WriteWord(static_cast<std::uint16_t>(unit));
}

std::uint8_t BinaryStream::ReadByte() {
  Need(1);
  return static_cast<std::uint8_t>(in_[pos_++]);
}
std::uint16_t BinaryStream::ReadWord() {
  Need(2);
  std::uint16_t lo = static_cast<std::uint8_t>(in_[pos_]);
  std::uint16_t hi = static_cast<std::uint8_t>(in_[pos_ + 1]);
  pos_ += 2;
  return static_cast<std::uint16_t>(lo | (hi << 8));
}
std::uint32_t BinaryStream::ReadDword() {
  Need(4);
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
  pos_ += 4;
  return v;
}
double BinaryStream::ReadDouble() {
  Need(8);
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
  pos_ += 8;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
float BinaryStream::ReadFloat() {
  std::uint32_t bits = ReadDword();
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
std::string BinaryStream::ReadBytes(size_t count) {
  Need(count);
  std::string bytes(in_.substr(pos_, count));
  pos_ += count;
  return bytes;
}
void BinaryStream::Skip(size_t count) {
  Need(count);
  pos_ += count;
}

size_t BinaryStream::ReadLengthPrefix(bool* wide) {
  *wide = false;
  for (;;) {
    std::uint8_t b = ReadByte();
    // The loop only runs again after one wide tag; a repeated tag throws.
    if (b < 0xFF) return b;
    std::uint16_t w = ReadWord();
    if (w == 0xFFFE) {
      if (*wide) throw FileFormatError(FileFormatCause::Generic, "repeated wide-string tag");
      *wide = true;
      continue;
    }
    if (w < 0xFFFF) return w;
    std::uint32_t d = ReadDword();
    if (d == 0xFFFFFFFF) throw FileFormatError(FileFormatCause::Generic, "string too long");
    return d;
  }
}

std::string BinaryStream::ReadAnyString(bool* wasWide) {
  bool wide = false;
  size_t length = ReadLengthPrefix(&wide);
  if (wasWide) *wasWide = wide;
  if (!wide) return ReadBytes(length);
  // The length is compared with what is left before reserving, so a false length fails without a
  // large allocation: 3 units need 6 bytes.
  if (length > Remaining() / 2) throw FileFormatError(FileFormatCause::EndOfFile, {});
  std::u16string units;
  units.reserve(length);
  for (size_t i = 0; i < length; ++i) units.push_back(static_cast<char16_t>(ReadWord()));
  return Utf16ToUtf8(units);
}

std::string BinaryStream::ReadNString() {
  bool wide = false;
  std::string text = ReadAnyString(&wide);
  // A caller that needs narrow bytes gets an error rather than wide text silently converted.
  if (wide) throw FileFormatError(FileFormatCause::Generic, "wide text where narrow text was expected");
  return text;
}

std::string BinaryStream::ReadWStringUtf8() {
  bool wide = false;
  std::string text = ReadAnyString(&wide);
  // A narrow string is read as Windows-1252 and converted, so callers always get UTF-8.
  return wide ? text : Win1252ToUtf8(text);
}

void BinaryStream::WriteCount(std::uint32_t count) {
  // Counts below 0xFFFF fit in one word; from 0xFFFF on, the word 0xFFFF is followed by a dword,
  // so 65535 becomes FF FF FF FF 00 00.
  if (count < 0xFFFF) {
    WriteWord(static_cast<std::uint16_t>(count));
  } else {
    WriteWord(0xFFFF);
    WriteDword(count);
  }
}

std::uint32_t BinaryStream::ReadCount() {
  std::uint16_t w = ReadWord();
  // Any word other than 0xFFFF is the count itself.
  if (w != 0xFFFF) return w;
  return ReadDword();
}

}  // namespace zep
