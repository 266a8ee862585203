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

QString AccessibleText(const QString& text) {
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) plain += text[++i];
      continue;
    }
    plain += text[i];
  }
  return plain;
}

}  // namespace zep::gui
