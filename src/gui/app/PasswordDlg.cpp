/*
 * Password dialog laid out in dialog units. The expected password is fetched once, at
 * construction, and every edit is compared with it. Only a match enables OK, which ends the dialog
 * with id::kOk. Escape, Cancel and closing all go through reject and end it with id::kCancel.
 */
#include "gui/app/PasswordDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiText.h"
#include "app/Passwords.h"
#include "app/Prompts.h"

namespace zep::gui {

CPasswordDlg::CPasswordDlg(Variant variant, int appMode, QWidget* parent) : QDialog(parent) {
  setWindowTitle(gui::Text("app.PasswordDlgCaption"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The mode variant compares with the stored password of `appMode`. The service variant compares
  // with the service password hash and does not use `appMode`.
  expected_ = variant == kModePassword ? GetStoredModePassword(appMode) : GetServicePasswordHash();
  const DialogUnits du(font());
  // DialogUnits turns the layout units into pixels from the font, so the dialog scales with it.
  // The start size is also the minimum size.
  resize(du.Size(174, 49));
  setMinimumSize(size());

  edit_ = new QLineEdit(this);
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setMaxLength(static_cast<int>(kMaxPasswordUnits));
  edit_->setGeometry(du.Rect(50, 7, 117, 12));
  auto* label = new QLabel(gui::Text("app.PasswordDlgLabel"), this);
  label->setBuddy(edit_);
  label->setGeometry(du.Rect(7, 9, 42, 8));

  ok_ = new QPushButton(gui::Text("app.ButtonOk"), this);
  ok_->setGeometry(du.Rect(63, 28, 50, 14));
  ok_->setDefault(true);
  ok_->setEnabled(false);
  auto* cancel = new QPushButton(gui::Text("app.ButtonCancel"), this);
  cancel->setGeometry(du.Rect(117, 28, 50, 14));
  connect(ok_, &QPushButton::clicked, this, [this] { done(id::kOk); });
  connect(cancel, &QPushButton::clicked, this, &CPasswordDlg::reject);
  connect(edit_, &QLineEdit::textChanged, this, &CPasswordDlg::OnTextChanged);
  edit_->setFocus();
}

void CPasswordDlg::OnTextChanged() {
  // No message, no count of attempts: the dialog simply cannot be confirmed until the text is right.
  ok_->setEnabled(PasswordMatches(Units(edit_->text()), expected_));
}

void CPasswordDlg::reject() { done(id::kCancel); }

}  // namespace zep::gui
