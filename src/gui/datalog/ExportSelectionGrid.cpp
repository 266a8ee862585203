/*
 * Builds the export selection grid. A table view shows the given model through a sort proxy that
 * sorts on kExportSortRole. Beside the view is a column of three buttons that only invoke the
 * supplied callbacks. All Selected passes the highlighted rows, mapped back to model rows in
 * display order.
 */
#include "gui/datalog/ExportSelectionGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/GuiText.h"
#include "gui/datalog/ExportWizardSelectionModel.h"
#include "gui/widgets/WizardPage.h"

namespace zep::gui {

// Declared in the header so that other dialogs can make the same kind of button.
QPushButton* NamedButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAccessibleName(AccessibleText(text));
  return button;
}

ExportSelectionGrid::ExportSelectionGrid(QAbstractTableModel* model, Actions actions, QWidget* parent)
    : QWidget(parent) {
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model);
  // Sorting uses kExportSortRole rather than the display text, so dates sort by time and numbered
  // columns sort numerically.
  proxy_->setSortRole(kExportSortRole);
  view_ = new QTableView(this);
  view_->setModel(proxy_);
  view_->setSortingEnabled(true);
  view_->sortByColumn(0, Qt::AscendingOrder);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view_->setWordWrap(false);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->setAccessibleName(Text("wizard.ExportGridName"));

  selectAll_ = NamedButton(Text("wizard.ExportSelectAll"), this);
  auto* allSelected = NamedButton(Text("wizard.ExportAllSelected"), this);
  auto* invert = NamedButton(Text("wizard.ExportInvert"), this);
  // Each lambda captures its callback by value, so `actions` may be a temporary.
  connect(selectAll_, &QPushButton::clicked, this, [a = actions.selectAll] { a(); });
  connect(allSelected, &QPushButton::clicked, this, [this, a = actions.allSelected] { a(HighlightedRows()); });
  connect(invert, &QPushButton::clicked, this, [a = actions.invert] { a(); });

  buttons_ = new QVBoxLayout;
  buttons_->addWidget(selectAll_);
  buttons_->addWidget(allSelected);
  buttons_->addWidget(invert);
  buttons_->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons_);
}

// Pairs each selected view row with its source row and sorts the pairs by view row. Example: view
// rows 2 and 0 mapping to source rows 1 and 5 give {5, 1}.
std::vector<std::size_t> ExportSelectionGrid::HighlightedRows() const {
  std::vector<std::pair<int, std::size_t>> shown;
  for (const QModelIndex& index : view_->selectionModel()->selectedRows())
    shown.emplace_back(index.row(), static_cast<std::size_t>(proxy_->mapToSource(index).row()));
  // selectedRows need not come in display order; sorting by view row puts the result in the order
  // shown.
  std::sort(shown.begin(), shown.end());
  std::vector<std::size_t> rows;
  for (const auto& s : shown) rows.push_back(s.second);
  return rows;
}

}  // namespace zep::gui
