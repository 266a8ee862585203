#include "gui/report/ConfFileTypeSelectionRadioDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"

namespace zep::gui {

CConfFileTypeSelectionRadioDlg::CConfFileTypeSelectionRadioDlg(bool libraryPreset, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text("report.DocumentSelection"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  configuration_ = new QRadioButton(Text("report.ChooseConfiguration"), this);
  library_ = new QRadioButton(Text("report.ChooseLibrary"), this);
  (libraryPreset ? library_ : configuration_)->setChecked(true);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Text("app.ButtonOk"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Text("app.ButtonCancel"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(configuration_);
  layout->addWidget(library_);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CConfFileTypeSelectionRadioDlg::LibraryChosen() const { return library_->isChecked(); }

}  // namespace zep::gui
