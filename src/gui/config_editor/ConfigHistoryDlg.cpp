/*
 * Builds the Configuration History dialog from a list of kept configurations, one table row per
 * entry in the given order, and ends it with a Choice code. Compare either calls the installed
 * handler and stays open, or closes with kCompare. Open and Restore close with their own codes,
 * and Close rejects, giving kClose. The buttons follow the number of selected rows, and the caller
 * reads Selected() after exec returns.
 */
#include "gui/config_editor/ConfigHistoryDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/ConfigDiff.h"
#include "config/ConfigItem.h"
#include "datalog/UserDates.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {
namespace {

QString DirectionText(ConfigDirection direction) {
  switch (direction) {
    case ConfigDirection::Sent: return Text("cfged.HistorySent");
    case ConfigDirection::Backup: return Text("cfged.HistoryBackup");
    // Any direction other than Sent and Backup is shown as a read.
    default: return Text("cfged.HistoryRead");
  }
}


}  // namespace

CConfigHistoryDlg::CConfigHistoryDlg(std::vector<KeptConfiguration> entries, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)) {
  setWindowTitle(Text("cfged.HistoryCaption"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(Text("cfged.HistoryIntro"), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  list_ = new QTableWidget(static_cast<int>(entries_.size()), 4, this);
  // The four column titles come from one localized string split at commas.
  list_->setHorizontalHeaderLabels(Text("cfged.HistoryColumns").split(QLatin1Char(',')));
  list_->setAccessibleName(Text("cfged.HistoryListName"));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  // Tab leaves the table for the buttons instead of moving between cells.
  list_->setTabKeyNavigation(false);
  // The archive keeps UTC; the list shows the local time in the user's date format.
  const UserDateFormat dates = LoadUserDateFormat();
  for (size_t r = 0; r < entries_.size(); ++r) {
    const KeptConfiguration& e = entries_[r];
    std::string counts;
    // The counts cell lists each table's caption with its item count, indexed by the kind's
    // integer value; two kinds with 3 and 0 items give "caption 3, caption 0".
    for (TableKind kind : kAllTableKinds)
      counts += (counts.empty() ? "" : ", ") + TableCaption(kind) + " " +
                std::to_string(e.counts[static_cast<size_t>(ToInt(kind))]);
    const QString cells[4] = {Qs(FormatUtcTextAsLocal(e.time, dates)), Qs(e.serialNumber), DirectionText(e.direction), Qs(counts)};
    for (int c = 0; c < 4; ++c) list_->setItem(static_cast<int>(r), c, new QTableWidgetItem(cells[c]));
  }
  list_->resizeColumnsToContents();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setMinimumSize(960, 240);
  layout->addWidget(list_, 1);

  auto* buttons = new QDialogButtonBox(this);
  compare_ = buttons->addButton(Text("cfged.HistoryCompare"), QDialogButtonBox::ActionRole);
  open_ = buttons->addButton(Text("cfged.HistoryOpen"), QDialogButtonBox::ActionRole);
  restore_ = buttons->addButton(Text("cfged.HistoryRestore"), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(compare_, &QPushButton::clicked, this, [this] {
    if (onCompare_)
      onCompare_(Selected());
    else
      done(kCompare);
  });
  connect(open_, &QPushButton::clicked, this, [this] { done(kOpen); });
  connect(restore_, &QPushButton::clicked, this, [this] { done(kRestore); });
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  layout->addWidget(buttons);
  // The first row is selected at the start, so with any entries the single-entry buttons begin
  // enabled.
  if (!entries_.empty()) list_->selectRow(0);
  UpdateButtons();
}

std::vector<std::int64_t> CConfigHistoryDlg::Selected() const {
  std::vector<std::int64_t> ids;
  // The table is filled in entries_ order and sorting is not enabled, so a row number is also the
  // index into entries_.
  for (const QModelIndex& index : list_->selectionModel()->selectedRows())
    ids.push_back(entries_[static_cast<size_t>(index.row())].id);
  // Sorting through reverse iterators puts the largest id first, so {4, 9} becomes {9, 4}; callers
  // take back() as the oldest entry.
  std::sort(ids.rbegin(), ids.rend());
  return ids;
}

void CConfigHistoryDlg::UpdateButtons() {
  const size_t n = Selected().size();
  // Compare takes one or two entries; Open and Restore take exactly one.
  compare_->setEnabled(n == 1 || n == 2);
  open_->setEnabled(n == 1);
  restore_->setEnabled(n == 1);
}

}  // namespace zep::gui
