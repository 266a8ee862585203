#pragma once
// The item editor: the property grid of the one selected item and its row lists. Every edit goes
// into the item at once, as one undoable step of its document.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "config/ConfigItem.h"

class QLabel;
class QTableView;
class QVBoxLayout;

namespace zep::gui {

class CConfigEditListDlg;
class ConfigDocument;
class PropertyGridModel;

class ItemEditHost {
 public:
  virtual ~ItemEditHost() = default;
  // Runs `change` on item `index` of `kind` in `doc` as one undoable step; true when it changed.
  virtual bool ChangeItem(ConfigDocument& doc, TableKind kind, int index, const std::function<bool()>& change) = 0;
};

class CConfigEditTableDlg : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CConfigEditTableDlg(ItemEditHost& host, QWidget* parent = nullptr);

  // Shows item `index` of `kind` in `doc`; a null document hides the editor.
  void ShowItem(ConfigDocument* doc, TableKind kind, int index);
  void HideItem() { ShowItem(nullptr, TableKind::Antennas, -1); }
  bool IsShowingItem() const { return item_ != nullptr; }
  CConfigItem* Item() const { return item_; }

  QTableView* PropertyGrid() const { return grid_; }
  // The line above the grid that says why a standard cannot be edited; hidden otherwise.
  QLabel* LockNote() const { return lockNote_; }
  PropertyGridModel* PropertyModel() const { return model_; }
  const std::vector<CConfigEditListDlg*>& RowLists() const { return lists_; }

 private:
  void BuildRows();
  bool Commit(int row, const QVariant& value);
  void ClearLists();
  void FitGrid();

  ItemEditHost& host_;
  QPointer<ConfigDocument> doc_;
  TableKind kind_ = TableKind::Antennas;
  int index_ = -1;
  CConfigItem* item_ = nullptr;
  QLabel* lockNote_ = nullptr;
  QTableView* grid_ = nullptr;
  PropertyGridModel* model_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
  QWidget* filler_ = nullptr;
  std::vector<CConfigEditListDlg*> lists_;
};

}  // namespace zep::gui
