/*
 * Builds a fixed-size dialog with two exclusive radio buttons and OK/Cancel. The caller chooses
 * which button starts checked and reads LibraryChosen after exec.
 */
#include "gui/report/ConfFileTypeSelectionRadioDlg.h"

#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

CConfFileTypeSelectionRadioDlg::CConfFileTypeSelectionRadioDlg(bool libraryPreset, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text("report.DocumentSelection"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  configuration_ = new QRadioButton(Text("report.ChooseConfiguration"), this);
  library_ = new QRadioButton(Text("report.ChooseLibrary"), this);
  (libraryPreset ? library_ : configuration_)->setChecked(true);

  QDialogButtonBox* buttons = OkCancelButtons(*this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(configuration_);
  layout->addWidget(library_);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// True means the library document; false means the configuration document.
bool CConfFileTypeSelectionRadioDlg::LibraryChosen() const { return library_->isChecked(); }

}  // namespace zep::gui
