#pragma once

class QDialog;
class QDialogButtonBox;

namespace zep::gui {

// OK (the default button) and Cancel, wired to the dialog's accept and reject.
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

}  // namespace zep::gui
