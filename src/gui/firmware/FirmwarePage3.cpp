/*
 * Runs the firmware wizard's transfer page. On activation it resets its three steps, opens the
 * loader's ports and starts a FirmwareTransfer for the file chosen on the file page. The
 * transfer's notifications move the countdown, enable each step in turn and fill the two bars.
 * Each of the three final notifications sets done_ and stops the transfer. Once the wizard is the
 * top modal window, it then returns to the file page, goes to the finish page or ends the wizard.
 * Cancel asks for confirmation using the texts CancelStateTexts gives for the stage reached.
 */
#include "gui/firmware/FirmwarePage3.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "gui/firmware/FirmwarePage2.h"
#include "firmware/FirmwareMessages.h"
#include "firmware/LoaderPorts.h"
#include "gui/link/CommDlg.h"
#include "link/CommParameters.h"
#include "link/SerialPort.h"
#include "gui/widgets/FinishPage.h"
#include "gui/widgets/GenericWizardDlg.h"

namespace zep::gui {
namespace {

// The delay between checks in WhenWizardOnTop for another modal window to close.
constexpr int kRetryOnTopMs = 50;

QLabel* Caption(const char* name, QWidget* parent) { return new QLabel(Text(name), parent); }

}  // namespace

CFirmwarePage3::CFirmwarePage3(const CFirmwarePage2& filePage, Dispatcher& dispatcher, Prompts& prompts,
                               QWidget* parent)
    : CWizardPage(kTemplate, parent), filePage_(filePage), dispatcher_(dispatcher), prompts_(prompts) {
  step1_ = Caption("firmware.SwitchOn", this);
  countdownCaption_ = Caption("firmware.TimeRemaining", this);
  countdown_ = new QLabel(this);
  countdown_->setAccessibleName(Text("firmware.CountdownName"));
  step2_ = Caption("firmware.Transferring", this);
  transferBar_ = new QProgressBar(this);
  transferBar_->setAccessibleName(AccessibleText(step2_->text()));
  estimateCaption_ = Caption("firmware.EstimatedTime", this);
  estimate_ = new QLabel(this);
  estimate_->setAccessibleName(Text("firmware.EstimateName"));
  step3_ = Caption("firmware.Programming", this);
  programBar_ = new QProgressBar(this);
  programBar_->setAccessibleName(AccessibleText(step3_->text()));

  auto* layout = new QGridLayout(this);
  // Column 0 is kept two "M" widths wide, so the captions and bars in columns 1 to 3 sit indented
  // under the step headings.
  const int indent = fontMetrics().horizontalAdvance(QStringLiteral("MM"));
  layout->setColumnMinimumWidth(0, indent);
  layout->addWidget(step1_, 0, 0, 1, 4);
  layout->addWidget(countdownCaption_, 1, 1);
  layout->addWidget(countdown_, 1, 2);
  layout->addWidget(step2_, 2, 0, 1, 4);
  layout->addWidget(transferBar_, 3, 1, 1, 3);
  layout->addWidget(estimateCaption_, 4, 1);
  layout->addWidget(estimate_, 4, 2);
  layout->addWidget(step3_, 5, 0, 1, 4);
  layout->addWidget(programBar_, 6, 1, 1, 3);
  layout->setColumnStretch(3, 1);
  layout->setRowStretch(7, 1);
  layout->setVerticalSpacing(fontMetrics().height() / 2);
}

// The transfer is asked to stop before the page and its widgets go away.
CFirmwarePage3::~CFirmwarePage3() { StopTransfer(); }

void CFirmwarePage3::Reset() {
  // Restores the starting look: only the first step is enabled, the bars are empty and the flags
  // are cleared, so a visit after a missing device starts afresh.
  countdown_->setText(Qs(zep::CountdownLabel(loaderWaitSeconds_)));
  step1_->setEnabled(true);
  countdownCaption_->setEnabled(true);
  countdown_->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{step2_, estimateCaption_, estimate_, step3_, transferBar_, programBar_})
    w->setEnabled(false);
  transferBar_->setRange(0, 100);
  programBar_->setRange(0, 100);
  transferBar_->setValue(0);
  programBar_->setValue(0);
  estimate_->setText(Qs(zep::EstimateLabel(0, 0)));
  done_ = false;
  loaderAnswered_ = false;
  transferDone_ = false;
}

void CFirmwarePage3::OnActivate() {
  Reset();
  // A failed start, including a cancelled settings dialog, ends the whole wizard as Rejected.
  if (!OpenPortsAndStart()) Wizard()->EndWizard(QDialog::Rejected);
}

bool CFirmwarePage3::OpenPortsAndStart() {
  CommParameters params;
  LoadCommParameters(params);
  auto settingsDialog = [this, &params] {
    CCommDlg dialog(Wizard());
    if (dialog.exec() != QDialog::Accepted) return false;
    LoadCommParameters(params);
    return true;
  };
  // With automatic search off and the dialog always wanted, the settings dialog comes before the
  // first try.
  if (!params.automaticSearch && params.alwaysShowDialog && !settingsDialog()) return false;
  std::vector<std::unique_ptr<SerialPort>> ports;
  // Each failed open shows its problem and then the settings dialog; the loop repeats until the
  // ports open or that dialog is cancelled.
  for (;;) {
    ports.clear();
    const std::string problem = OpenLoaderPorts(params, ports);
    if (problem.empty()) break;
    ShowProgramMessage(Qs(problem), mb::kOk | mb::kIconStop);
    if (!settingsDialog()) return false;
  }
  // The callback holds only a QPointer, so a notification arriving after the page is deleted is
  // dropped.
  QPointer<CFirmwarePage3> self(this);
  transfer_ = std::make_unique<FirmwareTransfer>(dispatcher_, prompts_, [self](FirmwareNotification code, std::int32_t value) {
    if (self) self->OnNotification(code, value);
  });
  transfer_->SetLoaderWaitSeconds(loaderWaitSeconds_);
  // Start shows the internal-error message itself when the thread cannot run.
  return transfer_->Start(Ss(filePage_.FilePath()), std::move(ports));
}

void CFirmwarePage3::OnNotification(FirmwareNotification code, std::int32_t value) {
  // After a final notification or a cancel, later notifications are ignored.
  if (done_) return;
  switch (code) {
    case FirmwareNotification::kCountdown:
      countdown_->setText(Qs(zep::CountdownLabel(value)));
      break;
    case FirmwareNotification::kDeviceFound:
      loaderAnswered_ = true;
      step1_->setEnabled(false);
      countdownCaption_->setEnabled(false);
      countdown_->setEnabled(false);
      for (QWidget* w : std::initializer_list<QWidget*>{step2_, transferBar_, estimateCaption_, estimate_})
        w->setEnabled(true);
      break;
    case FirmwareNotification::kEstimate:
      // The two values of the estimate arrive packed in one: 0x0002001E gives EstimateLabel(2,
      // 30).
      estimate_->setText(Qs(zep::EstimateLabel(value >> 16, value & 0xFFFF)));
      break;
    case FirmwareNotification::kTransferProgress:
      transferBar_->setValue(value);
      break;
    case FirmwareNotification::kTransferDone:
      transferDone_ = true;
      step3_->setEnabled(true);
      programBar_->setEnabled(true);
      break;
    case FirmwareNotification::kProgramProgress:
      programBar_->setValue(value);
      break;
    case FirmwareNotification::kNoDevice:
      done_ = true;
      StopTransfer();
      // No device answered: the wizard goes back to the file page for another try.
      WhenWizardOnTop([this] { Wizard()->ShowPage(filePage_.TemplateId()); });
      break;
    case FirmwareNotification::kSuccess:
      done_ = true;
      StopTransfer();
      WhenWizardOnTop([this] { Wizard()->ShowPage(CFinishPage::kTemplate); });
      break;
    case FirmwareNotification::kFailure:
      done_ = true;
      StopTransfer();
      WhenWizardOnTop([this] { Wizard()->EndWizard(QDialog::Rejected); });
      break;
  }
}

void CFirmwarePage3::WhenWizardOnTop(std::function<void()> action) {
  QWidget* top = QApplication::activeModalWidget();
  if (top && top != Wizard()) {
    QPointer<CFirmwarePage3> self(this);
    QTimer::singleShot(kRetryOnTopMs, this, [self, action = std::move(action)]() mutable {
      if (self) self->WhenWizardOnTop(std::move(action));
    });
    return;
  }
  action();
}

void CFirmwarePage3::StopTransfer() {
  if (transfer_) transfer_->Stop();
}

bool CFirmwarePage3::ConfirmCancel() {
  if (done_ || !Running()) return true;
  // The question depends on how far the update got: whether the loader answered and whether the
  // image has gone through.
  const CancelTexts texts = CancelStateTexts(loaderAnswered_, transferDone_);
  if (texts.question.empty()) return true;  // still waiting for the loader: nothing changed yet
  const bool yes = ShowProgramMessage(Qs(texts.question), mb::kYesNo | mb::kIconQuestion) == id::kYes;
  // The update may have ended while the question was open; its own ending then stands.
  return yes && !done_;
}

void CFirmwarePage3::OnWizardCancel() {
  // The worker ends with the cancel burst, so the loader is left clean.
  const bool wasRunning = !done_ && Running();
  done_ = true;
  StopTransfer();
  const CancelTexts texts = CancelStateTexts(loaderAnswered_, transferDone_);
  // The message is shown only when the update was still running and its stage has a text for
  // afterwards.
  if (wasRunning && !texts.afterwards.empty()) ShowProgramMessage(Qs(texts.afterwards), mb::kOk | mb::kIconInformation);
}

}  // namespace zep::gui
