/*
 * Shows a DiagnosticsList as a read-only table of names and values, with Save and Close buttons.
 * Save opens a Qt file dialog whose default suffix follows the chosen filter and passes the path
 * to SaveTo, which writes through SaveDiagnosticsFile and shows a message box when that fails.
 * Column widths are recomputed on every show and resize. An optional callback set with SetOnClose
 * runs at most once, in done, before the dialog closes by any route.
 */
#include "gui/diagnostics/DeviceDiagnosticsDlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "datalog/ExportFormat.h"

namespace zep::gui {
namespace {

constexpr int kCaptionStringId = 546;
constexpr int kCsvFilterId = 18;
constexpr int kTextFilterId = 19;

// "Text Files (*.txt)|*.txt" -> "Text Files (*.txt)": the part a Qt file dialog shows.
QString QtFilter(int id) {
  // The string holds a display part and a pattern part separated by '|'. Only the part before the
  // first '|' is kept; a string without one is returned whole.
  const QString filter = Text(id);
  const auto bar = filter.indexOf(QLatin1Char('|'));
  return bar < 0 ? filter : filter.left(bar);
}

}  // namespace

CDeviceDiagnosticsDlg::CDeviceDiagnosticsDlg(DiagnosticsList list, std::string suggestedName, QWidget* parent)
    : QDialog(parent), list_(std::move(list)), suggestedName_(std::move(suggestedName)) {
  setWindowTitle(Text(kCaptionStringId));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* label = new QLabel(Text("gui.DiagDlgLabel"), this);
  // One row per list item; the table is filled once, here, and not updated later.
  grid_ = new QTableWidget(static_cast<int>(list_.size()), 2, this);
  grid_->setObjectName(QStringLiteral("diagnosticsGrid"));
  label->setBuddy(grid_);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Rows are one text line plus 6 pixels high; the same height sizes the dialog below.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  for (int row = 0; row < static_cast<int>(list_.size()); ++row) {
    const DiagnosticsItem& item = list_[static_cast<size_t>(row)];
    grid_->setItem(row, 0, new QTableWidgetItem(Qs(item.name)));
    grid_->setItem(row, 1, new QTableWidgetItem(Qs(item.value)));
  }

  auto* save = new QPushButton(Text("gui.DiagDlgSave"), this);
  auto* close = new QPushButton(Text("gui.DiagDlgClose"), this);
  // Close is the default button, so Enter closes the dialog.
  close->setDefault(true);
  connect(save, &QPushButton::clicked, this, &CDeviceDiagnosticsDlg::OnSave);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  // Tall enough for the whole list when the screen allows it.
  const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
  // Height is the rows, plus four rows for the label and buttons, plus 24 pixels. Example: 10
  // items at 20 pixels give 304.
  resize(460, static_cast<int>(list_.size()) * rowHeight + 4 * rowHeight + 24);
}

void CDeviceDiagnosticsDlg::FitColumns() {
  // Two halves of the grid, less the scroll bar when one is shown and two pixels of border.
  const QScrollBar* bar = grid_->verticalScrollBar();
  const int s = bar->isVisible() ? bar->width() : 0;
  // Example: a 400-pixel viewport with a visible 16-pixel bar gives width 416, a first column of
  // 200 and a second of 416 - 200 - 16 - 2 = 198.
  const int width = grid_->viewport()->width() + (bar->isVisible() ? bar->width() : 0);
  const int first = (width - s) / 2;
  grid_->setColumnWidth(0, first);
  grid_->setColumnWidth(1, std::max(0, width - first - s - 2));
}

void CDeviceDiagnosticsDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The viewport width is only settled after layout, so the columns are refitted on every resize.
  FitColumns();
}

void CDeviceDiagnosticsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Also fitted at show, when the scroll bar's visibility is first known.
  FitColumns();
}

void CDeviceDiagnosticsDlg::OnSave() {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({QtFilter(kTextFilterId), QtFilter(kCsvFilterId)});
  // The suffix is added to a name typed without one; it starts as txt to match the first filter.
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(Qs(suggestedName_));
  // The dialog lives in this stack frame through exec, so capturing it by reference stays valid.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(filter.contains(QStringLiteral("*.csv")) ? QStringLiteral("csv") : QStringLiteral("txt"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveTo(dialog.selectedFiles().first());
}

bool CDeviceDiagnosticsDlg::SaveTo(const QString& path) {
  if (SaveDiagnosticsFile(Ss(path), list_, LocaleListSeparator())) return true;
  ShowProgramMessage(Qs(SaveFailedMessage(Ss(path))), mb::kIconStop);
  return false;
}

void CDeviceDiagnosticsDlg::done(int result) {
  if (onClose_) {
    // The callback is moved out and cleared before it runs, so a second done call, including one
    // made from inside the callback, does not run it again.
    auto onClose = std::move(onClose_);
    onClose_ = nullptr;
    onClose();
  }
  QDialog::done(result);
}

}  // namespace zep::gui
