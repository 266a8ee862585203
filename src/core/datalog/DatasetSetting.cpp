/*
 * Parses and formats the text form of dataset settings. The SettingInfo factories build the static
 * descriptors, and DatasetSetting interprets its value fields by the descriptor's kind.
 * SetFromText validates device text and writes the value only when the text is accepted, ToText
 * writes the value back in the same form, and DisplayText maps a choice index into the
 * descriptor's shown list. Keyword lists and shown lists are both comma-separated strings split by
 * SplitKeywords, so their positions line up.
 */
#include "datalog/DatasetSetting.h"

#include <cstdio>

#include "app/NumberText.h"
#include "app/Strings.h"
#include "base/OleDate.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "datalog/RecordFields.h"

namespace zep {

namespace {

// Splits on every comma and keeps empty pieces: "A,,B" gives three keywords, and "A," gives "A"
// plus an empty one.
std::vector<std::string> SplitKeywords(std::string_view list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    out.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// "DD.MM.YY" / "HH:MM:SS": exactly 8 characters, three decimal fields; a zero must be written "00".
bool ParseThreeFields(std::string_view text, char sep, bool zeroNeedsTwoDigits[3], int out[3]) {
  // Fields are only checked for digits here; ranges are left to the caller. With a length of 8 and
  // two separators there are six digits to share, so "1.1.2000" parses with 2000 as the third
  // field. zeroNeedsTwoDigits rejects a zero written with three digits, such as the year in
  // "1.01.000".
  std::string_view t = TrimView(text);
  if (t.size() != 8) return false;
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    std::size_t end = k < 2 ? t.find(sep, start) : t.size();
    if (end == std::string_view::npos) return false;
    std::string_view f = t.substr(start, end - start);
    if (f.empty() || f.size() > 4) return false;
    int v = 0;
    for (char c : f) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    if (v == 0 && zeroNeedsTwoDigits[k] && f != "00") return false;
    out[k] = v;
    start = end + 1;
  }
  return start == t.size() + 1;
}

std::string TwoDigits(int v) {
  char buf[16];
  // Pads to at least two digits: 5 gives "05", while 123 stays "123".
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

SettingInfo::SettingInfo(int title, SettingKind k) : titleId(title), kind(k) {}

SettingInfo SettingInfo::Text(int titleId, int maxLength) {
  SettingInfo info(titleId, SettingKind::Text);
  info.maxLength = maxLength;
  return info;
}

SettingInfo SettingInfo::Choice(int titleId, std::string_view keywords, int displayListId,
                                std::string_view fixedUnit) {
  SettingInfo info(titleId, SettingKind::Choice);
  info.keywords = SplitKeywords(keywords);
  info.displayListId = displayListId;
  if (!fixedUnit.empty()) {
    info.unitSource = UnitSource::Fixed;
    info.fixedUnit = std::string(fixedUnit);
  }
  return info;
}

SettingInfo SettingInfo::Real(int titleId, int decimals, UnitSource unit, std::string_view fixedUnit) {
  SettingInfo info(titleId, SettingKind::Real);
  info.decimals = decimals;
  info.unitSource = unit;
  info.fixedUnit = std::string(fixedUnit);
  return info;
}

SettingInfo SettingInfo::Frequency(int titleId) {
  SettingInfo info(titleId, SettingKind::Frequency);
  info.unitSource = UnitSource::Fixed;
  info.fixedUnit = "Hz";
  return info;
}

SettingInfo SettingInfo::Integer(int titleId, int minimum, int maximum) {
  SettingInfo info(titleId, SettingKind::Integer);
  info.ranged = true;
  info.minimum = minimum;
  info.maximum = maximum;
  return info;
}

std::string SettingInfo::Caption(std::string_view recordUnitDisplay) const {
  const std::string& caption = LoadString(titleId);
  if (caption.find("%s") == std::string::npos) return caption;
  // A Fixed unit source uses the descriptor's own unit; Record and None both take the caller's
  // recordUnitDisplay.
  std::string_view unit = unitSource == UnitSource::Fixed ? std::string_view(fixedUnit) : recordUnitDisplay;
  return Substitute(caption, {unit});
}

void DatasetSetting::SetNumber(double value) {
  // Reals are rounded through float on every store, so two values that round to the same float
  // compare equal in operator==.
  number_ = info_->kind == SettingKind::Real ? static_cast<double>(static_cast<float>(value)) : value;
}

bool DatasetSetting::SetFromText(std::string_view text) {
  switch (info_->kind) {
    case SettingKind::Text:
      // The limit counts UTF-8 characters, not bytes, and a maxLength of 0 means no limit.
      if (info_->maxLength > 0 && Utf8Length(text) > static_cast<std::size_t>(info_->maxLength)) return false;
      text_.assign(text);
      return true;
    case SettingKind::Frequency:
    case SettingKind::Real: {
      double v = 0;
      if (!ParseRealField(text, v)) return false;
      SetNumber(v);
      return true;
    }
    case SettingKind::Integer: {
      int v = 0;
      if (!ParseIntField(text, v)) return false;
      // The value wraps to 16 bits before the range check, so 65537 becomes 1 and 40000 becomes
      // -25536.
      v = static_cast<std::int16_t>(v);  // the property keeps 16 bits
      if (info_->ranged && (v < info_->minimum || v > info_->maximum)) return false;
      a_ = v;
      return true;
    }
    case SettingKind::Choice: {
      std::string_view t = TrimView(text);
      // The match is trimmed and case-insensitive; the position of the first matching keyword
      // becomes the index.
      for (std::size_t i = 0; i < info_->keywords.size(); ++i) {
        if (EqualsNoCase(t, info_->keywords[i])) {
          a_ = static_cast<int>(i);
          return true;
        }
      }
      return false;
    }
    case SettingKind::Date: {
      // Only the year needs "00" for zero; a zero day or month fails the range checks below
      // anyway.
      bool zero[3] = {false, false, true};
      int v[3];
      if (!ParseThreeFields(text, '.', zero, v)) return false;
      if (v[1] < 1 || v[1] > 12 || v[2] > 99) return false;
      // The year field is an offset from 0 to 99, so the day limit comes from DaysInMonth for the
      // year 2000 plus that offset.
      if (v[0] < 1 || v[0] > DaysInMonth(CalendarYear(v[2]), v[1])) return false;
      SetParts(v[0], v[1], v[2]);
      return true;
    }
    case SettingKind::Time: {
      bool zero[3] = {true, true, true};
      int v[3];
      if (!ParseThreeFields(text, ':', zero, v)) return false;
      if (v[0] > 23 || v[1] > 59 || v[2] > 59) return false;
      SetParts(v[0], v[1], v[2]);
      return true;
    }
  }
  return false;
}

const std::string& DatasetSetting::Keyword() const {
  static const std::string empty;
  // An index outside the keyword list yields a reference to a static empty string, which stays
  // valid for the caller.
  if (a_ < 0 || static_cast<std::size_t>(a_) >= info_->keywords.size()) return empty;
  return info_->keywords[static_cast<std::size_t>(a_)];
}

std::string DatasetSetting::DisplayText() const {
  if (info_->kind != SettingKind::Choice) return ToText();
  if (info_->displayListId != 0) {
    auto shown = SplitKeywords(LoadString(info_->displayListId));
    // The shown list is used only when it has exactly as many entries as the keywords; otherwise
    // the keyword itself is returned.
    if (shown.size() == info_->keywords.size() && a_ >= 0 && static_cast<std::size_t>(a_) < shown.size())
      return shown[static_cast<std::size_t>(a_)];
  }
  return Keyword();
}

std::string DatasetSetting::ToText() const {
  switch (info_->kind) {
    case SettingKind::Text: return text_;
    case SettingKind::Frequency:
    case SettingKind::Real: return FormatG(number_);
    case SettingKind::Integer: return std::to_string(a_);
    case SettingKind::Choice: return Keyword();
    case SettingKind::Date: return TwoDigits(a_) + "." + TwoDigits(b_) + "." + TwoDigits(c_);
    case SettingKind::Time: return TwoDigits(a_) + ":" + TwoDigits(b_) + ":" + TwoDigits(c_);
  }
  return {};
}

bool DatasetSetting::operator==(const DatasetSetting& other) const {
  // Settings bound to different descriptors are unequal even when their values match; for matching
  // descriptors, only the fields that the kind uses are compared.
  if (info_->kind != other.info_->kind || info_->titleId != other.info_->titleId) return false;
  switch (info_->kind) {
    case SettingKind::Text: return text_ == other.text_;
    case SettingKind::Frequency:
    case SettingKind::Real: return number_ == other.number_;
    case SettingKind::Integer:
    case SettingKind::Choice: return a_ == other.a_;
    case SettingKind::Date:
    case SettingKind::Time: return a_ == other.a_ && b_ == other.b_ && c_ == other.c_;
  }
  return false;
}

}  // namespace zep
