#include "gui/datalog/DatalogDatasetView.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/app/CommandIds.h"
#include "gui/widgets/GuiText.h"
#include "gui/datalog/DatalogDatabaseView.h"
#include "gui/datalog/DatalogDoc.h"
#include "gui/dataset_view/MainDlg.h"
#include "gui/dataset_view/PlotPage.h"
#include "app/UpdateHint.h"

namespace zep::gui {

namespace {
constexpr int kValuesTab = 681;
constexpr int kConfigurationTab = 680;
}  // namespace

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

CDatalogDoc* CDatalogDatasetView::Doc() const { return qobject_cast<CDatalogDoc*>(GetDocument()); }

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
  if (!current || !current->Dataset()) {
    tabs_->setEnabled(false);
    tabs_->hide();
    return;
  }
  const int shownTab = tabs_->currentIndex();
  // Old hosts go with their pages; the new ones take the dataset as it is now.
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    delete page;
  }
  values_ = new CMainDlg(CreateValuesPage(*current, current->Dataset()->GetType()));
  plot_ = new PlotPage(*current);
  general_ = new CMainDlg(std::make_unique<CGeneralDlg>(*current));
  tabs_->addTab(values_, Text(kValuesTab));
  tabs_->addTab(plot_, Text("dsv.PlotTab"));
  tabs_->addTab(general_, Text(kConfigurationTab));
  values_->Update(hint);
  plot_->Update(hint);
  general_->Update(hint);
  if (shownTab >= 0) tabs_->setCurrentIndex(shownTab);
  tabs_->setEnabled(true);
  tabs_->show();
}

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
