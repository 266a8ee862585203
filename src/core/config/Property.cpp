/*
 * Implements the property types that each hold one value of a configuration item: text, frequency,
 * real, choice, integer, date and time. Each type takes input through SetFromText or a typed
 * setter that answers false on a refused value, and turns its value into text through ToText.
 * Equals is true only against a property of the same dynamic type. Serialize writes the value to
 * the binary stream or reads it back. When reading, most types pass the value through the same
 * check as typed input, and Refused throws FileFormatError when that check fails.
 */
#include "config/Property.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/NumberText.h"
#include "app/Strings.h"
#include "base/Encoding.h"
#include "base/OleDate.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "config/BinaryStream.h"
#include "config/ConfigNumbers.h"

namespace zep {
namespace {

// Three fields of exactly 8 characters ("DD.MM.YY", "HH:MM:SS"); a zero field is written "00".
bool ReadTriple(std::string_view text, char separator, int out[3]) {
  std::string_view t = TrimView(text);
  // Both forms have two separators and six digits, so any other trimmed length is refused before
  // splitting.
  if (t.size() != 8) return false;
  std::vector<std::string> fields = SplitFields(t, std::string_view(&separator, 1));
  if (fields.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    const std::string& f = fields[static_cast<size_t>(i)];
    if (f.empty() || f.size() > 4) return false;
    int v = 0;
    for (char c : f) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    // A field of value zero must be written "00", so "0" or "000" is refused while "00" passes.
    if (v == 0 && f != "00") return false;
    out[i] = v;
  }
  return true;
}

std::string TwoDigits(int a, int b, int c, char separator) {
  char buf[32];
  // Each field is padded to two digits, so 5, 3, 24 becomes "05.03.24".
  std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", a, separator, b, separator, c);
  return buf;
}

void SerializeVersion(BinaryStream& ar) {
  // Stores a record version word of 1; on load the word is consumed and ignored.
  if (ar.IsStoring())
    ar.WriteDword(1);
  else
    ar.ReadDword();  // record version, not used
}

[[noreturn]] void Refused(const CProperty& p) {
  throw FileFormatError(FileFormatCause::BadIndex, "value of \"" + p.GetCaption() + "\" refused");
}

}  // namespace

std::vector<std::string> CPropertyInfo::KeywordList() const { return SplitFields(keywords, ","); }
std::vector<std::string> CPropertyInfo::DisplayList() const {
  if (displayListName.empty()) return KeywordList();
  return SplitFields(LoadString(displayListName), ",");
}

size_t TextLength(std::string_view utf8) { return Utf8Length(utf8); }

std::string ScrambleText(std::string_view bytes) {
  std::string out(bytes);
  // XOR with a fixed byte is its own inverse, so this one function both scrambles on save and
  // unscrambles on load.
  for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ 0xA5);
  return out;
}

std::string CProperty::GetCaption() const {
  const std::string& caption = LoadString(info_->captionName);
  // A caption with an argument has it substituted into the loaded text; otherwise the loaded text
  // is used as it stands.
  if (info_->captionArg.empty()) return caption;
  return Substitute(caption, {info_->captionArg});
}

// ---- text

bool CTextProperty::Equals(const CProperty& other) const {
  auto* o = dynamic_cast<const CTextProperty*>(&other);
  return o && o->value_ == value_;
}

bool CTextProperty::SetFromText(std::string_view text) {
  // The length is counted in UTF-8 characters, not bytes, and a maxLength of zero or less means no
  // limit.
  if (info_->maxLength > 0 && TextLength(text) > static_cast<size_t>(info_->maxLength)) return false;
  value_ = std::string(text);
  return true;
}

void CTextProperty::Serialize(BinaryStream& ar) {
  SerializeVersion(ar);
  if (ar.IsStoring()) {
    ar.WriteNString(ScrambleText(Utf8ToWin1252(value_)));
  } else if (!SetFromText(Win1252ToUtf8(ScrambleText(ar.ReadNString())))) {
    Refused(*this);
  }
}

// ---- frequency

bool CFrequencyProperty::Equals(const CProperty& other) const {
  auto* o = dynamic_cast<const CFrequencyProperty*>(&other);
  return o && o->value_ == value_;
}

bool CFrequencyProperty::SetFromText(std::string_view text) {
  auto v = ReadNumber(text);
  if (!v) return false;
  value_ = *v;
  return true;
}

std::string CFrequencyProperty::ToText() const { return FormatG(value_); }

void CFrequencyProperty::Serialize(BinaryStream& ar) {
  if (ar.IsStoring())
    ar.WriteDouble(value_);
  else if (!std::isfinite(value_ = ar.ReadDouble()))
    Refused(*this);  // not a number: nothing the meter or a later save could take
}

// ---- real

bool CRealProperty::Equals(const CProperty& other) const {
  auto* o = dynamic_cast<const CRealProperty*>(&other);
  return o && o->value_ == value_;
}

void CRealProperty::SetValue(double value) {
  // Values beyond the float range become signed infinity instead of an undefined narrowing cast.
  if (value > std::numeric_limits<float>::max())
    value_ = std::numeric_limits<float>::infinity();
  else if (value < -std::numeric_limits<float>::max())
    value_ = -std::numeric_limits<float>::infinity();
  else
    value_ = static_cast<float>(value);
}

bool CRealProperty::SetFromText(std::string_view text) {
  auto v = ReadNumber(text);
  // A value a float cannot hold would be written back as "inf".
  if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return false;
  SetValue(*v);
  return true;
}

std::string CRealProperty::ToText() const { return FormatG(static_cast<double>(value_)); }

void CRealProperty::Serialize(BinaryStream& ar) {
  if (ar.IsStoring())
    ar.WriteFloat(value_);
  else if (!std::isfinite(value_ = ar.ReadFloat()))
    Refused(*this);
}

// ---- choice

bool CChoiceProperty::Equals(const CProperty& other) const {
  auto* o = dynamic_cast<const CChoiceProperty*>(&other);
  // The keyword lists are also compared, so the same index under two different choice lists does
  // not count as equal.
  return o && o->index_ == index_ && o->info_->keywords == info_->keywords;
}

bool CChoiceProperty::SetFromText(std::string_view text) {
  std::string_view t = TrimView(text);
  std::vector<std::string> keywords = info_->KeywordList();
  for (size_t i = 0; i < keywords.size(); ++i) {
    // The trimmed text is matched against the keywords without regard to case, and the first match
    // sets the index.
    if (EqualsNoCase(t, keywords[i])) {
      index_ = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool CChoiceProperty::SetIndex(int index) {
  if (index < 0 || static_cast<size_t>(index) >= info_->KeywordList().size()) return false;
  index_ = index;
  return true;
}

std::string CChoiceProperty::ToText() const {
  std::vector<std::string> keywords = info_->KeywordList();
  if (index_ < 0 || static_cast<size_t>(index_) >= keywords.size()) return {};
  return keywords[static_cast<size_t>(index_)];
}

std::string CChoiceProperty::DisplayText() const {
  std::vector<std::string> shown = info_->DisplayList();
  // When the display list is shorter than the keyword list, the keyword itself is shown.
  if (index_ < 0 || static_cast<size_t>(index_) >= shown.size()) return ToText();
  return shown[static_cast<size_t>(index_)];
}

void CChoiceProperty::Serialize(BinaryStream& ar) {
  SerializeVersion(ar);
  if (ar.IsStoring()) {
    ar.WriteDword(static_cast<std::uint32_t>(index_));
  } else if (!SetIndex(static_cast<int>(ar.ReadDword()))) {
    Refused(*this);
  }
}

// ---- integer

bool CIntegerProperty::Equals(const CProperty& other) const {
  auto* o = dynamic_cast<const CIntegerProperty*>(&other);
  return o && o->value_ == value_;
}

bool CIntegerProperty::SetFromText(std::string_view text) {
  auto v = ReadInteger(text);
  if (!v) return false;
  // Only the low 16 bits are kept and read as signed, so 65535 becomes -1 and 40000 becomes
  // -25536; the range check then applies to that wrapped value.
  auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(*v) & 0xFFFF));
  if (info_->hasRange && (value < info_->Minimum() || value > info_->Maximum())) return false;
  value_ = value;
  return true;
}

std::string CIntegerProperty::ToText() const { return std::to_string(value_); }

void CIntegerProperty::Serialize(BinaryStream& ar) {
  if (ar.IsStoring())
    ar.WriteWord(static_cast<std::uint16_t>(value_));
  else
    value_ = static_cast<std::int16_t>(ar.ReadWord());
}

// ---- date

bool CDateProperty::Equals(const CProperty& other) const {
  auto* o = dynamic_cast<const CDateProperty*>(&other);
  return o && o->day_ == day_ && o->month_ == month_ && o->year_ == year_;
}

bool CDateProperty::Set(int day, int month, int yearOffset) {
  // The year is an offset 0 to 99 from 2000, and the day is checked against that month's length in
  // that year.
  if (month < 1 || month > 12 || yearOffset < 0 || yearOffset > 99) return false;
  // The two-digit year is of this century, so "29.02.00" is a day and "29.02.01" is not.
  if (day < 1 || day > DaysInMonth(2000 + yearOffset, month)) return false;
  day_ = day;
  month_ = month;
  year_ = yearOffset;
  return true;
}

bool CDateProperty::SetFromText(std::string_view text) {
  int v[3];
  // ReadTriple passes fields of up to four digits, so a four-digit year such as "1.2.2024" is
  // parsed and then refused by Set.
  if (!ReadTriple(text, '.', v)) return false;
  return Set(v[0], v[1], v[2]);
}

std::string CDateProperty::ToText() const { return TwoDigits(day_, month_, year_, '.'); }

void CDateProperty::Serialize(BinaryStream& ar) {
  SerializeVersion(ar);
  if (ar.IsStoring()) {
    ar.WriteDword(static_cast<std::uint32_t>(day_));
    ar.WriteDword(static_cast<std::uint32_t>(month_));
    ar.WriteDword(static_cast<std::uint32_t>(year_));
  } else {
    auto d = static_cast<int>(ar.ReadDword());
    auto m = static_cast<int>(ar.ReadDword());
    auto y = static_cast<int>(ar.ReadDword());
    // Loading uses Set, so a stored date outside the accepted ranges stops the load.
    if (!Set(d, m, y)) Refused(*this);
  }
}

// ---- time

bool CTimeProperty::Equals(const CProperty& other) const {
  auto* o = dynamic_cast<const CTimeProperty*>(&other);
  return o && o->hour_ == hour_ && o->minute_ == minute_ && o->second_ == second_;
}

bool CTimeProperty::Set(int hour, int minute, int second) {
  // Hours must be 0 to 23, and minutes and seconds 0 to 59; a leap second of 60 is refused.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  hour_ = hour;
  minute_ = minute;
  second_ = second;
  return true;
}

bool CTimeProperty::SetFromText(std::string_view text) {
  int v[3];
  if (!ReadTriple(text, ':', v)) return false;
  return Set(v[0], v[1], v[2]);
}

std::string CTimeProperty::ToText() const { return TwoDigits(hour_, minute_, second_, ':'); }

void CTimeProperty::Serialize(BinaryStream& ar) {
  SerializeVersion(ar);
  if (ar.IsStoring()) {
    ar.WriteDword(static_cast<std::uint32_t>(hour_));
    ar.WriteDword(static_cast<std::uint32_t>(minute_));
    ar.WriteDword(static_cast<std::uint32_t>(second_));
  } else {
    auto h = static_cast<int>(ar.ReadDword());
    auto m = static_cast<int>(ar.ReadDword());
    auto s = static_cast<int>(ar.ReadDword());
    // As with dates, a stored time outside these ranges stops the load through Refused.
    if (!Set(h, m, s)) Refused(*this);
  }
}

}  // namespace zep
