/*
 * Loads a whole zip file into memory and finds members through its central directory. A stored
 * member is copied out, and any other is inflated as raw deflate. A worksheet or workbook XML part
 * is then scanned with plain string searches for cell, text and sheet-name tags; entity escapes
 * are undone.
 */
#pragma once
// Reads back what the XLSX export wrote: the parts of the zip package and the cells of a sheet.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zep::test {

class ZipFile {
 public:
  // With ate, tellg gives the file size. An unreadable file gives -1, which is clamped to 0, so
  // bytes_ is empty.
  explicit ZipFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    bytes_.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  }
  // 22 bytes is the fixed size of the zip end-of-central-directory record.
  bool Ok() const { return bytes_.size() > 22; }

  // The stored or deflated member `name`; empty when absent.
  std::string Read(const std::string& name) const {
    // Searches backward from the last place the end record could start, so a trailing archive
    // comment is skipped.
    std::size_t eocd = bytes_.size() - 22;
    while (eocd > 0 && U32(eocd) != 0x06054b50) --eocd;
    // Fields of the end record: the entry count at +10 and the central directory offset at +16.
    std::size_t count = U16(eocd + 10);
    std::size_t pos = U32(eocd + 16);
    // Each central directory entry has a 46-byte fixed part, then its name, extra field and
    // comment. The walk stops once an entry would run past the data.
    for (std::size_t i = 0; i < count && pos + 46 <= bytes_.size(); ++i) {
      std::size_t nameLen = U16(pos + 28), extra = U16(pos + 30), comment = U16(pos + 32);
      std::string member(bytes_.data() + pos + 46, nameLen);
      if (member == name) {
        std::size_t local = U32(pos + 42);
        std::size_t method = U16(pos + 10);
        std::size_t csize = U32(pos + 20), usize = U32(pos + 24);
        // The local header is 30 bytes plus its own name and extra lengths, which can differ from
        // the central entry's. Example: a local header at 0 with a 15-byte name and no extra puts
        // the data at 45.
        std::size_t data = local + 30 + U16(local + 26) + U16(local + 28);
        if (method == 0) return std::string(bytes_.data() + data, csize);
        std::string out(usize, '\0');
        z_stream z{};
        // A negative window size tells zlib to expect raw deflate with no zlib header, as zip
        // stores it.
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.data() + data));
        z.avail_in = static_cast<uInt>(csize);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(usize);
        inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return out;
      }
      pos += 46 + nameLen + extra + comment;
    }
    return {};
  }

 private:
  // Zip integers are little-endian: bytes 0x34 0x12 give 0x1234.
  std::uint32_t U16(std::size_t at) const {
    return static_cast<std::uint8_t>(bytes_[at]) | static_cast<std::uint8_t>(bytes_[at + 1]) << 8;
  }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::string bytes_;
};

struct Cell {
  bool isText = false;
  // Any s attribute on the cell tag sets this, whatever the style index.
  bool bold = false;  // style index other than 0
  std::string value;
};

inline std::string Unescape(std::string s) {
  const std::pair<const char*, const char*> map[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  // &amp; is replaced last, so "&amp;lt;" becomes the text "&lt;" and not "<".
  for (auto [from, to] : map)
    for (std::size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, std::strlen(from), to);
  return s;
}

// Cells of a worksheet part by reference ("A1").
inline std::map<std::string, Cell> SheetCells(const std::string& xml) {
  std::map<std::string, Cell> cells;
  std::size_t p = 0;
  while ((p = xml.find("<c r=\"", p)) != std::string::npos) {
    std::size_t refEnd = xml.find('"', p + 6);
    std::string ref = xml.substr(p + 6, refEnd - p - 6);
    std::size_t tagEnd = xml.find('>', p);
    std::string tag = xml.substr(p, tagEnd - p);
    Cell c;
    // For a t="s" cell with no <t> element, value ends up as the <v> content.
    c.isText = tag.find("t=\"inlineStr\"") != std::string::npos || tag.find("t=\"s\"") != std::string::npos;
    c.bold = tag.find(" s=\"") != std::string::npos;
    std::size_t close = xml.find("</c>", tagEnd);
    std::string inner = xml.substr(tagEnd + 1, close - tagEnd - 1);
    std::size_t v = inner.find("<t");
    if (c.isText && v != std::string::npos) {
      std::size_t s = inner.find('>', v) + 1;
      c.value = Unescape(inner.substr(s, inner.find("</t>", s) - s));
    } else if ((v = inner.find("<v>")) != std::string::npos) {
      c.value = inner.substr(v + 3, inner.find("</v>") - v - 3);
    }
    cells[ref] = c;
    // Resuming at the </c> keeps the next search from matching inside this cell.
    p = close;
  }
  return cells;
}

// Sheet names in workbook order.
inline std::vector<std::string> SheetNames(const std::string& workbookXml) {
  std::vector<std::string> names;
  std::size_t p = 0;
  while ((p = workbookXml.find("<sheet name=\"", p)) != std::string::npos) {
    std::size_t e = workbookXml.find('"', p + 13);
    names.push_back(Unescape(workbookXml.substr(p + 13, e - p - 13)));
    // The search resumes after the closing quote of this name.
    p = e;
  }
  return names;
}

}  // namespace zep::test
