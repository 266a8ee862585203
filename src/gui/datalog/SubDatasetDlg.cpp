/*
 * Builds a modal dialog over rows_, a SubDatasetSelectionModel built from one dataset header. The
 * table model and the grid read rows_. Each grid button changes rows_ and then calls Refresh, so
 * the table shows the new checks. OK commits rows_ before closing; Cancel goes through
 * QDialog::reject and commits nothing.
 */
#include "gui/datalog/SubDatasetDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiText.h"
#include "gui/datalog/ExportSelectionGrid.h"
#include "gui/datalog/ExportWizardSelectionModel.h"
#include "gui/widgets/WizardPage.h"

namespace zep::gui {

// rows_ is declared before model_ and is built first, as the table model keeps a reference to it.
CSubDatasetDlg::CSubDatasetDlg(CDatasetHeader& header, QWidget* parent) : QDialog(parent), rows_(header) {
  setWindowTitle(Text("wizard.ExportSubDialogTitle"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  model_ = new SubDatasetTableModel(rows_, this);
  // Core changes are not signalled to Qt, so every action calls Refresh after changing rows_.
  grid_ = new ExportSelectionGrid(model_,
                                  {[this] {
                                     rows_.SelectAll();
                                     model_->Refresh();
                                   },
                                   [this](const std::vector<std::size_t>& rows) {
                                     rows_.AllSelected(rows);
                                     model_->Refresh();
                                   },
                                   [this] {
                                     rows_.InvertSelection();
                                     model_->Refresh();
                                   }},
                                  this);
  auto* label = new QLabel(Text("wizard.ExportSubDialogLabel"), this);
  label->setBuddy(grid_->View());
  grid_->View()->setAccessibleName(AccessibleText(label->text()));
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Ok)->setProperty("buttonId", 1);
  box->button(QDialogButtonBox::Cancel)->setProperty("buttonId", 2);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(grid_, 1);
  layout->addWidget(box);
  // The initial size is given in dialog units derived from the font, so it scales with the font.
  resize(DialogUnits(font()).Size(250, 160));
}

// Commit comes before closing, so the selection is stored only on OK.
void CSubDatasetDlg::accept() {
  rows_.Commit();
  QDialog::accept();
}

}  // namespace zep::gui
