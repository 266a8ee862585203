/*
 * Shows the datasets of the document's first device as a list. While the store has none, it shows
 * instead a panel with buttons for the commands that fill it. Document hints drive a
 * DatasetListModel: during a read-out, datasets are appended one at a time while the model is
 * marked busy, and the list is rebuilt when the operation ends. Selection flows both ways between
 * the list and the document's current dataset, and quietSelection_ keeps changes made by code from
 * echoing back. Print, preview, PDF export and the measurement report are handled here, and each
 * uses the first device of the store.
 */
#include "gui/datalog/DatalogDatabaseView.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/app/CommandIds.h"
#include "gui/app/CommandRegistry.h"
#include "gui/widgets/GuiText.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/datalog/DatalogDoc.h"
#include "gui/datalog/DatasetListModel.h"
#include "datalog/DatasetReadout.h"
#include "gui/datalog/ExpandButtonDelegate.h"
#include "link/Session.h"
#include "gui/report/MeasurementReportDlg.h"
#include "gui/report/ReportPrint.h"

namespace zep::gui {

namespace {
constexpr int kDatalogToolbar = 130;
}  // namespace

CDatalogDatabaseView::CDatalogDatabaseView(CMainFrame* frame, QWidget* parent) : ZEPTSView(parent), frame_(frame) {
  setObjectName(QStringLiteral("datalogDatabaseView"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);

  model_ = new DatasetListModel(this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("datasetList"));
  grid_->setAccessibleName(QStringLiteral("Datasets"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for the pages; the arrows move within it.
  grid_->setTabKeyNavigation(false);
  grid_->setSortingEnabled(true);
  // Rows can be sorted by clicking a header, but no sort arrow is shown.
  grid_->horizontalHeader()->setSortIndicatorShown(false);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  // Column 0 gets the expand button delegate, and eventFilter gives the keyboard the same expand
  // and collapse.
  grid_->setItemDelegateForColumn(0, new ExpandButtonDelegate(grid_));
  grid_->installEventFilter(this);
  // The list starts hidden, and the empty panel shows until FullFill finds a device.
  grid_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  BuildEmptyPanel();
  layout->addWidget(empty_);

  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CDatalogDatabaseView::OnSelectionChanged);
  // A reset loses the selection, so the document's current dataset is selected again.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { ShowCurrentRow(); });
  // Measuring the columns reads up to a thousand rows: done for rows the user opens, not for each
  // dataset a read-out appends (the columns are fitted once when it ends).
  connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
    if (!model_->Busy()) FitColumns();
  });
  // Removing rows refits the columns even during a read-out.
  connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { FitColumns(); });
}

CDatalogDoc* CDatalogDatabaseView::Doc() const { return qobject_cast<CDatalogDoc*>(GetDocument()); }

void CDatalogDatabaseView::OnInitialUpdate() {
  // The tool bar is loaded once per view, however often the initial update comes.
  if (frame_ && !toolbarLoaded_) {
    frame_->LoadToolBar(kDatalogToolbar);
    toolbarLoaded_ = true;
  }
  // UniqueConnection keeps a repeated initial update from connecting the signal twice.
  if (CDatalogDoc* doc = Doc())
    connect(doc, &CDatalogDoc::storeAboutToBeReplaced, this, &CDatalogDatabaseView::OnStoreReplaced,
            Qt::UniqueConnection);
  FullFill();
}

void CDatalogDatabaseView::OnUpdate(ZEPTSView*, UpdateHint hint, const HintSubject& subject) {
  CDatalogDoc* doc = Doc();
  if (!doc) return;
  Session* session = doc->ActiveSession();
  const bool running = session && session->IsOperationRunning();
  switch (hint) {
    case UpdateHint::OperationStarted:
      model_->SetBusy(true);
      break;
    // Busy follows whether an operation still runs, so the rows-inserted handler fits columns only
    // once the read-out is over.
    case UpdateHint::DatasetAdded: {
      model_->SetBusy(running);
      CDatasetTree* store = doc->Store();
      CDeviceNode* node = subject.deviceNode;
      if (!store || store->DeviceCount() == 0) {
        FullFill();
        break;
      }
      // A hint without a device node means the first device; datasets of any other device are not
      // shown and are ignored.
      if (!node) node = store->DeviceAt(0);
      if (node != store->DeviceAt(0)) break;
      // If the list is empty or its first row is not this device's first dataset, a new read-out
      // has begun and the list is rebuilt. Otherwise only the newest dataset is appended and
      // scrolled into view.
      if (model_->rowCount() == 0 || model_->Rows().At(0).node != node->DatasetAt(0)) {
        // The first dataset of a read-out: columns, titles and the rows so far.
        FullFill();
      } else if (model_->AppendLast(*node)) {
        ShowList(true);
        grid_->scrollTo(model_->index(model_->rowCount() - 1, 0));
      }
      break;
    }
    case UpdateHint::OperationEnded:
      model_->SetBusy(running);
      // The rebuild also fits the columns once for the whole read-out.
      FullFill();
      break;
    case UpdateHint::ConnectRequested:
      // Starting the diagnostics leaves no dataset current; the views showing it hear of it.
      if (session && session->pendingAction() == action::kDiagnostics) doc->ClearCurrent(true);
      break;
    case UpdateHint::CurrentDatasetChanged:
      // Only an emptied current dataset clears the selection here. It is done quietly so that
      // OnSelectionChanged does not clear the document a second time.
      if (doc->Current().GetState() == CurrentDataset::kEmpty) {
        quietSelection_ = true;
        grid_->clearSelection();
        quietSelection_ = false;
      }
      break;
    default:
      break;
  }
}

// The model is emptied before its store is replaced, because its rows point at the store's nodes.
void CDatalogDatabaseView::OnStoreReplaced() { model_->Clear(); }

void CDatalogDatabaseView::FullFill() {
  CDatalogDoc* doc = Doc();
  CDatasetTree* store = doc ? doc->Store() : nullptr;
  if (store && store->DeviceCount() > 0) {
    model_->Fill(store->DeviceAt(0));
    FitColumns();
    ShowList(true);
  } else {
    model_->Clear();
    ShowList(false);
    if (doc) doc->ClearCurrent(false);
  }
}

void CDatalogDatabaseView::BuildEmptyPanel() {
  empty_ = new QWidget(this);
  empty_->setObjectName(QStringLiteral("emptyReadout"));
  auto* layout = new QVBoxLayout(empty_);
  layout->setContentsMargins(16, 16, 16, 16);
  auto* hint = new QLabel(Text("gui.ReadoutEmpty"), empty_);
  hint->setWordWrap(true);
  hint->setTextFormat(Qt::PlainText);
  layout->addWidget(hint);
  layout->addSpacing(8);
  // Each button is the menu's command: the same text, the same rule for when it can run.
  for (const int id : {cmd::kLoadFromDevice, cmd::kOpenFromArchive, cmd::kOpenDatasetsFile}) {
    // A command that the registry does not know gives a button with no text or tip.
    const Command* command = InstalledCommands().Find(id);
    auto* button = new QPushButton(command ? CommandText(*command) : QString(), empty_);
    button->setProperty("commandId", id);
    if (command) button->setToolTip(CommandPrompt(*command));
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, [this, id] {
      if (frame_) frame_->ExecuteCommand(id);
    });
    // The button follows its QAction's enabled state now and on every change; without a frame or
    // an action it stays enabled.
    if (QAction* action = frame_ ? frame_->Action(id) : nullptr) {
      button->setEnabled(action->isEnabled());
      connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    }
    layout->addWidget(button);
  }
  layout->addStretch(1);
  // One width for the three, the widest's.
  int width = 0;
  // Two passes are needed because the widest size hint is known only after all buttons exist: for
  // example, widths 90, 120 and 110 all become 120.
  for (QPushButton* b : empty_->findChildren<QPushButton*>()) width = std::max(width, b->sizeHint().width());
  for (QPushButton* b : empty_->findChildren<QPushButton*>()) b->setMinimumWidth(width);
}

QPushButton* CDatalogDatabaseView::EmptyButton(int id) const {
  for (QPushButton* b : empty_->findChildren<QPushButton*>())
    if (b->property("commandId").toInt() == id) return b;
  return nullptr;
}

void CDatalogDatabaseView::ShowList(bool shown) {
  grid_->setVisible(shown);
  empty_->setVisible(!shown);
}

void CDatalogDatabaseView::FitColumns() {
  // The last column is skipped because it stretches: with four columns, only columns 0 to 2 are
  // fitted.
  for (int c = 0; c + 1 < model_->columnCount(); ++c) grid_->resizeColumnToContents(c);
}

void CDatalogDatabaseView::ShowCurrentRow() {
  CDatalogDoc* doc = Doc();
  if (!doc) return;
  const CurrentDataset& current = doc->Current();
  quietSelection_ = true;
  // A picked dataset's row is looked up with its sub index plus one. Any other state, or a row not
  // found in the list, clears the selection.
  const int row = current.GetState() == CurrentDataset::kPicked
                      ? model_->RowOf(current.Entry(), current.SubIndex() + 1)
                      : -1;
  if (row >= 0)
    grid_->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  else
    grid_->clearSelection();
  quietSelection_ = false;
}

void CDatalogDatabaseView::OnSelectionChanged() {
  if (quietSelection_) return;
  CDatalogDoc* doc = Doc();
  // Selection changes made by code, or on an empty list, leave the document alone.
  if (!doc || model_->rowCount() == 0) return;
  const QModelIndexList rows = grid_->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    doc->ClearCurrent(true);
    return;
  }
  // In single selection the first selected row is the whole selection, and its node and sub row
  // become the document's current dataset.
  const auto& row = model_->Rows().At(static_cast<std::size_t>(rows.first().row()));
  doc->SelectRow(row.node, row.sub);
  grid_->setFocus();
}

bool CDatalogDatabaseView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    // The keyboard opens and closes a dataset's sub rows: "+" or Right opens, "-" or Left closes.
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int row = grid_->currentIndex().row();
    // Plus and Minus are always consumed. Right and Left are consumed only when they expanded or
    // collapsed something; otherwise they pass on and move between cells.
    if (row >= 0 && (key == Qt::Key_Plus || key == Qt::Key_Right)) return model_->Expand(row) || key == Qt::Key_Plus;
    if (row >= 0 && (key == Qt::Key_Minus || key == Qt::Key_Left)) return model_->Collapse(row) || key == Qt::Key_Minus;
  }
  return ZEPTSView::eventFilter(watched, event);
}

bool CDatalogDatabaseView::PrintEnabled() const {
  CDatalogDoc* doc = Doc();
  Session* s = doc ? doc->ActiveSession() : nullptr;
  // Having no active session counts as busy, so printing needs a session that is not connecting,
  // not searching and not running an operation.
  const bool busy = !s || s->state() == ConnectionState::Connecting || s->state() == ConnectionState::Searching ||
                    s->IsOperationRunning();
  return doc && doc->Store() && doc->Store()->DeviceCount() > 0 && !busy;
}

bool CDatalogDatabaseView::OnUpdateCommand(int id, CommandState& state) {
  // Only the print, preview, PDF and report commands are claimed here; any other id returns false
  // for another handler.
  if (id != cmd::kFilePrint && id != cmd::kFilePrintPreview && id != cmd::kFileExportPdf &&
      id != cmd::kMeasurementReport)
    return false;
  state.enabled = PrintEnabled();
  return true;
}

bool CDatalogDatabaseView::OnCommand(int id) {
  if (id == cmd::kFilePrint) {
    OnFilePrint();
    return true;
  }
  if (id == cmd::kFilePrintPreview) {
    OnFilePrintPreview();
    return true;
  }
  if (id == cmd::kFileExportPdf) {
    OutputSummary(ReportOutput::Pdf);
    return true;
  }
  if (id == cmd::kMeasurementReport) {
    OnMeasurementReport();
    return true;
  }
  return false;
}

void CDatalogDatabaseView::OnFilePrint() { OutputSummary(ReportOutput::Print); }

void CDatalogDatabaseView::OnFilePrintPreview() { OutputSummary(ReportOutput::Preview); }

void CDatalogDatabaseView::OutputSummary(ReportOutput output) {
  // Rechecks the same rule that enables the command.
  if (!PrintEnabled()) return;
  CDatalogDoc* doc = Doc();
  PrintReadout(this, *doc->Store(), ReadoutReportDevice::From(doc->ShownDevice()), output);
}

void CDatalogDatabaseView::OnMeasurementReport() {
  if (!PrintEnabled()) return;
  CDatalogDoc* doc = Doc();
  const CDatasetTree& store = *doc->Store();
  // The datasets of the selected rows, by their place in the list of the first device.
  std::vector<std::size_t> selected;
  const CDeviceNode* device = store.DeviceAt(0);
  // Selected rows are mapped to dataset indexes of the first device, and a dataset reached through
  // several rows is added only once.
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) {
    const auto& row = model_->Rows().At(static_cast<std::size_t>(index.row()));
    for (std::size_t i = 0; device && i < device->DatasetCount(); ++i)
      if (device->DatasetAt(i) == row.node && std::find(selected.begin(), selected.end(), i) == selected.end())
        selected.push_back(i);
  }
  MeasurementReport(this, store, ReadoutReportDevice::From(doc->ShownDevice()), std::move(selected));
}

}  // namespace zep::gui
