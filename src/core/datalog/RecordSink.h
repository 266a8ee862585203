#pragma once
// Where the lines of an exported record go: a CSV block or the rows of a worksheet. Records emit
// fields line by line; the sink decides how a field is written.
#include <cstddef>
#include <functional>
#include <string_view>

namespace zep {

// How a field is written to a worksheet; CSV writes every kind as its text.
enum class CellKind { Text, Real, Frequency, Integer };

class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Text in UTF-8 (titles, keywords, names, dates).
  virtual void Text(std::string_view text) = 0;
  // Text that came from the device or the user (names, comments): it may hold anything.
  virtual void ForeignText(std::string_view text) { Text(text); }
  // A number in its export text (ASCII, with the chosen decimal symbol).
  virtual void Number(std::string_view exportText, CellKind kind) = 0;
  virtual void EndLine() = 0;
  // A table of `count` lines under one heading line: `headings` writes the heading fields and
  // `line(i)` the fields of line i, each without the line end. Lines come in order unless the sink
  // lays the table out otherwise (a worksheet continues a long table in further columns).
  virtual void Table(std::size_t count, const std::function<void()>& headings,
                     const std::function<void(std::size_t)>& line) {
    headings();
    EndLine();
    for (std::size_t i = 0; i < count; ++i) {
      line(i);
      EndLine();
    }
  }
};

}  // namespace zep
