/*
 * Shows the archive's datasets in a sortable, filterable table and answers the ids of the rows the
 * user picks. The constructor builds the widgets, counts every archived dataset once for the
 * total, then lists with the current filter. After that, each edit of the filter field restarts a
 * short single-shot timer whose timeout calls Refresh, which asks the archive again and replaces
 * the model's rows. UpdateState keeps the count line and the OK and Select All buttons in step
 * with the rows shown and the selection, and SelectedIds maps the selected rows of the sorted view
 * back to the model.
 */
#include "gui/archive/ArchiveDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Strings.h"
#include "archive/MeasurementArchive.h"
#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiText.h"
#include "gui/archive/ArchiveListModel.h"

namespace zep::gui {

namespace {
// Each key restarts the wait, so typing three letters quickly lists the archive once, 250 ms after
// the last key, not three times.
constexpr int kFilterDelayMs = 250;
// Dialog units, turned into pixels with the dialog's font at the end of the constructor.
constexpr int kWidthDlu = 420, kHeightDlu = 240;
}  // namespace

CArchiveDlg::CArchiveDlg(MeasurementArchive& archive, QWidget* parent)
    : QDialog(parent),
      archive_(archive),
      filter_(new QLineEdit(this)),
      table_(new QTableView(this)),
      count_(new QLabel(this)),
      selectAll_(new QPushButton(Text("archive.SelectAll"), this)),
      model_(new ArchiveListModel(this)),
      sorted_(new QSortFilterProxyModel(this)),
      delay_(new QTimer(this)) {
  setObjectName(QStringLiteral("CArchiveDlg"));
  setWindowTitle(Text("archive.DialogTitle"));
  setSizeGripEnabled(true);

  auto* label = new QLabel(Text("archive.FilterLabel"), this);
  label->setBuddy(filter_);
  filter_->setPlaceholderText(Text("archive.FilterHint"));
  filter_->setToolTip(Text("archive.FilterHint"));
  filter_->setAccessibleName(AccessibleText(Text("archive.FilterLabel")));
  filter_->setAccessibleDescription(Text("archive.FilterHint"));
  filter_->setClearButtonEnabled(true);

  // The table shows the proxy, not the model; sorting uses kSortRole so dates and counts compare
  // as values, and text columns compare without regard to case.
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(ArchiveListModel::kSortRole);
  sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  // The newest datasets come first when the dialog opens.
  table_->sortByColumn(ArchiveListModel::kDateTime, Qt::DescendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(false);
  // Only the comment column takes the extra width; the others keep the widths set from their
  // contents below.
  table_->horizontalHeader()->setSectionResizeMode(ArchiveListModel::kComment, QHeaderView::Stretch);
  table_->setAccessibleName(AccessibleText(Text("archive.DialogTitle")));
  table_->setTabKeyNavigation(false);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  selectAll_->setAccessibleName(AccessibleText(selectAll_->text()));

  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(filter_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(table_, 1);
  auto* under = new QHBoxLayout;
  under->addWidget(selectAll_);
  under->addWidget(count_, 1);
  layout->addLayout(under);
  layout->addWidget(buttons);
  setTabOrder(filter_, table_);
  setTabOrder(table_, selectAll_);
  setTabOrder(selectAll_, ok_);

  delay_->setSingleShot(true);
  delay_->setInterval(kFilterDelayMs);
  // qOverload picks the no-argument start, which restarts a running timer with the set interval.
  connect(filter_, &QLineEdit::textChanged, delay_, qOverload<>(&QTimer::start));
  connect(delay_, &QTimer::timeout, this, &CArchiveDlg::Refresh);
  connect(selectAll_, &QPushButton::clicked, table_, &QTableView::selectAll);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(table_, &QTableView::doubleClicked, this, &QDialog::accept);

  // The total is counted only here; when counting fails it stays 0 and the failure text takes the
  // place of the count line.
  const auto all = archive_.AllIds();
  if (!all) failure_ = all.error().message;
  total_ = all ? all->size() : 0;
  Refresh();
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CArchiveDlg::UpdateState);
  table_->resizeColumnsToContents();
  resize(DialogUnits(font()).Size(kWidthDlu, kHeightDlu));
  filter_->setFocus();
}

void CArchiveDlg::Refresh() {
  // Stopping a pending timeout means a direct call does not list a second time once the timer
  // fires.
  delay_->stop();
  // When listing fails the table is emptied and the failure message is shown instead of the count.
  auto rows = archive_.List(ParseArchiveFilter(Ss(filter_->text())));
  if (!rows) {
    failure_ = rows.error().message;
    model_->SetRows({});
  } else {
    model_->SetRows(std::move(*rows));
  }
  UpdateState();
}

void CArchiveDlg::UpdateState() {
  // With whole-row selection, selectedRows gives one entry per chosen row; before a selection
  // model exists the count is 0.
  const int selected = table_->selectionModel() ? static_cast<int>(table_->selectionModel()->selectedRows().size()) : 0;
  // The count string gets rows shown, total and selected in that order, e.g. 12, 40 and 3 when the
  // filter keeps 12 of 40 datasets and 3 are selected.
  count_->setText(failure_.empty() ? Qs(Substitute(LoadString("archive.Count"), {std::to_string(model_->rowCount()),
                                                                                 std::to_string(total_), std::to_string(selected)}))
                                   : Qs(failure_));
  // OK needs at least one selected row; Select All needs at least one row shown.
  ok_->setEnabled(selected > 0);
  selectAll_->setEnabled(model_->rowCount() > 0);
}

std::vector<std::int64_t> CArchiveDlg::SelectedIds() const {
  std::vector<std::int64_t> ids;
  // Walks the proxy's rows because the selection belongs to the proxy; each selected row is mapped
  // to its model row to read the id.
  for (int row = 0; row < sorted_->rowCount(); ++row)
    if (table_->selectionModel()->isRowSelected(row, {}))
      ids.push_back(model_->Row(sorted_->mapToSource(sorted_->index(row, 0)).row()).id);
  // In the order they were kept, which is the order the device listed them in.
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace zep::gui
