/*
 * Shows the current dataset of the Read Out Data document in four tabs: Values, Plot,
 * Configuration and Exposure. OnUpdate reacts to document hints. OperationStarted only disables
 * the tabs. OperationEnded and CurrentDatasetChanged rebuild every page from the document's
 * current dataset, or hide the tabs when none is picked. An event filter on the dataset list's
 * grid and on the pages' grids turns Ctrl+Tab, Ctrl+PgDn, Ctrl+Shift+Tab and Ctrl+PgUp into tab
 * switching. Print commands are passed on to the dataset list view, which is held through a
 * QPointer.
 */
#include "gui/datalog/DatalogDatasetView.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/app/CommandIds.h"
#include "gui/widgets/GuiText.h"
#include "gui/datalog/DatalogDatabaseView.h"
#include "gui/datalog/DatalogDoc.h"
#include "gui/dataset_view/MainDlg.h"
#include "gui/dataset_view/ExposurePage.h"
#include "gui/dataset_view/PlotPage.h"
#include "app/UpdateHint.h"

namespace zep::gui {

namespace {
constexpr int kValuesTab = 681;
constexpr int kConfigurationTab = 680;
}  // namespace

// The tabs stay hidden until the first Rebuild finds a current dataset.
CDatalogDatasetView::CDatalogDatasetView(QWidget* parent) : ZEPTSView(parent), tabs_(new QTabWidget(this)) {
  setObjectName(QStringLiteral("datalogDatasetView"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  tabs_->setObjectName(QStringLiteral("datasetTabs"));
  tabs_->setDocumentMode(true);
  tabs_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs_);
}

void CDatalogDatasetView::SetDatabaseView(CDatalogDatabaseView* view) {
  databaseView_ = view;
  if (view) view->Grid()->installEventFilter(this);
}

// Works only while the tabs are visible and there are at least two. With four tabs on index 0,
// Ctrl+Shift+Tab gives step -1, and (0 - 1 + 4) % 4 = 3, so it wraps to the last tab. Adding count
// keeps the left operand from going negative.
bool CDatalogDatasetView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && tabs_->isVisible() && tabs_->count() > 1) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier) {
      int step = 0;
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown) step = 1;
      if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp) step = -1;
      if (step != 0) {
        tabs_->setCurrentIndex((tabs_->currentIndex() + step + tabs_->count()) % tabs_->count());
        // Returning true consumes the key, so the watched grid does not also act on it.
        return true;
      }
    }
  }
  return ZEPTSView::eventFilter(watched, event);
}

CDatalogDoc* CDatalogDatasetView::Doc() const { return qobject_cast<CDatalogDoc*>(GetDocument()); }

// A started operation only disables the pages, so their content stays visible; the rebuild on
// OperationEnded enables them again. Every other hint is ignored.
void CDatalogDatasetView::OnUpdate(ZEPTSView*, UpdateHint hint, const HintSubject&) {
  if (hint == UpdateHint::OperationStarted) {
    tabs_->setEnabled(false);
    return;
  }
  if (hint == UpdateHint::OperationEnded || hint == UpdateHint::CurrentDatasetChanged) Rebuild(hint);
}

void CDatalogDatasetView::Rebuild(UpdateHint hint) {
  CDatalogDoc* doc = Doc();
  const CurrentDataset* current = doc ? &doc->Current() : nullptr;
  // With no document or no picked dataset there is nothing to show, so the whole tab widget is
  // hidden.
  if (!current || !current->Dataset()) {
    tabs_->setEnabled(false);
    tabs_->hide();
    return;
  }
  // Remembered so the user stays on the same tab after the rebuild; it is -1 while there are no
  // tabs, and then nothing is restored.
  const int shownTab = tabs_->currentIndex();
  // Old hosts go with their pages; the new ones take the dataset as it is now.
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    // removeTab only detaches the page from the tab bar, so it is deleted here; the
    // exposure-to-plot connection goes with it.
    delete page;
  }
  // The Values page is chosen by the dataset's type.
  values_ = new CMainDlg(CreateValuesPage(*current, current->Dataset()->GetType()));
  plot_ = new PlotPage(*current);
  general_ = new CMainDlg(std::make_unique<CGeneralDlg>(*current));
  exposure_ = new ExposurePage(*current);
  tabs_->addTab(values_, Text(kValuesTab));
  tabs_->addTab(plot_, Text("dsv.PlotTab"));
  tabs_->addTab(general_, Text(kConfigurationTab));
  tabs_->addTab(exposure_, Text("exposure.Tab"));
  // The plot draws the limit of the standard the Exposure tab evaluates against.
  connect(exposure_, &ExposurePage::standardChanged, plot_, [this] { plot_->SetLimit(exposure_->Standard()); });
  values_->Update(hint);
  plot_->Update(hint);
  general_->Update(hint);
  exposure_->Update(hint);
  // The grids of the pages pass Ctrl+Tab and Ctrl+PgDn on here, as the list does.
  for (QWidget* page : {static_cast<QWidget*>(values_), static_cast<QWidget*>(general_), static_cast<QWidget*>(exposure_)})
    for (QAbstractItemView* grid : page->findChildren<QAbstractItemView*>()) grid->installEventFilter(this);
  // Restored before showing, so the widget never visibly shows the first tab in between.
  if (shownTab >= 0) tabs_->setCurrentIndex(shownTab);
  tabs_->setEnabled(true);
  tabs_->show();
}

// Only Print and Print Preview are handled; they are false when the list view is gone, so the
// command stays unhandled.
bool CDatalogDatasetView::OnCommand(int id) {
  if (id != cmd::kFilePrint && id != cmd::kFilePrintPreview) return false;
  CDatalogDatabaseView* list = databaseView_.data();
  return list != nullptr && list->OnCommand(id);
}

bool CDatalogDatasetView::OnUpdateCommand(int id, CommandState& state) {
  if (id != cmd::kFilePrint && id != cmd::kFilePrintPreview) return false;
  CDatalogDatabaseView* list = databaseView_.data();
  return list != nullptr && list->OnUpdateCommand(id, state);
}

}  // namespace zep::gui
