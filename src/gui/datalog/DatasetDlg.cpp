/*
 * Wraps a CDatasetPage and OK/Cancel around a DatasetSelectionModel that the caller owns. The
 * model's onChanged callback is pointed at Refresh, so each selection change updates the page and
 * the buttons. The destructor unhooks the callback and stores the dialog geometry in the settings,
 * and the next construction restores it.
 */
#include "gui/datalog/DatasetDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/GuiText.h"
#include "app/Settings.h"
#include "gui/datalog/DatasetPage.h"

namespace zep::gui {

namespace {
constexpr int kCaption = 165;
constexpr const char* kPositionsSection = "CZEPTOOLSApp-resizable-dialog-positions";
constexpr const char* kPositionName = "CDatasetDlg";
constexpr int kWidthDlu = 320, kHeightDlu = 200;
}  // namespace

CDatasetDlg::CDatasetDlg(DatasetSelectionModel& selection, QWidget* parent)
    : QDialog(parent), selection_(selection), page_(new CDatasetPage(selection, this)) {
  setObjectName(QStringLiteral("CDatasetDlg"));
  setWindowTitle(Text(kCaption));
  setSizeGripEnabled(true);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton()->setText(QStringLiteral("OK"));
  CancelButton()->setText(QStringLiteral("Cancel"));
  OkButton()->setAccessibleName(QStringLiteral("OK"));
  CancelButton()->setAccessibleName(QStringLiteral("Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_, 1);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &CDatasetDlg::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The default size comes from dialog units; stored geometry, when present, then overrides it.
  resize(DialogUnits(font()).Size(kWidthDlu, kHeightDlu));
  if (const auto stored = GetSettingBinary(kPositionsSection, kPositionName))
    restoreGeometry(QByteArray(reinterpret_cast<const char*>(stored->data()), static_cast<qsizetype>(stored->size())));

  // Hooked before the first Refresh, so the buttons match the model's initial state.
  selection_.onChanged = [this] { Refresh(); };
  Refresh();
}

CDatasetDlg::~CDatasetDlg() {
  // The model can outlive the dialog, so the callback that captures this is removed first.
  selection_.onChanged = nullptr;
  const QByteArray geometry = saveGeometry();
  WriteSettingBinary(kPositionsSection, kPositionName, geometry.constData(), static_cast<std::size_t>(geometry.size()));
}

QPushButton* CDatasetDlg::OkButton() const { return buttons_->button(QDialogButtonBox::Ok); }
QPushButton* CDatasetDlg::CancelButton() const { return buttons_->button(QDialogButtonBox::Cancel); }

void CDatasetDlg::Refresh() {
  page_->Refresh();
  OkButton()->setEnabled(selection_.CanConfirm());
  // OK follows CanConfirm and Cancel follows Enabled, so both are greyed while the model is
  // disabled.
  CancelButton()->setEnabled(selection_.Enabled());
}

void CDatasetDlg::accept() {
  // Enter or a direct accept() call cannot close the dialog while the selection cannot be
  // confirmed.
  if (selection_.CanConfirm()) QDialog::accept();
}

}  // namespace zep::gui
