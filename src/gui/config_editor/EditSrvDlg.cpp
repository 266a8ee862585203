/*
 * Edits one service-table row: lower and upper frequency, each with its own unit, and a service
 * name. A GSM group box lets the user type a channel and press Assign. Assign only fills the three
 * fields and writes nothing. Store validates the frequencies and the name, then adds or changes
 * the row.
 */
#include "gui/config_editor/EditSrvDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/widgets/GuiText.h"
#include "config/UnmappableTexts.h"

namespace zep::gui {
namespace {

constexpr int kServiceNameLength = 15;

}  // namespace

CEditSrvDlg::CEditSrvDlg(CServiceTableItem& table, int row, QWidget* parent)
    : RowEditDlg(table, 0, row, parent), services_(table) {
  setWindowTitle(Text("rows.ServiceCaption"));
  lower_ = NewEdit();
  lowerUnit_ = NewFrequencyUnitCombo(Text("rows.LowerUnit"));
  upper_ = NewEdit();
  upperUnit_ = NewFrequencyUnitCombo(Text("rows.UpperUnit"));
  name_ = NewEdit(kServiceNameLength);
  auto* form = new QGridLayout;
  AddField(form, 0, Text("rows.LowerFrequency"), lower_, lowerUnit_);
  AddField(form, 1, Text("rows.UpperFrequency"), upper_, upperUnit_);
  AddField(form, 2, Text("rows.ServiceName"), name_);

  // The group spans all three columns of row 3 under the regular fields.
  auto* group = new QGroupBox(Text("rows.GsmGroup"), this);
  channel_ = NewEdit(0, true);
  // Reparented into the group box so it is laid out and owned there with its label and button.
  channel_->setParent(group);
  assign_ = new QPushButton(Text("rows.Assign"), group);
  assign_->setAccessibleName(AccessibleText(assign_->text()));
  // Without auto-default, the Assign button does not take over Enter while it has focus.
  assign_->setAutoDefault(false);
  auto* channelLabel = new QLabel(Text("rows.Channel"), group);
  channelLabel->setBuddy(channel_);
  channel_->setAccessibleName(AccessibleText(channelLabel->text()));
  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(channelLabel, 0, 0);
  groupLayout->addWidget(channel_, 0, 1);
  groupLayout->addWidget(assign_, 0, 2);
  form->addWidget(group, 3, 0, 1, 3);
  connect(assign_, &QPushButton::clicked, this, &CEditSrvDlg::Assign);

  if (CurrentRow() >= 0) {
    const CServiceRow& service = services_.Rows()[static_cast<size_t>(CurrentRow())];
    ShowFrequency(lower_, lowerUnit_, service.lower.Value());
    ShowFrequency(upper_, upperUnit_, service.upper.Value());
    name_->setText(Qs(service.name.Value()));
  }
  Finish(form);
}

// A channel that fails the check shows the refusal and leaves every field untouched. On success,
// both frequencies and the name are overwritten.
void CEditSrvDlg::Assign() {
  GsmBand band;
  if (RowCheck refused = CheckGsmChannelInput(Ss(channel_->text()), band); !refused.empty()) {
    Refuse(refused);
    return;
  }
  ShowFrequency(lower_, lowerUnit_, band.lowerHz);
  ShowFrequency(upper_, upperUnit_, band.upperHz);
  name_->setText(Qs(band.name));
}

int CEditSrvDlg::Store(int row) {
  double lower = 0, upper = 0;
  RowCheck refused =
      CheckServiceRowInput(services_, ReadFrequency(lower_, lowerUnit_), ReadFrequency(upper_, upperUnit_), row, lower, upper);
  if (!refused.empty()) return Refuse(refused);
  std::string name = Ss(name_->text());
  // The name is checked only after the frequencies pass.
  if (RowCheck unmappable = RefuseUnmappableText(name); !unmappable.empty()) return Refuse(unmappable);
  return row < 0 ? services_.AddRow(lower, upper, std::move(name)) : services_.ChangeRow(row, lower, upper, std::move(name));
}

}  // namespace zep::gui
