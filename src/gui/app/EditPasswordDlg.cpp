/*
 * Dialog that sets or clears the password of one application mode: two masked edits must hold the
 * same text before OK is enabled, and accepting stores that text for the mode given at
 * construction. Geometry is in dialog units scaled from the dialog's font, so the layout follows
 * the font size.
 */
#include "gui/app/EditPasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiText.h"
#include "app/Passwords.h"
#include "app/Prompts.h"

namespace zep::gui {

CEditPasswordDlg::CEditPasswordDlg(int appMode, QWidget* parent) : QDialog(parent), appMode_(appMode) {
  setWindowTitle(gui::Text("app.EditPasswordDlgCaption"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const DialogUnits du(font());
  // 235 x 92 dialog units become pixels for this font; that size is also the minimum, so the
  // dialog can grow but not shrink.
  resize(du.Size(235, 92));
  setMinimumSize(size());

  auto makeEdit = [&](int y) {
    auto* edit = new QLineEdit(this);
    edit->setEchoMode(QLineEdit::Password);
    // The length cap is counted as QString does, in UTF-16 code units.
    edit->setMaxLength(static_cast<int>(kMaxPasswordUnits));
    edit->setGeometry(du.Rect(80, y, 148, 12));
    return edit;
  };
  password_ = makeEdit(7);
  confirm_ = makeEdit(24);
  auto* label1 = new QLabel(gui::Text("app.EditPasswordDlgPassword"), this);
  // setBuddy makes the label's mnemonic move focus to its edit.
  label1->setBuddy(password_);
  label1->setGeometry(du.Rect(7, 9, 70, 8));
  auto* label2 = new QLabel(gui::Text("app.EditPasswordDlgConfirm"), this);
  label2->setBuddy(confirm_);
  label2->setGeometry(du.Rect(7, 26, 70, 8));
  auto* note = new QLabel(gui::Text("app.EditPasswordDlgNote"), this);
  note->setTextFormat(Qt::PlainText);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  note->setGeometry(du.Rect(7, 43, 221, 20));

  ok_ = new QPushButton(gui::Text("app.ButtonOk"), this);
  ok_->setGeometry(du.Rect(124, 71, 50, 14));
  ok_->setDefault(true);
  auto* cancel = new QPushButton(gui::Text("app.ButtonCancel"), this);
  cancel->setGeometry(du.Rect(178, 71, 50, 14));
  connect(ok_, &QPushButton::clicked, this, &CEditPasswordDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CEditPasswordDlg::reject);
  // OK only while both texts are the same, unit for unit (two empty texts are equal).
  auto update = [this] { ok_->setEnabled(password_->text() == confirm_->text()); };
  // Both edits feed the same check, so OK follows whichever text changes; it starts enabled
  // because both texts begin empty.
  connect(password_, &QLineEdit::textChanged, this, update);
  connect(confirm_, &QLineEdit::textChanged, this, update);
  password_->setFocus();
}

void CEditPasswordDlg::accept() {
  // accept can be called without the OK button, so the texts are compared again and a mismatch
  // leaves the dialog open.
  if (password_->text() != confirm_->text()) return;
  // An empty text removes the password of this mode; a write failure is not reported.
  StoreModePassword(appMode_, Units(password_->text()));
  // done with id::kOk or id::kCancel makes exec() return those ids to the caller.
  done(id::kOk);
}

void CEditPasswordDlg::reject() { done(id::kCancel); }

}  // namespace zep::gui
