#include "widgets/WizardPage.h"

#include "app/GuiText.h"
#include "widgets/GenericWizardDlg.h"

namespace zep::gui {
namespace {
constexpr int kNextTextId = 177;
constexpr int kBackTextId = 178;
}  // namespace

CWizardPage::CWizardPage(int templateId, QWidget* parent) : QWidget(parent), templateId_(templateId) {}

QString CWizardPage::BackText() const { return Text(kBackTextId); }
QString CWizardPage::NextText() const { return Text(kNextTextId); }

void CWizardPage::UpdateWizardButtons() {
  if (wizard_ && wizard_->CurrentPage() == this) wizard_->UpdateButtons();
}

}  // namespace zep::gui
