/*
 * Reads and writes little-endian values and length-prefixed strings over a byte buffer; the
 * constructor picks the direction. The default object appends to out_, and the one over bytes
 * reads in_ from pos_. Every read first calls Need, which throws ArchiveError with EndOfFile
 * before any byte past the end is touched, and Seek keeps pos_ within in_. Strings carry a length
 * prefix of 1, 3 or 7 bytes, with wide ones behind a 0xFF, 0xFFFE tag, and ReadLengthPrefix undoes
 * WritePrefix. The byte layout is the same as BinaryStream's.
 */
#include "config/Archive.h"

#include <cstring>

#include "base/Encoding.h"
#include "base/TextHelpers.h"

namespace zep {

ArchiveError::ArchiveError(ArchiveCause cause, const std::string& detail)
    // The detail may quote the file's own text: escaped, it cannot drive a terminal.
    : std::runtime_error(detail.empty() ? ArchiveCauseText(cause)
                                        : ArchiveCauseText(cause) + ": " + EscapeControlChars(detail)),
      cause_(cause) {}

std::string ArchiveCauseText(ArchiveCause cause) {
  switch (cause) {
    case ArchiveCause::Generic: return "unexpected file format";
    case ArchiveCause::BadIndex: return "a value is outside its limits";
    case ArchiveCause::EndOfFile: return "the file ends too early";
    case ArchiveCause::BadClass: return "unknown object class";
    case ArchiveCause::BadSchema: return "unknown object schema";
    case ArchiveCause::BadChecksum: return "checksum mismatch";
    case ArchiveCause::BadVersion: return "unknown file version";
    case ArchiveCause::ReadOnly: return "the document is read-only";
    case ArchiveCause::FileError: return "file access failed";
  }
  // Reached only for a value outside the listed causes.
  return "unexpected file format";
}

Archive::Archive() : storing_(true) {}
Archive::Archive(std::string_view bytes) : storing_(false), in_(bytes) {}

void Archive::Seek(size_t position) {
  if (position > in_.size()) throw ArchiveError(ArchiveCause::EndOfFile, {});
  pos_ = position;
}

void Archive::Need(size_t count) const {
  // Written as a subtraction so a large count cannot overflow; pos_ never exceeds in_.size(), so
  // the difference cannot wrap.
  if (count > in_.size() - pos_) throw ArchiveError(ArchiveCause::EndOfFile, {});
}

void Archive::WriteByte(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
void Archive::WriteWord(std::uint16_t v) {
  WriteByte(static_cast<std::uint8_t>(v & 0xFF));
  WriteByte(static_cast<std::uint8_t>(v >> 8));
}
void Archive::WriteDword(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) WriteByte(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
void Archive::WriteDouble(double v) {
  std::uint64_t bits;
  // memcpy carries the bit pattern over unchanged; the eight bytes then go out lowest first.
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) WriteByte(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
}
void Archive::WriteFloat(float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteDword(bits);
}
void Archive::WriteBytes(std::string_view bytes) { out_.append(bytes); }

namespace {
void WritePrefix(Archive& ar, size_t length) {
  // 0xFF escapes to a word, a word of 0xFFFE is the wide tag and 0xFFFF escapes to a dword, so
  // lengths from 0xFFFE up take the dword form. For example, 254 is one byte, 255 is FF FF 00, and
  // 65534 is FF FF FF FE FF 00 00.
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

void Archive::WriteNString(std::string_view bytes) {
  WritePrefix(*this, bytes.size());
  WriteBytes(bytes);
}

void Archive::WriteWString(std::u16string_view text) {
  // The tag bytes FF FE FF come before the length, which counts UTF-16 units, not bytes.
  WriteByte(0xFF);
  WriteWord(0xFFFE);
  WritePrefix(*this, text.size());
  for (char16_t unit : text) WriteWord(static_cast<std::uint16_t>(unit));
}

std::uint8_t Archive::ReadByte() {
  Need(1);
  return static_cast<std::uint8_t>(in_[pos_++]);
}
std::uint16_t Archive::ReadWord() {
  Need(2);
  std::uint16_t lo = static_cast<std::uint8_t>(in_[pos_]);
  std::uint16_t hi = static_cast<std::uint8_t>(in_[pos_ + 1]);
  pos_ += 2;
  return static_cast<std::uint16_t>(lo | (hi << 8));
}
std::uint32_t Archive::ReadDword() {
  Need(4);
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
  pos_ += 4;
  return v;
}
double Archive::ReadDouble() {
  Need(8);
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
  pos_ += 8;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
float Archive::ReadFloat() {
  std::uint32_t bits = ReadDword();
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
std::string Archive::ReadBytes(size_t count) {
  Need(count);
  std::string bytes(in_.substr(pos_, count));
  pos_ += count;
  return bytes;
}
void Archive::Skip(size_t count) {
  Need(count);
  pos_ += count;
}

size_t Archive::ReadLengthPrefix(bool* wide) {
  *wide = false;
  for (;;) {
    std::uint8_t b = ReadByte();
    // Loops only to step over one wide tag; a second tag is refused.
    if (b < 0xFF) return b;
    std::uint16_t w = ReadWord();
    if (w == 0xFFFE) {
      if (*wide) throw ArchiveError(ArchiveCause::Generic, "repeated wide-string tag");
      *wide = true;
      continue;
    }
    if (w < 0xFFFF) return w;
    std::uint32_t d = ReadDword();
    if (d == 0xFFFFFFFF) throw ArchiveError(ArchiveCause::Generic, "string too long");
    return d;
  }
}

std::string Archive::ReadAnyString(bool* wasWide) {
  bool wide = false;
  size_t length = ReadLengthPrefix(&wide);
  if (wasWide) *wasWide = wide;
  if (!wide) return ReadBytes(length);
  // Checked before reserve so that a claimed length larger than the data fails before allocating:
  // 3 units need 6 remaining bytes.
  if (length > Remaining() / 2) throw ArchiveError(ArchiveCause::EndOfFile, {});
  std::u16string units;
  units.reserve(length);
  for (size_t i = 0; i < length; ++i) units.push_back(static_cast<char16_t>(ReadWord()));
  return Utf16ToUtf8(units);
}

std::string Archive::ReadNString() {
  bool wide = false;
  std::string text = ReadAnyString(&wide);
  if (wide) throw ArchiveError(ArchiveCause::Generic, "wide text where narrow text was expected");
  return text;
}

std::string Archive::ReadWStringUtf8() {
  bool wide = false;
  std::string text = ReadAnyString(&wide);
  // Narrow text is taken as Windows-1252 and converted, so the result is UTF-8 either way.
  return wide ? text : Win1252ToUtf8(text);
}

void Archive::WriteCount(std::uint32_t count) {
  // Below 0xFFFF the word alone is the count. 0xFFFF marks a dword after it, so 65535 is written
  // as FF FF FF FF 00 00.
  if (count < 0xFFFF) {
    WriteWord(static_cast<std::uint16_t>(count));
  } else {
    WriteWord(0xFFFF);
    WriteDword(count);
  }
}

std::uint32_t Archive::ReadCount() {
  std::uint16_t w = ReadWord();
  if (w != 0xFFFF) return w;
  return ReadDword();
}

}  // namespace zep
