/*
 * Provides the dataset-view pages that show the current dataset in a read-only grid. CEmbeddedDlg
 * owns the grid and its PageModel. On a relevant update, it asks the subclass's Build for a
 * PageTable and installs it. It then sets the header and sort indicator, fits the columns and
 * calls AfterFill. Info items come from PagePlacements for the page kind and dataset type, split
 * into left and right by their header flag. CLISTDlg and CUMTSDlg remember particular items as
 * they are added and fill them in AfterFill. CreateValuesPage picks the page class from a type
 * code.
 */
#include "gui/dataset_view/ContentPages.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "datalog/DatasetData.h"
#include "datalog/ExportFormat.h"
#include "dataset_view/CurrentDataset.h"
#include "gui/dataset_view/InfoItem.h"
#include "dataset_view/InfoItems.h"
#include "gui/dataset_view/PageCellDelegate.h"
#include "gui/dataset_view/PageModel.h"
#include "app/UpdateHint.h"

namespace zep::gui {

namespace {

// Enough rows to fit the columns of a page; the rest follow the same formats.
constexpr int kFitSampleRows = 200;

// Gives 0 when no dataset is current.
int TypeOf(const CurrentDataset& current) {
  const CDatasetData* data = current.Dataset();
  return data ? data->GetType() : 0;
}

}  // namespace

CEmbeddedDlg::CEmbeddedDlg(const CurrentDataset& current, PageKind kind, QWidget* parent)
    : QWidget(parent), current_(current), kind_(kind), grid_(new QTableView(this)), model_(new PageModel(this)) {
  grid_->setObjectName(QStringLiteral("pageGrid"));
  grid_->setModel(model_);
  grid_->setItemDelegate(new PageCellDelegate(grid_));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setTabKeyNavigation(false);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of the font height plus 6 pixels.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setStretchLastSection(true);
  // Resizing to contents measures at most kFitSampleRows rows, so fitting stays quick on long
  // tables.
  grid_->horizontalHeader()->setResizeContentsPrecision(kFitSampleRows);
  grid_->setWordWrap(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  // Giving the page focus passes it to the grid.
  setFocusProxy(grid_);
}

CEmbeddedDlg::~CEmbeddedDlg() = default;

// For each placement whose header flag matches, creates an item of that kind at its row and
// column. Standard, Axis, Overdrive and Averaging items read current_; LabelValue and Text items
// do not.
void CEmbeddedDlg::AddItems(InfoItemList& list, bool header) {
  const int type = TypeOf(current_);
  for (const ItemPlacement& p : PagePlacements(kind_, type)) {
    if (p.header != header) continue;
    switch (p.kind) {
      case ItemKind::Standard: list.push_back(std::make_unique<StandardItem>(p.row, p.column, current_)); break;
      case ItemKind::Axis: list.push_back(std::make_unique<AxisItem>(p.row, p.column, current_)); break;
      case ItemKind::Overdrive: list.push_back(std::make_unique<OverdriveItem>(p.row, p.column, current_)); break;
      case ItemKind::Averaging: list.push_back(std::make_unique<AveragingItem>(p.row, p.column, current_)); break;
      case ItemKind::LabelValue: list.push_back(std::make_unique<LabelValueItem>(p.row, p.column)); break;
      case ItemKind::Text: list.push_back(std::make_unique<TextItem>(p.row, p.column, false)); break;
      case ItemKind::BoldText: list.push_back(std::make_unique<TextItem>(p.row, p.column, true)); break;
    }
  }
}

void CEmbeddedDlg::AddLeftItems(InfoItemList& list) { AddItems(list, true); }

void CEmbeddedDlg::AddRightItems(InfoItemList& list) { AddItems(list, false); }

void CEmbeddedDlg::OnDatasetUpdate(UpdateHint hint) {
  // Only these two hints rebuild the table; all others are ignored.
  if (hint != UpdateHint::CurrentDatasetChanged && hint != UpdateHint::OperationEnded) return;
  // With no current dataset, the grid keeps its last table.
  if (!current_.Dataset()) return;
  model_->SetTable(Build());
  const PageTable* table = model_->Table();
  // The header row is hidden when the table has no titles.
  grid_->horizontalHeader()->setVisible(!table->Titles().empty());
  // The indicator is shown only when the table has both a sort column and a mark.
  if (table->SortColumn() >= 0 && table->Mark() != PageTable::kNoMark) {
    grid_->horizontalHeader()->setSortIndicatorShown(true);
    grid_->horizontalHeader()->setSortIndicator(
        table->SortColumn(), table->Mark() == PageTable::kAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  } else {
    grid_->horizontalHeader()->setSortIndicatorShown(false);
  }
  // The columns are fitted before AfterFill runs.
  FitColumns();
  AfterFill();
}

void CEmbeddedDlg::FitColumns() {
  // Every column except the last is fitted; the last one stretches to fill the rest.
  for (int c = 0; c + 1 < model_->columnCount(); ++c) grid_->resizeColumnToContents(c);
}

CGeneralDlg::CGeneralDlg(const CurrentDataset& current, QWidget* parent)
    : CEmbeddedDlg(current, PageKind::General, parent) {
  setObjectName(QStringLiteral("generalPage"));
  grid_->setAccessibleName(Text(str::kDatasetConfigurationGrid));
}

// The General and Values pages are built with the stored export format; the other pages take only
// the dataset.
std::unique_ptr<PageTable> CGeneralDlg::Build() { return BuildGeneralPage(current_, LoadExportFormat()); }

CValuesDlg::CValuesDlg(const CurrentDataset& current, QWidget* parent)
    : CEmbeddedDlg(current, PageKind::Values, parent) {
  setObjectName(QStringLiteral("valuesPage"));
  grid_->setAccessibleName(Text(str::kDatasetValuesGrid));
}

std::unique_ptr<PageTable> CValuesDlg::Build() { return BuildValuesPage(current_, LoadExportFormat()); }

CSafetyDlg::CSafetyDlg(const CurrentDataset& current, QWidget* parent)
    : CEmbeddedDlg(current, PageKind::Safety, parent) {
  setObjectName(QStringLiteral("safetyPage"));
  grid_->setAccessibleName(Text(str::kDatasetValuesGrid));
}

std::unique_ptr<PageTable> CSafetyDlg::Build() { return BuildSafetyPage(current_); }

CLISTDlg::CLISTDlg(const CurrentDataset& current, QWidget* parent) : CEmbeddedDlg(current, PageKind::List, parent) {
  setObjectName(QStringLiteral("listPage"));
  grid_->setAccessibleName(Text(str::kDatasetValuesGrid));
}

// After the base adds its items, scans the whole list; the last LabelValueItem found becomes
// resolution_.
void CLISTDlg::AddLeftItems(InfoItemList& list) {
  CEmbeddedDlg::AddLeftItems(list);
  for (auto& item : list)
    if (auto* lv = dynamic_cast<LabelValueItem*>(item.get())) resolution_ = lv;
}

std::unique_ptr<PageTable> CLISTDlg::Build() { return BuildListPage(current_); }

void CLISTDlg::AfterFill() {
  const auto* list = dynamic_cast<const CListData*>(current_.Dataset());
  // Fills the item only when it was found and the current dataset is a CListData.
  if (resolution_ && list) resolution_->Set(Text("dsv.TimeResolution"), Qs(ListResolutionText(list->timeResolution)));
}

CUMTSDlg::CUMTSDlg(const CurrentDataset& current, QWidget* parent) : CEmbeddedDlg(current, PageKind::Umts, parent) {
  setObjectName(QStringLiteral("umtsPage"));
  grid_->setAccessibleName(Text(str::kDatasetValuesGrid));
}

// Inspects only the items this call added, from `first` on. The last LabelValueItem becomes
// fcent_. A TextItem in column 3 becomes extrapolation_; otherwise rows 1, 2 and 3 pick the other
// texts, and any remaining TextItem is ignored.
void CUMTSDlg::AddRightItems(InfoItemList& list) {
  const std::size_t first = list.size();
  CEmbeddedDlg::AddRightItems(list);
  for (std::size_t i = first; i < list.size(); ++i) {
    InfoItem* item = list[i].get();
    if (auto* lv = dynamic_cast<LabelValueItem*>(item)) fcent_ = lv;
    auto* text = dynamic_cast<TextItem*>(item);
    if (!text) continue;
    if (item->Column() == 3) extrapolation_ = text;
    else if (item->Row() == 1) noCodes_ = text;
    else if (item->Row() == 2) algorithm_ = text;
    else if (item->Row() == 3) tableKind_ = text;
  }
}

std::unique_ptr<PageTable> CUMTSDlg::Build() { return BuildUmtsPage(current_); }

void CUMTSDlg::AfterFill() {
  // Only kUtab datasets get these facts; other types keep the texts as created.
  if (TypeOf(current_) != dstype::kUtab) return;
  const UmtsFacts facts = UmtsPageFacts(current_);
  if (noCodes_) noCodes_->Set(Qs(facts.noCodes));
  if (algorithm_) algorithm_->Set(Qs(facts.algorithm));
  if (tableKind_) tableKind_->Set(Qs(facts.tableKind));
  if (extrapolation_) extrapolation_->Set(Qs(facts.extrapolation));
  if (fcent_) fcent_->Set(Qs(facts.fcentLabel), Qs(facts.fcentValue));
}

std::unique_ptr<CEmbeddedDlg> CreateValuesPage(const CurrentDataset& current, int typeCode) {
  // Kinds other than the four listed, such as General, give nullptr.
  switch (ValuesPageKind(typeCode)) {
    case PageKind::Values: return std::make_unique<CValuesDlg>(current);
    case PageKind::Safety: return std::make_unique<CSafetyDlg>(current);
    case PageKind::List: return std::make_unique<CLISTDlg>(current);
    case PageKind::Umts: return std::make_unique<CUMTSDlg>(current);
    default: return nullptr;
  }
}

}  // namespace zep::gui
