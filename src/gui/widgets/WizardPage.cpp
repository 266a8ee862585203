/*
 * Gives a wizard page its default Back and Next captions from the string table and lets a page ask
 * its wizard to refresh the buttons.
 */
#include "gui/widgets/WizardPage.h"

#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/GenericWizardDlg.h"

namespace zep::gui {

CWizardPage::CWizardPage(int templateId, QWidget* parent) : QWidget(parent), templateId_(templateId) {}

QString CWizardPage::BackText() const { return Text(str::kWizardBack); }
QString CWizardPage::NextText() const { return Text(str::kWizardNext); }

void CWizardPage::UpdateWizardButtons() {
  // Does nothing unless the page is attached and currently shown, so a hidden page never sets the
  // visible page's buttons.
  if (wizard_ && wizard_->CurrentPage() == this) wizard_->UpdateButtons();
}

}  // namespace zep::gui
