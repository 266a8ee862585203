/*
 * Start-up dialog that asks for one of two working modes. It shows a picture beside two radio
 * buttons, above OK and Cancel. The initial choice comes from the mode passed in, and SelectedMode
 * reads the answer back as a mode number.
 */
#include "gui/app/ModeDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/AppMode.h"
#include "app/AppStrings.h"
#include "gui/widgets/DialogButtons.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/Icons.h"

namespace zep::gui {

CModeDlg::CModeDlg(int selectedMode, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(str::kAppName));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* picture = new QLabel(this);
  picture->setPixmap(LoadPicture(QStringLiteral("mode"), QSize(96, 96)));
  picture->setAlignment(Qt::AlignCenter);

  configuration_ = new QRadioButton(Text("app.ModeDlgConfiguration"), this);
  readOut_ = new QRadioButton(Text("app.ModeDlgReadOut"), this);
  (selectedMode == kModeReadOutData ? readOut_ : configuration_)->setChecked(true);

  auto* choices = new QVBoxLayout;
  choices->addStretch();
  choices->addWidget(configuration_);
  choices->addSpacing(8);
  choices->addWidget(readOut_);
  choices->addStretch();

  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  row->addSpacing(16);
  row->addLayout(choices);
  row->addStretch();

  QDialogButtonBox* buttons = OkCancelButtons(*this);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The dialog takes the size its layout asks for and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Read Out Data gives 2 and anything else gives 1. Both buttons have this dialog as parent, so Qt
// unchecks one when the other is checked.
int CModeDlg::SelectedMode() const { return readOut_->isChecked() ? 2 : 1; }

}  // namespace zep::gui
