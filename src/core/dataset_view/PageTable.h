#pragma once
// What a dataset content page shows: a table of read-only text cells with optional column titles.
// Pages with very many rows compute their cells on demand, so opening them costs no text per value.
#include <memory>
#include <string>
#include <vector>

namespace zep {

struct PageCell {
  enum Align { kLeft, kRight };
  std::string text;
  Align align = kLeft;
  bool bold = false;  // bold text with a line along the top edge (the total rows)
};

class PageTable {
 public:
  enum SortMark { kNoMark, kAscending, kDescending };

  virtual ~PageTable() = default;
  virtual int RowCount() const = 0;
  int ColumnCount() const { return columns_; }
  virtual PageCell Cell(int row, int column) const = 0;

  // Column titles; empty for pages without a title row.
  const std::vector<std::string>& Titles() const { return titles_; }
  int SortColumn() const { return sortColumn_; }
  SortMark Mark() const { return mark_; }
  void SetSortMark(int column, SortMark mark) {
    sortColumn_ = column;
    mark_ = mark;
  }

 protected:
  explicit PageTable(int columns, std::vector<std::string> titles = {})
      : columns_(columns), titles_(std::move(titles)) {}

 private:
  int columns_;
  std::vector<std::string> titles_;
  int sortColumn_ = -1;
  SortMark mark_ = kNoMark;
};

// A table whose cells are all held.
class FixedPageTable : public PageTable {
 public:
  explicit FixedPageTable(int columns, std::vector<std::string> titles = {}) : PageTable(columns, std::move(titles)) {}
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  PageCell Cell(int row, int column) const override;
  // Appends a row; missing cells are empty.
  void AddRow(std::vector<PageCell> cells) { rows_.push_back(std::move(cells)); }
  void AddTexts(const std::vector<std::string>& texts, PageCell::Align align = PageCell::kLeft, bool bold = false);

 private:
  std::vector<std::vector<PageCell>> rows_;
};

}  // namespace zep
