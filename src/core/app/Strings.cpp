/*
 * Holds the string table in memory. On first use, every built-in string file is parsed into one
 * map by number and one by name. LoadLanguageFile parses a file into the same maps, replacing
 * matching keys. LoadString returns a reference into a map, and Substitute fills placeholders in a
 * loaded text.
 */
#include "app/Strings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace zep::detail {
std::vector<std::string_view> BuiltinStringFiles();  // generated from resources/strings
}

namespace zep {
namespace {

struct Table {
  std::map<int, std::string> byNumber;
  std::map<std::string, std::string, std::less<>> byName;
};

// Unknown escapes keep their backslash and a trailing backslash stays, so no input is rejected.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char c = text[++i];
      switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += '\\'; out += c; break;
      }
    } else {
      out += text[i];
    }
  }
  return out;
}

// Lines are "KEY<TAB>TEXT"; KEY is a number or a name; "#" starts a comment line.
void ParseInto(std::string_view content, Table& table) {
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    std::string_view key = line.substr(0, tab);
    std::string text = Unescape(line.substr(tab + 1));
    int number = 0;
    // A key is a number only when the whole key parses as an int, so "12" and "-3" go to byNumber
    // and "12a" goes to byName.
    auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
    if (ec == std::errc() && p == key.data() + key.size())
      table.byNumber[number] = std::move(text);
    else
      table.byName[std::string(key)] = std::move(text);
  }
}

Table& TheTable() {
  static Table table = [] {
    Table t;
    for (std::string_view file : detail::BuiltinStringFiles()) ParseInto(file, t);
    return t;
  }();
  return table;
}

std::mutex& TableMutex() {
  static std::mutex m;
  return m;
}

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

const std::string& LoadString(int id) {
  Table& t = TheTable();
  auto it = t.byNumber.find(id);
  // The empty text is a static, so the returned reference stays valid.
  return it == t.byNumber.end() ? Empty() : it->second;
}

const std::string& LoadString(std::string_view name) {
  Table& t = TheTable();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? Empty() : it->second;
}

bool LoadLanguageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  std::lock_guard lock(TableMutex());
  // Entries are assigned over, so references already returned keep pointing at the same string
  // objects, whose text may now differ.
  ParseInto(buf.str(), TheTable());
  return true;
}

// Each placeholder takes the next argument as given, with no number formatting. Once the arguments
// run out, placeholders vanish, and extra arguments are ignored. Any run of 'l' is accepted, and
// an unknown letter keeps the '%'. For example, "%s of %d%%" with {"3","5"} gives "3 of 5%".
std::string Substitute(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size() + 32);
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && format[j] == 'l') ++j;
    if (j < format.size() && (format[j] == 's' || format[j] == 'd' || format[j] == 'u' || format[j] == 'i')) {
      if (next != args.end()) out += *next++;
      i = j;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace zep
