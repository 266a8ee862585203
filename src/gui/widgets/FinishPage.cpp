/*
 * The closing wizard page shows a wrapped hint and labels Next as Finish. It allows neither Back
 * nor Cancel, and its Next returns 0, which ends the run accepted.
 */
#include "gui/widgets/FinishPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

CFinishPage::CFinishPage(QWidget* parent) : CWizardPage(kTemplate, parent) {
  auto* text = new QLabel(Text(str::kWizardCloseHint), this);
  text->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addStretch(1);
}

QString CFinishPage::NextText() const { return Text(str::kWizardFinish); }

}  // namespace zep::gui
