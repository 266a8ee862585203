/*
 * Reads comma- and carriage-return-separated fields from device texts. SplitRecordFields cuts a
 * whole text at once. FieldReader counts the fields up front, then hands them out one by one from
 * a moving position, with typed readers that parse by the rules of ParseRealField and
 * ParseIntField. A typed read consumes its field even when the parse fails.
 */
#include "datalog/RecordFields.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/Text.h"
#include "base/TextHelpers.h"

namespace zep {

void SplitRecordFields(std::string_view text, std::vector<std::string_view>& out) {
  out.clear();
  if (text.empty()) return;
  std::size_t count = 1;
  // Counting separators first lets the vector allocate once; "a,b\r" yields "a", "b" and "".
  for (char c : text) count += (c == ',' || c == '\r') ? 1 : 0;
  out.reserve(count);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ',' || c == '\r') {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(text.substr(start));
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Checks only the mantissa: its characters must be "0", "." or ",", and an exponent letter or sign
// ends the check, so "0e5" passes and "0abc" fails.
bool IsZeroLiteral(std::string_view t) {
  if (t.empty()) return false;
  std::size_t i = 0;
  if (t[0] == '+' || t[0] == '-') i = 1;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == 'd' || c == 'D' || c == 'e' || c == 'E' || c == '+' || c == '-') break;
    if (c != '0' && c != '.' && c != ',') return false;
  }
  return true;
}

}  // namespace

bool ParseRealField(std::string_view text, double& value) {
  std::string_view t = text;
  // TrimView is called only when an end is blank.
  if (!t.empty() && (IsBlank(t.front()) || IsBlank(t.back()))) t = TrimView(text);
  if (t.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  // The sign is taken off by hand and applied at the end, because from_chars rejects a leading
  // "+".
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  // Requiring a digit or "." here keeps out "inf" and "nan", which from_chars would otherwise
  // read.
  if (i == t.size() || !((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) return false;
  double v = 0;
  const char* last = t.data() + t.size();
  std::from_chars_result r = std::from_chars(t.data() + i, last, v, std::chars_format::general);
  // Only where the plain reading stopped at a "," or a "d" can the device's rules read more.
  if (r.ptr != last && (*r.ptr == ',' || *r.ptr == 'd' || *r.ptr == 'D')) {
    // "," is a decimal point and "d" an exponent letter; only the front of a long text can matter.
    std::array<char, 64> buf;
    // Example: "1,5d2" first stops at ",", then is copied as "1.5e2" and read as 150.
    std::size_t n = 0;
    for (; i < t.size() && n < buf.size(); ++i) {
      char c = t[i];
      if (c == ',') c = '.';
      else if (c == 'd' || c == 'D') c = 'e';
      buf[n++] = c;
    }
    r = std::from_chars(buf.data(), buf.data() + n, v, std::chars_format::general);
  }
  if (r.ec != std::errc() || !std::isfinite(v)) return false;
  // A zero result counts only from a zero literal, so "0x" fails even though its prefix reads as
  // 0.
  if (v == 0 && !IsZeroLiteral(t)) return false;
  value = negative ? -v : v;
  return true;
}

bool ParseIntField(std::string_view text, int& value) {
  std::string_view t = TrimView(text);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '+') ? 1 : 0;
  int v = 0;
  auto r = std::from_chars(t.data() + i, t.data() + t.size(), v);
  if (r.ec != std::errc()) return false;
  // Zero is accepted only from a text made wholly of "0", so "0x", "+0" and "-0" fail.
  if (v == 0 && t.find_first_not_of('0') != std::string_view::npos) return false;
  value = v;
  return true;
}

FieldReader::FieldReader(std::string_view text) : text_(text) {
  if (text.empty()) return;
  remaining_ = 1;
  // Same count as SplitRecordFields: an empty text has no fields, otherwise one more than its
  // separators.
  for (char c : text) remaining_ += (c == ',' || c == '\r') ? 1 : 0;
}

bool FieldReader::Skip(std::size_t count) {
  // Checked first, so a text with too few fields skips none of them rather than some.
  if (remaining_ < count) return false;
  std::string_view f;
  for (std::size_t i = 0; i < count; ++i) Next(f);
  return true;
}

bool FieldReader::Next(std::string_view& field) {
  if (remaining_ == 0) return false;
  std::size_t end = pos_;
  const std::size_t size = text_.size();
  while (end < size && text_[end] != ',' && text_[end] != '\r') ++end;
  field = text_.substr(pos_, end - pos_);
  // pos_ moves past the separator; after the last field it lies beyond the text, which remaining_
  // reaching zero guards.
  pos_ = end + 1;
  --remaining_;
  return true;
}

bool FieldReader::Real(double& value) {
  std::string_view f;
  return Next(f) && ParseRealField(f, value);
}

bool FieldReader::Real(float& value) {
  double d = 0;
  if (!Real(d)) return false;
  value = static_cast<float>(d);
  return true;
}

bool FieldReader::Int(int& value) {
  std::string_view f;
  return Next(f) && ParseIntField(f, value);
}

// The field is consumed and `value` written even when the number is negative.
bool FieldReader::Count(int& value) { return Int(value) && value >= 0; }

bool FieldReader::Choice(std::string_view keywords, int& index) {
  std::string_view f;
  if (!Next(f)) return false;
  f = TrimView(f);
  int i = 0;
  std::size_t start = 0;
  // The "<=" also tries the empty keyword after a trailing comma; an empty list holds one empty
  // keyword, which matches a blank field. Example: " ok " against "AV,OK" gives 1.
  while (start <= keywords.size()) {
    std::size_t end = keywords.find(',', start);
    if (end == std::string_view::npos) end = keywords.size();
    if (EqualsNoCase(f, keywords.substr(start, end - start))) {
      index = i;
      return true;
    }
    ++i;
    start = end + 1;
  }
  return false;
}

}  // namespace zep
