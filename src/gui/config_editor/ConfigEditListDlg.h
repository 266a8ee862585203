#pragma once
// One row list of the item editor: a group box named after the row table, the rows, and the
// buttons New, Import, Edit and Remove.
#include <QAbstractTableModel>
#include <QGroupBox>
#include <functional>
#include <vector>

#include "config/ConfigItem.h"

class QPushButton;
class QTableView;

namespace zep::gui {

class RowListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RowListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetItem(const CConfigItem* item, int table, bool greyed);
  // Reads the rows again (after a change or a change of the viewing form).
  void Reload();
  std::vector<std::vector<std::string>> Texts() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const CConfigItem* item_ = nullptr;
  int table_ = 0;
  bool greyed_ = false;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
};

class CConfigEditListDlg : public QGroupBox {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  // Runs a change of the item as one undoable step; true when something changed.
  using Change = std::function<bool(const std::function<bool()>& change)>;

  CConfigEditListDlg(CConfigItem& item, int table, bool editable, Change change, QWidget* parent = nullptr);

  void Reload();
  QTableView* Grid() const { return grid_; }
  QPushButton* NewButton() const { return new_; }
  QPushButton* ImportButton() const { return import_; }
  QPushButton* EditButton() const { return edit_; }
  QPushButton* RemoveButton() const { return remove_; }
  std::vector<int> SelectedRows() const;
  void SelectRow(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The rows changed (the editor refreshes Fmin/Fmax).
  void RowsChanged();

 private:
  void UpdateButtons();
  void OnNew();
  void OnImport();
  void OnEdit(int row);
  void OnRemove();
  void Import(const QString& path);
  std::function<void(int)> FollowRow();
  // Reloads and selects the first row whose texts are new, or `fallback`.
  void AfterChange(const std::vector<std::vector<std::string>>& before, int fallback);

  CConfigItem& item_;
  int table_;
  bool editable_;
  Change change_;
  RowListModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* remove_ = nullptr;
};

}  // namespace zep::gui
