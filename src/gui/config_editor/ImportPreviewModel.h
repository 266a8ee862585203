#pragma once
// The import preview as a table: one row per line, one column per field; the headings carry the
// line numbers (" *" inside the chosen range) and the captions of the fields the columns feed.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "config/TableImport.h"

namespace zep::gui {

class ImportPreviewModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // New cells, headings and range together, so a view is reset once per change.
  void Show(ImportPreview preview, std::vector<QString> columnHeads, std::vector<bool> chosenLines);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  ImportPreview preview_;
  std::vector<QString> columnHeads_;
  std::vector<bool> chosenLines_;
};

}  // namespace zep::gui
