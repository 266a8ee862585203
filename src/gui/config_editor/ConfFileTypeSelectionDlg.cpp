/*
 * Asks which of the configuration and library documents a command applies to, with a check box for
 * each, an optional question line and OK/Cancel. The constructor presets the boxes from its
 * arguments and keeps OK enabled only while at least one box is checked; callers read the answer
 * through Configuration and Library.
 */
#include "gui/config_editor/ConfFileTypeSelectionDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "app/Prompts.h"

namespace zep::gui {

namespace {
// Builds OK and Cancel, tags each with a buttonId property holding id::kOk or id::kCancel, makes
// OK the default and hands OK back through okOut when given.
QDialogButtonBox* Buttons(QDialog* dialog, QPushButton** okOut = nullptr) {
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = box->addButton(Text("app.ButtonOk"), QDialogButtonBox::AcceptRole);
  ok->setProperty("buttonId", id::kOk);
  ok->setDefault(true);
  if (okOut) *okOut = ok;
  QPushButton* cancel = box->addButton(Text("app.ButtonCancel"), QDialogButtonBox::RejectRole);
  cancel->setProperty("buttonId", id::kCancel);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}
}  // namespace

CConfFileTypeSelectionDlg::CConfFileTypeSelectionDlg(bool configuration, bool library, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("documentSelection"));
  setWindowTitle(Text("cfged.DocumentSelection"));
  question_ = new QLabel(this);
  question_->setObjectName(QStringLiteral("question"));
  question_->setWordWrap(true);
  // Hidden until SetQuestion gives a non-empty text, so no blank line shows above the boxes.
  question_->hide();
  configuration_ = new QCheckBox(Text("cfged.ConfigurationFile"), this);
  library_ = new QCheckBox(Text("cfged.LibraryFile"), this);
  configuration_->setChecked(configuration);
  library_->setChecked(library);
  QDialogButtonBox* box = Buttons(this, &ok_);
  // One check serves both boxes: unchecking the last checked box disables OK.
  auto update = [this] { ok_->setEnabled(Configuration() || Library()); };
  connect(configuration_, &QAbstractButton::toggled, this, update);
  connect(library_, &QAbstractButton::toggled, this, update);
  // Run once so the start state matches the arguments: with both false the dialog opens with OK
  // disabled.
  update();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question_);
  layout->addWidget(configuration_);
  layout->addWidget(library_);
  layout->addWidget(box);
  // The fixed size lets the dialog grow or shrink as the question line is shown or hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CConfFileTypeSelectionDlg::SetQuestion(const QString& text) {
  question_->setText(text);
  // Empty text hides the line again; the same text becomes the dialog's accessible description.
  question_->setVisible(!text.isEmpty());
  setAccessibleDescription(text);
}

QString CConfFileTypeSelectionDlg::Question() const { return question_->text(); }

void CConfFileTypeSelectionDlg::FocusBox(bool library) {
  // true puts focus on the library box, false on the configuration box.
  QAbstractButton* box = library ? library_ : configuration_;
  box->setFocus(Qt::OtherFocusReason);
}

bool CConfFileTypeSelectionDlg::Configuration() const { return configuration_->isChecked(); }
bool CConfFileTypeSelectionDlg::Library() const { return library_->isChecked(); }

}  // namespace zep::gui
