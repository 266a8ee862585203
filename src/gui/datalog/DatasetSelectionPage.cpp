/*
 * Runs the export wizard's dataset page. A combo box of devices, sorted by serial number, chooses
 * which device's dataset headers fill rows_, and an ExportSelectionGrid shows them through
 * ExportDatasetTableModel. Selections live in the headers, so CanGoNext looks across every device,
 * not just the shown one. Changes from the grid's buttons, the sub-indices dialog or a check box
 * all end in UpdateWizardButtons. OnCreatePage fills the device list; OnActivate then shows the
 * remembered device.
 */
#include "gui/datalog/DatasetSelectionPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/GuiText.h"
#include "datalog/DatasetTree.h"
#include "gui/datalog/ExportSelectionGrid.h"
#include "gui/datalog/ExportWizardSelectionModel.h"
#include "gui/datalog/SubDatasetDlg.h"

namespace zep::gui {

CDatasetSelectionPage::CDatasetSelectionPage(CDatasetTree& store, QWidget* parent)
    : CWizardPage(kTemplate, parent), store_(store) {
  rows_.showSubIndices = true;
  model_ = new ExportDatasetTableModel(rows_, this);
  // Changes reported by the selection model repaint the grid.
  rows_.onChanged = [this] { model_->Refresh(); };
  grid_ = new ExportSelectionGrid(model_,
                                  {[this] {
                                     rows_.SelectAll();
                                     Changed();
                                   },
                                   [this](const std::vector<std::size_t>& rows) {
                                     rows_.AllSelected(rows);
                                     Changed();
                                   },
                                   [this] {
                                     rows_.InvertSelection();
                                     Changed();
                                   }},
                                  this);
  subIndices_ = NamedButton(Text("wizard.ExportSubIndices"), grid_);
  // Placed at index 3 of the grid's button column.
  grid_->ButtonColumn()->insertWidget(3, subIndices_);
  connect(subIndices_, &QPushButton::clicked, this, &CDatasetSelectionPage::SelectSubIndices);
  // Check box clicks change data without going through Changed, so Next is re-evaluated here.
  connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdateWizardButtons(); });

  auto* label = new QLabel(Text("wizard.ExportDeviceLabel"), this);
  devices_ = new QComboBox(this);
  label->setBuddy(devices_);
  devices_->setAccessibleName(AccessibleText(label->text()));
  // activated fires only on a user's choice, not on the setCurrentIndex in OnActivate, which calls
  // ShowDevice itself.
  connect(devices_, &QComboBox::activated, this, [this](int index) { ShowDevice(index); });

  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(devices_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
}

void CDatasetSelectionPage::OnCreatePage() {
  store_.SetAllFlags(false);
  QList<QPair<QString, int>> entries;
  for (std::size_t i = 0; i < store_.DeviceCount(); ++i)
    entries.append({Qs(store_.DeviceAt(i)->Device().SerialNumber()), static_cast<int>(i)});
  // A sorted list, each entry keeping its device node.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  devices_->clear();
  for (const auto& e : entries) devices_->addItem(e.first, e.second);
}

void CDatasetSelectionPage::OnActivate() {
  // A remembered index that no longer fits the list falls back to 0; with no devices, ShowDevice
  // then finds no item data.
  if (remembered_ < 0 || remembered_ >= devices_->count()) remembered_ = 0;
  devices_->setCurrentIndex(remembered_);
  // With one device there is nothing to choose, so the list is disabled, and TakesFocus focuses
  // Select All instead.
  devices_->setEnabled(devices_->count() > 1);
  ShowDevice(remembered_);
}

void CDatasetSelectionPage::ShowDevice(int listIndex) {
  remembered_ = listIndex;
  std::vector<CDatasetHeader*> headers;
  const QVariant node = devices_->itemData(listIndex);
  // An index without item data, as on an empty list, leaves headers empty, so the grid shows no
  // rows.
  if (node.isValid()) {
    const CDeviceNode* device = store_.DeviceAt(static_cast<std::size_t>(node.toInt()));
    for (std::size_t i = 0; i < device->DatasetCount(); ++i) headers.push_back(device->DatasetAt(i)->Header());
  }
  rows_.SetRows(std::move(headers));
  UpdateWizardButtons();
  // Once the page is laid out: the grid's viewport has its real width then.
  QTimer::singleShot(0, this, &CDatasetSelectionPage::FitWindowToGrid);
}

void CDatasetSelectionPage::FitWindowToGrid() {
  QTableView* view = grid_->View();
  if (!isVisible() || !view->model()) return;
  // The stretched last column would report the space it fills, not what its texts need.
  view->horizontalHeader()->setStretchLastSection(false);
  view->resizeColumnsToContents();
  int needed = 0;
  for (int c = 0; c < view->model()->columnCount(); ++c) needed += view->columnWidth(c);
  view->horizontalHeader()->setStretchLastSection(true);
  // Example: columns needing 700 px in a 600 px viewport give missing = 100, so a 900 px window
  // grows to 1000 plus the frame width, capped at the screen's available width. The window is only
  // ever widened.
  const int missing = needed - view->viewport()->width();
  if (missing <= 0) return;
  QWidget* top = window();
  int width = top->width() + missing + view->frameWidth();
  if (const QScreen* screen = top->screen()) width = std::min(width, screen->availableGeometry().width());
  top->resize(width, top->height());
}

bool CDatasetSelectionPage::CanGoNext() const {
  for (std::size_t d = 0; d < store_.DeviceCount(); ++d) {
    const CDeviceNode* device = store_.DeviceAt(d);
    for (std::size_t i = 0; i < device->DatasetCount(); ++i)
      if (device->DatasetAt(i)->Header()->AnySelected()) return true;
  }
  return false;
}

bool CDatasetSelectionPage::TakesFocus() const {
  // Returns false when Next is already possible, leaving focus where it is; otherwise focus moves
  // to the control that starts a selection.
  if (CanGoNext()) return false;
  if (devices_->count() < 2)
    grid_->SelectAllButton()->setFocus();
  else
    devices_->setFocus();
  return true;
}

void CDatasetSelectionPage::Changed() {
  model_->Refresh();
  UpdateWizardButtons();
}

void CDatasetSelectionPage::SelectSubIndices() {
  const std::vector<std::size_t> highlighted = grid_->HighlightedRows();
  if (highlighted.empty()) return;
  CDatasetHeader& header = rows_.Header(highlighted.front());
  if (header.SubCount() < 2) return;
  CSubDatasetDlg dialog(header, this);
  dialog.exec();
  // The grid is repainted and Next re-evaluated after the dialog closes, however it was closed.
  Changed();
}

}  // namespace zep::gui
