#include "widgets/FinishPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/GuiText.h"

namespace zep::gui {

CFinishPage::CFinishPage(QWidget* parent) : CWizardPage(kTemplate, parent) {
  auto* text = new QLabel(Text(1032), this);
  text->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addStretch(1);
}

QString CFinishPage::NextText() const { return Text(176); }

}  // namespace zep::gui
