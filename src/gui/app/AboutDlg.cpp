/*
 * Builds the About dialog in one pass: a centred logo, four centred text lines and a centred OK
 * button stacked in a vertical layout, with the dialog held at the layout's size.
 */
#include "gui/app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/Icons.h"
#include "app/Strings.h"
#include "app/Version.h"

namespace zep::gui {

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text("app.AboutDlgCaption"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(LoadPicture(QStringLiteral("logo"), QSize(240, 80)));
  picture->setAlignment(Qt::AlignCenter);
  layout->addWidget(picture);
  // The version line fills the placeholder of the version string with ProgramVersionText(); the
  // other three lines are shown as their texts stand.
  for (const QString& line : {Text("gui.AboutDlgProgram"), Text("gui.AboutDlgMaker"),
                              Qs(Substitute(LoadString("app.AboutDlgVersion"), {ProgramVersionText()})),
                              Text("gui.AboutDlgLicence")}) {
    auto* label = new QLabel(line, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Text("app.ButtonOk"), QDialogButtonBox::AcceptRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  buttons->setCenterButtons(true);
  // SetFixedSize makes the dialog take the layout's size hint and keeps the user from resizing it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zep::gui
