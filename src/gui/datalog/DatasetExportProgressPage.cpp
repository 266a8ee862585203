/*
 * When it becomes active, the page starts an ExportWorker on the store with the saved export
 * format and the path given by SetPath, and follows the worker's notifications through a callback.
 * The notifications drive the progress bar and the dataset name. Done moves the wizard to the
 * finish page, while Failed, or a failed start, ends the wizard as rejected. The finished_ flag
 * turns later notifications and Cancel into no-ops.
 */
#include "gui/datalog/DatasetExportProgressPage.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "gui/widgets/FinishPage.h"
#include "gui/widgets/GenericWizardDlg.h"

namespace zep::gui {

CDatasetExportProgressPage::CDatasetExportProgressPage(const CDatasetTree& store, Dispatcher& dispatcher,
                                                       Prompts& prompts, QWidget* parent)
    : CWizardPage(kTemplate, parent), store_(store), dispatcher_(dispatcher), prompts_(prompts) {
  auto* exporting = new QLabel(Text("wizard.ExportExporting"), this);
  bar_ = new QProgressBar(this);
  bar_->setAccessibleName(AccessibleText(exporting->text()));
  // A 0..0 range shows a busy indicator until kRange gives the total.
  bar_->setRange(0, 0);
  bar_->setValue(0);
  auto* caption = new QLabel(Text("wizard.ExportCurrentDataset"), this);
  name_ = new QLabel(this);
  name_->setAccessibleName(AccessibleText(caption->text()));
  name_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  auto* layout = new QGridLayout(this);
  layout->addWidget(exporting, 0, 0, 1, 2);
  layout->addWidget(bar_, 1, 0, 1, 2);
  layout->addWidget(caption, 2, 0);
  layout->addWidget(name_, 2, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(3, 1);
}

CDatasetExportProgressPage::~CDatasetExportProgressPage() = default;  // the worker stops and is waited for

QString CDatasetExportProgressPage::CurrentName() const { return name_->text(); }

void CDatasetExportProgressPage::OnCreatePage() {
  // Both flags are reset when the page is created, before any activation.
  running_ = false;
  finished_ = false;
}

void CDatasetExportProgressPage::OnActivate() {
  params_ = LoadExportFormat();
  worker_ = std::make_unique<ExportWorker>(dispatcher_, prompts_);
  // Guarded by a QPointer, so a notification that arrives after the page is destroyed is dropped.
  QPointer<CDatasetExportProgressPage> self(this);
  const bool started = worker_->Start(store_, params_, Ss(path_), [self](const ExportNotification& n) {
    if (self) self->OnNotification(n);
  });
  // A failed start shows the message and ends the wizard; finished_ keeps a later Cancel from
  // waiting on a worker.
  if (!started) {
    ShowProgramMessage(6, mb::kOk | mb::kIconStop);
    finished_ = true;
    Wizard()->EndWizard(QDialog::Rejected);
    return;
  }
  running_ = true;
}

void CDatasetExportProgressPage::OnNotification(const ExportNotification& n) {
  if (finished_) return;
  switch (n.code) {
    // For example, value 12 sets a 0..12 range; each kStep adds one, so the bar is full after 12
    // steps.
    case exportcode::kRange:
      bar_->setRange(0, n.value);
      bar_->setValue(0);
      break;
    case exportcode::kStep:
      bar_->setValue(bar_->value() + 1);
      break;
    case exportcode::kName:
      name_->setText(Qs(n.datasetName));
      break;
    case exportcode::kDone:
      finished_ = true;
      running_ = false;
      Wizard()->ShowPage(CFinishPage::kTemplate);
      break;
    case exportcode::kFailed:
      finished_ = true;
      running_ = false;
      Wizard()->EndWizard(QDialog::Rejected);
      break;
    default: break;
  }
}

// Blocks until the worker has stopped; finished_ then drops any notification still in flight.
void CDatasetExportProgressPage::OnWizardCancel() {
  if (finished_) return;
  if (worker_) {
    worker_->RequestStop();
    worker_->Wait();
  }
  running_ = false;
  finished_ = true;
}

}  // namespace zep::gui
