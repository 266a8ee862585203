/*
 * Builds the warning and steps pages of the firmware wizard from one page class. Each page stacks
 * two wrapped, selectable texts, with a line of space between them, and has fixed previous and
 * next pages.
 */
#include "gui/firmware/FirmwareTextPages.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"

namespace zep::gui {
namespace {

QLabel* Paragraph(const char* name, QWidget* parent) {
  auto* label = new QLabel(Text(name), parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // The text can still be selected, but the label never takes the focus, so Tab passes over it.
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

}  // namespace

FirmwareTextPage::FirmwareTextPage(int templateId, const char* text, const char* note, int previous, int next,
                                     QWidget* parent)
    : CWizardPage(templateId, parent), previous_(previous), next_(next) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Paragraph(text, this));
  layout->addSpacing(fontMetrics().height());
  layout->addWidget(Paragraph(note, this));
  layout->addStretch(1);
}

CFirmwarePage0::CFirmwarePage0(QWidget* parent)
    : FirmwareTextPage(kTemplate, "firmware.WarningText", "firmware.WarningNote", 0, 202, parent) {}

CFirmwarePage1::CFirmwarePage1(QWidget* parent)
    : FirmwareTextPage(kTemplate, "firmware.StepsText", "firmware.StepsNote", 542, 548, parent) {}

}  // namespace zep::gui
