/*
 * Converts between the settings file text and SettingsData. ParseSettingsFile splits the text into
 * lines, skips the header, comments and blank lines, and hands each value line to ParseLine, which
 * splits four TAB fields, unescapes them and parses the value by its kind into the map.
 * SerializeSettingsFile writes the header and then one SettingsFileLine per map entry. The escape
 * and hex writers match their readers, so a serialized file parses back to the same values; a
 * malformed line is only counted in damagedLines.
 */
#include "app/SettingsFile.h"

#include <charconv>
#include <limits>

namespace zep {
namespace {

constexpr std::string_view kMagic = "ZEPTOOLS-SETTINGS";
constexpr char kHex[] = "0123456789abcdef";

// TAB separates fields and LF ends a line, so escaping keeps each value on one line with four
// fields. Other control bytes and 0x7F become lowercase \xHH (byte 0x01 gives \x01); bytes from
// 0x80 up pass through, so UTF-8 is unchanged.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 0x0F];
        } else {
          out += c;
        }
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses AppendEscaped. Returns false on a raw byte below 0x20, a trailing backslash, an unknown
// escape letter, or \x without two hex digits, and ParseLine then counts the line as damaged.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (static_cast<unsigned char>(c) < 0x20) return false;  // raw control bytes never appear
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // i is at the 'x', so both digits exist only while i + 2 is still inside the text.
        if (i + 2 >= text.size()) return false;
        int hi = HexDigit(text[i + 1]);
        int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// Negative text is read as int64 and kept only in -2147483648..-1, stored as its two's-complement
// bits, so "-1" gives 4294967295. Any other text must be an unsigned decimal that fits 32 bits and
// fills the whole field.
bool ParseDword(std::string_view text, std::uint32_t& out) {
  if (text.empty()) return false;
  if (text.front() == '-') {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    if (v < std::numeric_limits<std::int32_t>::min() || v >= 0) return false;
    out = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    return true;
  }
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

// An odd digit count fails; the empty text is a valid empty value.
bool ParseHex(std::string_view text, std::vector<std::uint8_t>& out) {
  if (text.size() % 2 != 0) return false;
  out.clear();
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]);
    int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return true;
}

// Splits a line into exactly four TAB-separated fields.
bool SplitLine(std::string_view line, std::string_view (&fields)[4]) {
  // Fields may be empty. A fourth TAB makes the line invalid, since escaped values never hold a
  // raw TAB.
  std::size_t start = 0;
  for (int f = 0; f < 3; ++f) {
    std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return false;
    fields[f] = line.substr(start, tab - start);
    start = tab + 1;
  }
  fields[3] = line.substr(start);
  return fields[3].find('\t') == std::string_view::npos;
}

bool ParseLine(std::string_view line, SettingsData& data) {
  std::string_view f[4];
  if (!SplitLine(line, f)) return false;
  std::string section, name;
  // The section must be non-empty after unescaping; the name may be empty.
  if (!Unescape(f[0], section) || section.empty() || !Unescape(f[1], name)) return false;
  SettingValue value;
  if (f[2] == "dword") {
    value.kind = SettingValueKind::Dword;
    if (!ParseDword(f[3], value.dword)) return false;
  } else if (f[2] == "binary") {
    value.kind = SettingValueKind::Binary;
    if (!ParseHex(f[3], value.bytes)) return false;
  } else if (f[2] == "sz") {
    value.kind = SettingValueKind::Sz;
    if (!Unescape(f[3], value.text)) return false;
  } else {
    return false;
  }
  // Plain assignment, so a later line for the same section and name replaces an earlier one.
  data.values[{std::move(section), std::move(name)}] = std::move(value);
  return true;
}

}  // namespace

SettingValue SettingValue::FromDword(std::uint32_t v) {
  SettingValue s;
  s.kind = SettingValueKind::Dword;
  s.dword = v;
  return s;
}

SettingValue SettingValue::FromBytes(std::vector<std::uint8_t> b) {
  SettingValue s;
  s.kind = SettingValueKind::Binary;
  s.bytes = std::move(b);
  return s;
}

SettingValue SettingValue::FromSz(std::string t) {
  SettingValue s;
  s.kind = SettingValueKind::Sz;
  s.text = std::move(t);
  return s;
}

const SettingValue* SettingsData::Find(std::string_view section, std::string_view name) const {
  auto it = values.find({std::string(section), std::string(name)});
  return it == values.end() ? nullptr : &it->second;
}

void SettingsData::Set(std::string_view section, std::string_view name, SettingValue value) {
  values[{std::string(section), std::string(name)}] = std::move(value);
}

SettingsData ParseSettingsFile(std::string_view content) {
  SettingsData data;
  // The cut counts as one damaged line, and the line it cuts through may count again.
  if (content.size() > kSettingsFileMaxBytes) {
    content = content.substr(0, kSettingsFileMaxBytes);
    ++data.damagedLines;
  }
  bool first = true;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      first = false;
      // The header is recognised only on the first line and by prefix, so the version after it is
      // not checked; a first line without it is parsed like any other line.
      if (line.substr(0, kMagic.size()) == kMagic) continue;  // header: any version is read alike
    }
    if (line.empty() || line.front() == '#') continue;
    if (!ParseLine(line, data)) ++data.damagedLines;
  }
  return data;
}

std::string SettingsFileLine(std::string_view section, std::string_view name, const SettingValue& value) {
  std::string out;
  AppendEscaped(out, section);
  out += '\t';
  AppendEscaped(out, name);
  switch (value.kind) {
    case SettingValueKind::Dword: {
      out += "\tdword\t";
      char buf[16];
      // Ten digits are the most a 32-bit value needs. The value is written unsigned, so a stored
      // -1 comes back as 4294967295, which ParseDword reads to the same bits.
      auto r = std::to_chars(buf, buf + sizeof buf, value.dword);
      out.append(buf, r.ptr);
      break;
    }
    case SettingValueKind::Binary:
      out += "\tbinary\t";
      out.reserve(out.size() + value.bytes.size() * 2);
      for (std::uint8_t b : value.bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
      }
      break;
    case SettingValueKind::Sz:
      out += "\tsz\t";
      AppendEscaped(out, value.text);
      break;
  }
  return out;
}

// Entries come out in map order, by section and then name. damagedLines is not written, so skipped
// lines are gone after the next save.
std::string SerializeSettingsFile(const SettingsData& data) {
  std::string out;
  out += kMagic;
  out += '\t';
  out += std::to_string(kSettingsFileVersion);
  out += "\n# ZEP-Tools settings: section<TAB>name<TAB>dword|binary|sz<TAB>value\n";
  for (const auto& [key, value] : data.values) {
    out += SettingsFileLine(key.first, key.second, value);
    out += '\n';
  }
  return out;
}

}  // namespace zep
