#pragma once
// "Update Firmware": the five-page wizard that sends a firmware or boot loader image through the
// device's loader. It opens its own ports; the caller ends any connection first.
#include "firmware/FirmwareTransfer.h"

class QWidget;

namespace zep {
class Dispatcher;
class Prompts;
}  // namespace zep

namespace zep::gui {

struct FirmwareWizardOptions {
  int loaderWaitSeconds = FirmwareTransfer::kLoaderWaitSeconds;
};

// Runs the wizard modally; the dialog result (Accepted after "Finish").
int RunFirmwareWizard(QWidget* parent, Dispatcher& dispatcher, Prompts& prompts,
                      const FirmwareWizardOptions& options = {});

}  // namespace zep::gui
