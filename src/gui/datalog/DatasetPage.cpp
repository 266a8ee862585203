/*
 * Builds the dataset selection page on a DatasetSelectionModel that holds the rows and their check
 * states. DatasetSelectionTableModel shows those rows through order_, a permutation of source row
 * numbers, so sorting the grid never reorders the selection itself. Each read or write maps a
 * shown row through SourceRow first. CDatasetPage owns that model, the grid, a filter field and
 * four buttons. Button clicks call the selection directly, check box clicks go through setData,
 * and the filter hides grid rows rather than removing them.
 */
#include "gui/datalog/DatasetPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "base/Text.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

namespace {

constexpr int kSelectAllId = 1014;
constexpr int kAllSelectedId = 1015;
constexpr int kInvertId = 1016;
constexpr int kSubIndicesId = 1017;

// Parses leading decimal digits; text that does not start with a digit leaves value at 0, so "12a"
// gives 12 while "x" and " 7" give 0.
int Number(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

QPushButton* MakeButton(const char* textName, int id, QWidget* parent) {
  auto* b = new QPushButton(Text(textName), parent);
  // Button(id) finds a button again through this property.
  b->setProperty("buttonId", id);
  // The accessible name is the caption without its mnemonic marker.
  b->setAccessibleName(Qs(StripMnemonic(Ss(Text(textName)))));
  return b;
}

}  // namespace

DatasetSelectionTableModel::DatasetSelectionTableModel(DatasetSelectionModel& selection, QObject* parent)
    : QAbstractTableModel(parent), selection_(selection) {
  // Starts as the identity order: shown row i is source row i.
  for (std::size_t i = 0; i < selection_.RowCount(); ++i) order_.push_back(i);
}

int DatasetSelectionTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int DatasetSelectionTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : DatasetSelectionModel::kColumnCount;
}

QVariant DatasetSelectionTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::size_t row = SourceRow(index.row());
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return Qs(selection_.Text(row, index.column()));
  // Only the index column carries a check box; the three selection states map to Qt's checked,
  // partially checked and unchecked.
  if (role == Qt::CheckStateRole && index.column() == DatasetSelectionModel::kIndex) {
    switch (selection_.CheckState(row)) {
      case DatasetSelectionModel::Check::Checked: return Qt::Checked;
      case DatasetSelectionModel::Check::Indeterminate: return Qt::PartiallyChecked;
      default: return Qt::Unchecked;
    }
  }
  return {};
}

bool DatasetSelectionTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || index.column() != 0 || !selection_.Enabled()) return false;
  // A click on an indeterminate box checks it; on a checked box unchecks it.
  const std::size_t row = SourceRow(index.row());
  // The state is derived from the current one, so an unchecked box also becomes checked.
  const bool checked = selection_.CheckState(row) != DatasetSelectionModel::Check::Checked;
  (void)value;
  selection_.SetChecked(row, checked);
  return true;
}

QVariant DatasetSelectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  return Qs(DatasetSelectionModel::ColumnTitle(section));
}

Qt::ItemFlags DatasetSelectionTableModel::flags(const QModelIndex& index) const {
  // While the selection is disabled, no cell can be selected, clicked or checked.
  if (!index.isValid() || !selection_.Enabled()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

void DatasetSelectionTableModel::sort(int column, Qt::SortOrder order) {
  beginResetModel();
  auto key = [this, column](std::size_t a, std::size_t b) {
    switch (column) {
      case DatasetSelectionModel::kIndex: return a < b;
      case DatasetSelectionModel::kDateTime: {
        const OleDate x = selection_.SortTime(a), y = selection_.SortTime(b);
        // Invalid times sort before valid ones and compare equal among themselves; two valid times
        // compare by their day counts.
        return x.IsValid() && y.IsValid() ? x.days() < y.days() : !x.IsValid() && y.IsValid();
      }
      // Sub counts compare as numbers, so 10 sorts after 9 rather than before it as text would.
      case DatasetSelectionModel::kSub: return Number(selection_.Text(a, column)) < Number(selection_.Text(b, column));
      default: return selection_.Text(a, column) < selection_.Text(b, column);
    }
  };
  // Descending swaps the arguments instead of negating, so under stable_sort equal keys keep their
  // previous order in both directions.
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    return order == Qt::AscendingOrder ? key(a, b) : key(b, a);
  });
  endResetModel();
}

void DatasetSelectionTableModel::Refresh() {
  // Announces every cell as changed, so views re-read texts and check states after the selection
  // changed elsewhere.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

CDatasetPage::CDatasetPage(DatasetSelectionModel& selection, QWidget* parent)
    : QWidget(parent),
      selection_(selection),
      model_(new DatasetSelectionTableModel(selection, this)),
      grid_(new QTableView(this)),
      selectAll_(MakeButton("dsv.SelectAll", kSelectAllId, this)),
      allSelected_(MakeButton("dsv.AllSelected", kAllSelectedId, this)),
      invert_(MakeButton("dsv.Invert", kInvertId, this)),
      subIndices_(MakeButton("dsv.SubIndices", kSubIndicesId, this)) {
  setObjectName(QStringLiteral("datasetPage"));
  auto* filterLabel = new QLabel(Text("dsv.Filter"), this);
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("datasetFilter"));
  filter_->setClearButtonEnabled(true);
  filter_->setPlaceholderText(Text("dsv.FilterHint"));
  filterLabel->setBuddy(filter_);
  // The field takes its accessible name from the label's text, and the hint doubles as its
  // description.
  filter_->setAccessibleName(AccessibleText(filterLabel->text()));
  filter_->setAccessibleDescription(filter_->placeholderText());
  auto* label = new QLabel(Text("dsv.Available"), this);
  label->setBuddy(grid_);
  grid_->setObjectName(QStringLiteral("selectionGrid"));
  grid_->setAccessibleName(AccessibleText(Text("dsv.Available")));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSortingEnabled(true);
  // With sorting enabled this sorts the model by column 0; the modelReset connection below is not
  // made yet, so no filter runs here.
  grid_->sortByColumn(0, Qt::AscendingOrder);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->resizeColumnsToContents();
  // The sub-indices button is shown only when the selection asks for it.
  subIndices_->setVisible(selection.showSubIndices);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(selectAll_);
  buttons->addWidget(allSelected_);
  buttons->addWidget(invert_);
  buttons->addWidget(subIndices_);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(filter_, 1);
  layout->addLayout(filterRow);
  layout->addWidget(label);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);

  connect(filter_, &QLineEdit::textChanged, this, &CDatasetPage::ApplyFilter);
  // Sorting resets the rows: the hidden ones are found again.
  connect(model_, &QAbstractItemModel::modelReset, this, &CDatasetPage::ApplyFilter);
  connect(selectAll_, &QPushButton::clicked, this, [this] { selection_.SelectAll(); });
  connect(allSelected_, &QPushButton::clicked, this, [this] {
    std::vector<std::size_t> rows;
    // Highlighted grid rows are translated to source rows, so the selection receives its own
    // numbering whatever the sort order.
    for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) rows.push_back(model_->SourceRow(i.row()));
    selection_.AllSelected(rows);
  });
  connect(invert_, &QPushButton::clicked, this, [this] { selection_.InvertSelection(); });
  connect(subIndices_, &QPushButton::clicked, this, [this] {
    const QModelIndex i = grid_->currentIndex();
    // Without a current cell the click does nothing.
    if (i.isValid()) emit selectSubIndices(model_->SourceRow(i.row()));
  });
}

QPushButton* CDatasetPage::Button(int id) const {
  // Returns the first of the four buttons whose buttonId equals id, or nullptr for any other id.
  for (QPushButton* b : {selectAll_, allSelected_, invert_, subIndices_})
    if (b->property("buttonId").toInt() == id) return b;
  return nullptr;
}

void CDatasetPage::ApplyFilter() {
  // simplified() trims and collapses runs of whitespace, so "  a   b " becomes "a b".
  const std::string words = Ss(filter_->text().simplified());
  // Ten thousand rows and no filter: nothing to hide, nothing to walk.
  if (words.empty() && !filtered_) return;
  filtered_ = !words.empty();
  // Clearing the field after a filter sets filtered_ to false, so this pass shows every row again.
  for (int r = 0; r < model_->rowCount(); ++r)
    grid_->setRowHidden(r, filtered_ && !selection_.RowMatches(model_->SourceRow(r), words));
}

void CDatasetPage::Refresh() {
  model_->Refresh();
  // Check boxes are already blocked by flags(); this also greys the grid and all four buttons.
  const bool on = selection_.Enabled();
  grid_->setEnabled(on);
  for (QPushButton* b : {selectAll_, allSelected_, invert_, subIndices_}) b->setEnabled(on);
}

}  // namespace zep::gui
