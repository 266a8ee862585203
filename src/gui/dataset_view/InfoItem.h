#pragma once
// The information items of a page host's strips: a label and a value, a text, or facts that an item
// works out from the current dataset (axis, overdrive, standard, averaging).
#include <QColor>
#include <QString>

#include "app/UpdateHint.h"

class QTableWidget;

namespace zep {
class CurrentDataset;
}

namespace zep::gui {

class InfoItem {
 public:
  InfoItem(int row, int column) : row_(row), column_(column) {}
  virtual ~InfoItem() = default;
  InfoItem(const InfoItem&) = delete;
  InfoItem& operator=(const InfoItem&) = delete;

  int Row() const { return row_; }
  int Column() const { return column_; }
  void Attach(QTableWidget* strip) { strip_ = strip; }
  // Creates the item's cells in its strip.
  virtual void CreateCells() {}
  // When the current dataset changed or an operation ended, the texts are written anew.
  virtual void OnHint(UpdateHint hint);
  // Writes the item's texts into its cells.
  virtual void Refresh() = 0;

 protected:
  void SetCell(int column, const QString& text, bool bold = false, QColor color = {});
  QTableWidget* strip_ = nullptr;
  int row_, column_;
};

class LabelValueItem : public InfoItem {
 public:
  using InfoItem::InfoItem;
  void Set(const QString& label, const QString& value) {
    label_ = label;
    value_ = value;
    Refresh();
  }
  void Refresh() override;

 protected:
  QString label_, value_;
};

class TextItem : public InfoItem {
 public:
  TextItem(int row, int column, bool bold) : InfoItem(row, column), bold_(bold) {}
  void Set(const QString& text) {
    text_ = text;
    Refresh();
  }
  void Refresh() override;

 private:
  QString text_;
  bool bold_;
};

// Items that read the current dataset.
class DatasetItem : public InfoItem {
 public:
  DatasetItem(int row, int column, const CurrentDataset& current) : InfoItem(row, column), current_(current) {}

 protected:
  const CurrentDataset& current_;
};

class AxisItem : public DatasetItem {
 public:
  using DatasetItem::DatasetItem;
  void Refresh() override;
};

class OverdriveItem : public DatasetItem {
 public:
  using DatasetItem::DatasetItem;
  void Refresh() override;
};

class StandardItem : public DatasetItem {
 public:
  using DatasetItem::DatasetItem;
  void Refresh() override;
};

// Works its texts out on the hint only.
class AveragingItem : public DatasetItem {
 public:
  using DatasetItem::DatasetItem;
  void OnHint(UpdateHint hint) override;
  void Refresh() override;

 private:
  QString label_, value_;
};

}  // namespace zep::gui
