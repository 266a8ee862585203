/*
 * Makes OK and Cancel in a button box parented to the dialog; the caller still places the box in a
 * layout.
 */
#include "gui/widgets/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "gui/widgets/GuiText.h"

namespace zep::gui {

QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(&dialog);
  // As the default button, OK is pressed by Enter.
  buttons->addButton(Text("app.ButtonOk"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Text("app.ButtonCancel"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace zep::gui
