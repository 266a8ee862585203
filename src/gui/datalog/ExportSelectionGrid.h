#pragma once
// The check-box grid of the export's selection pages: a sortable table with Select All, All
// Selected and Invert Selection beside it, acting through callbacks on a core selection model.
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractTableModel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QVBoxLayout;

namespace zep::gui {

class ExportSelectionGrid : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void()> selectAll;
    std::function<void(const std::vector<std::size_t>&)> allSelected;
    std::function<void()> invert;
  };
  ExportSelectionGrid(QAbstractTableModel* model, Actions actions, QWidget* parent = nullptr);

  QTableView* View() const { return view_; }
  QPushButton* SelectAllButton() const { return selectAll_; }
  // Highlighted rows as rows of the model, in the order shown.
  std::vector<std::size_t> HighlightedRows() const;
  // Room for more buttons below the three.
  QVBoxLayout* ButtonColumn() const { return buttons_; }

 private:
  QTableView* view_ = nullptr;
  QSortFilterProxyModel* proxy_ = nullptr;
  QPushButton* selectAll_ = nullptr;
  QVBoxLayout* buttons_ = nullptr;
};

// A push button with its accessible name (the text without "&").
QPushButton* NamedButton(const QString& text, QWidget* parent);

}  // namespace zep::gui
