#pragma once
// The list grid of one table of a document in a pane: one column, one row per item in table order.
#include <QAbstractTableModel>
#include <vector>

#include "config/ConfigDoc.h"

namespace zep::gui {

class ItemListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  ItemListModel(TableKind kind, QObject* parent = nullptr) : QAbstractTableModel(parent), kind_(kind) {}

  void SetDocument(const CAbstractConfigDoc* doc);
  TableKind Kind() const { return kind_; }
  // Reads the table again; answers the rows whose items were not listed before.
  std::vector<int> Rebuild();
  // The row texts changed (a name was edited).
  void RefreshTexts();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  TableKind kind_;
  const CAbstractConfigDoc* doc_ = nullptr;
  std::vector<const CConfigItem*> items_;
};

// The text of an item's row: the long name; a setup's name, a blank and its date and time.
std::string ItemListText(const CConfigItem& item);
// The row's tool tip: the item's short name, frequency range and calibration date, as far as the
// item has them, one "Caption: value" line each.
std::string ItemToolTipText(const CConfigItem& item);

}  // namespace zep::gui
