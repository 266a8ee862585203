#pragma once
// Firmware page 179: opens the loader's ports, runs the transfer and follows its notifications:
// the countdown to switch the unit on, the transfer with its time estimate, the programming.
#include <functional>
#include <memory>

#include "firmware/FirmwareNotification.h"
#include "firmware/FirmwareTransfer.h"
#include "gui/widgets/WizardPage.h"

class QLabel;
class QProgressBar;

namespace zep {
class Dispatcher;
class Prompts;
}  // namespace zep

namespace zep::gui {

class CFirmwarePage2;

class CFirmwarePage3 : public CWizardPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "firmware")
 public:
  static constexpr int kTemplate = 179;
  CFirmwarePage3(const CFirmwarePage2& filePage, Dispatcher& dispatcher, Prompts& prompts,
                 QWidget* parent = nullptr);
  ~CFirmwarePage3() override;

  // Shorter wait for the loader (tests).
  void SetLoaderWaitSeconds(int seconds) { loaderWaitSeconds_ = seconds; }

  QLabel* CountdownLabel() const { return countdown_; }
  QLabel* EstimateLabel() const { return estimate_; }
  QProgressBar* TransferBar() const { return transferBar_; }
  QProgressBar* ProgrammingBar() const { return programBar_; }
  bool Running() const { return transfer_ && transfer_->Running(); }

  bool CanGoBack() const override { return false; }
  bool CanGoNext() const override { return false; }
  void OnActivate() override;
  bool ConfirmCancel() override;
  void OnWizardCancel() override;

 private:
  void Reset();
  bool OpenPortsAndStart();
  void OnNotification(FirmwareNotification code, std::int32_t value);
  // The end of the transfer is acted on once the worker's own message has been closed.
  void WhenWizardOnTop(std::function<void()> action);
  void StopTransfer();

  const CFirmwarePage2& filePage_;
  Dispatcher& dispatcher_;
  Prompts& prompts_;
  std::unique_ptr<FirmwareTransfer> transfer_;
  int loaderWaitSeconds_ = FirmwareTransfer::kLoaderWaitSeconds;
  bool done_ = false;
  bool loaderAnswered_ = false;  // the meter is in its boot loader
  bool transferDone_ = false;    // the image is through; the meter programs it
  QLabel* step1_ = nullptr;
  QLabel* countdownCaption_ = nullptr;
  QLabel* countdown_ = nullptr;
  QLabel* step2_ = nullptr;
  QProgressBar* transferBar_ = nullptr;
  QLabel* estimateCaption_ = nullptr;
  QLabel* estimate_ = nullptr;
  QLabel* step3_ = nullptr;
  QProgressBar* programBar_ = nullptr;
};

}  // namespace zep::gui
