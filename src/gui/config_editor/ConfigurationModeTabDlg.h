#pragma once
// One of the two side panes of Device Configuration: six tabs, one item list per table of its
// document, and the button that copies the selection to the other document.
#include <QTableView>
#include <QWidget>
#include <array>
#include <vector>

#include "config/ConfigItem.h"

class QMimeData;
class QPushButton;
class QTabWidget;

namespace zep::gui {

class CConfigurationModeTabDlg;
class ConfigDocument;
class ItemListModel;

// What a pane leaves to the view that owns both panes.
class PaneHost {
 public:
  virtual ~PaneHost() = default;
  virtual void OnPaneTabChanged(CConfigurationModeTabDlg& pane, int kind) = 0;
  virtual void OnPaneSelectionChanged(CConfigurationModeTabDlg& pane) = 0;
  virtual void OnPaneContextMenu(CConfigurationModeTabDlg& pane, const QPoint& globalPos) = 0;
  virtual void OnPaneCopyButton(CConfigurationModeTabDlg& pane) = 0;
  virtual void OnPaneFocus(CConfigurationModeTabDlg& pane) = 0;
  virtual void StartDrag(CConfigurationModeTabDlg& pane) = 0;
  // Whether a drop with `ctrl` held would be taken, and the drop itself.
  virtual bool CanDrop(CConfigurationModeTabDlg& target, const QMimeData* mime, bool ctrl) = 0;
  virtual bool Drop(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl) = 0;
};

// The list grid of one tab.
class ItemListView : public QTableView {
  Q_OBJECT
 public:
  ItemListView(CConfigurationModeTabDlg& pane, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  CConfigurationModeTabDlg& pane_;
  QPoint pressPos_;
  bool leftPressed_ = false;
};

class CConfigurationModeTabDlg : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CConfigurationModeTabDlg(bool library, QWidget* parent = nullptr);
  bool IsLibrary() const { return library_; }

  void Bind(ConfigDocument* doc, PaneHost* host);
  ConfigDocument* Document() const { return doc_; }
  PaneHost* Host() const { return host_; }

  int CurrentTab() const;
  void SetCurrentTab(int kind);
  ItemListView* Grid(int kind) const { return grids_[static_cast<size_t>(kind)]; }
  ItemListView* CurrentGrid() const { return Grid(CurrentTab()); }
  QTabWidget* Tabs() const { return tabs_; }
  QPushButton* CopyButton() const { return copyButton_; }

  // Selected rows of the current grid, ascending.
  std::vector<int> SelectedRows() const;
  bool HasSelection() const { return !SelectedRows().empty(); }
  int RowCount() const;
  // Selects exactly `rows` of the current grid; the first is scrolled into view.
  void SelectRows(const std::vector<int>& rows);
  void ClearSelection();
  void SelectAll();
  // Hint 22: the current table again, its new items selected.
  void RebuildCurrent();
  // Hint 23: all six tables again.
  void RebuildAll();
  // Hint 26: the row texts again.
  void RefreshTexts();
  // Disables the grids and the tabs while a device run lasts.
  void SetBusy(bool busy);

 private:
  void OnSelectionChanged();

  bool library_;
  ConfigDocument* doc_ = nullptr;
  PaneHost* host_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  std::array<ItemListView*, kTableKindCount> grids_{};
  std::array<ItemListModel*, kTableKindCount> models_{};
  QPushButton* copyButton_ = nullptr;
  bool quiet_ = false;  // selection changes made by the program itself are not reported
};

}  // namespace zep::gui
