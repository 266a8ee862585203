/*
 * Builds the five firmware pages on the stack and gives the transfer page the file page and the
 * loader wait. It then runs the pages in a modal wizard and returns the wizard's result.
 */
#include "gui/firmware/FirmwareWizard.h"

#include "gui/widgets/GuiStrings.h"
#include "gui/firmware/FirmwarePage2.h"
#include "gui/firmware/FirmwareTextPages.h"
#include "gui/firmware/FirmwarePage3.h"
#include "gui/widgets/FinishPage.h"
#include "gui/widgets/GenericWizardDlg.h"

namespace zep::gui {

int RunFirmwareWizard(QWidget* parent, Dispatcher& dispatcher, Prompts& prompts, const FirmwareWizardOptions& options) {
  CFirmwarePage0 warning;
  CFirmwarePage1 steps;
  CFirmwarePage2 file;
  // The transfer page reads the chosen path from the file page, so the file page is declared first
  // and is destroyed after it.
  CFirmwarePage3 transfer(file, dispatcher, prompts);
  transfer.SetLoaderWaitSeconds(options.loaderWaitSeconds);
  CFinishPage finish;

  CGenericWizardDlg wizard(parent);
  wizard.SetTitle(str::kUpdateFirmwareTitle);
  wizard.AddPage(&warning, 761, 762);
  wizard.AddPage(&steps, 174, 175);
  wizard.AddPage(&file, 179, 198);
  wizard.AddPage(&transfer, 180, 181);
  wizard.AddPage(&finish, 182, 5);
  return wizard.exec();
}

}  // namespace zep::gui
