#pragma once
// A content page's table as a Qt model: cells are made when the view asks for them, so a page of a
// million rows opens as fast as one of ten.
#include <QAbstractTableModel>
#include <memory>

#include "dataset_view/PageTable.h"

namespace zep::gui {

class PageModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // True for the cells of a total row (bold, a line along the top edge).
  static constexpr int kTopLineRole = Qt::UserRole + 2;

  explicit PageModel(QObject* parent = nullptr);
  ~PageModel() override;

  void SetTable(std::unique_ptr<PageTable> table);
  const PageTable* Table() const { return table_.get(); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::unique_ptr<PageTable> table_;
};

}  // namespace zep::gui
