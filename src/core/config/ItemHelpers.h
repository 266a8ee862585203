#pragma once
// Small helpers shared by the item implementations (not part of the public model).
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "config/ConfigItem.h"
#include "base/Text.h"

namespace zep::itemdetail {

// Sorts rows by key, keeping their order otherwise; answers the new index of the row at `track`.
template <typename Row, typename Key>
int SortRows(std::vector<Row>& rows, Key key, int track = -1) {
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(rows[a]) < key(rows[b]); });
  bool sorted = true;
  for (size_t i = 0; i < order.size(); ++i) sorted = sorted && order[i] == i;
  if (sorted) return track;
  std::vector<Row> result;
  result.reserve(rows.size());
  int newIndex = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (static_cast<int>(order[i]) == track) newIndex = static_cast<int>(i);
    result.push_back(std::move(rows[order[i]]));
  }
  rows = std::move(result);
  return newIndex;
}

template <typename Row>
void EraseRows(std::vector<Row>& rows, std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (auto it = indices.rbegin(); it != indices.rend(); ++it)
    if (*it >= 0 && static_cast<size_t>(*it) < rows.size()) rows.erase(rows.begin() + *it);
}

// The loop of every ImportRows: rows of `width` tokens; `full()` stops it; `addRow(fields)` checks one
// row, adds it when valid and answers the broken rule (empty when added). Nothing is imported when
// the tokens are not a whole number of rows.
template <typename Full, typename AddRow>
int ImportTokenRows(const std::vector<std::string>& tokens, size_t width, Full full, AddRow addRow,
                    ImportReport* report) {
  ImportReport local;
  ImportReport& r = report ? *report : local;
  r = ImportReport();
  if (tokens.size() % width != 0) return 0;
  for (size_t i = 0; i + width <= tokens.size(); i += width) {
    if (full()) {
      r.reachedMax = true;
      break;
    }
    RowCheck refused = addRow(&tokens[i]);
    if (refused.empty()) {
      ++r.added;
    } else if (r.firstRefused < 0) {
      r.firstRefused = static_cast<int>(i / width);
      r.reason = std::move(refused);
    }
  }
  return r.added;
}

// Appends "a,b,c" field by field.
inline void AppendField(std::string& record, const std::string& value, bool first = false) {
  if (!first) record += ',';
  record += value;
}

// Reads a row count token (ParseInteger; must be accepted, 0..maxRows).
bool ReadRowCount(const std::string& token, int maxRows, int& count);

// Message of a string-table entry with "%.2f" placeholders filled in order.
std::string FormatFixedMessage(std::string_view name, std::initializer_list<double> values);

std::string Message(std::string_view name);

// The first `length` characters of a UTF-8 text.
inline std::string CutToLength(const std::string& text, size_t length) { return Utf8Prefix(text, length); }

}  // namespace zep::itemdetail
