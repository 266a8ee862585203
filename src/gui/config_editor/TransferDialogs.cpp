/*
 * Gives the transfer core its GUI answers: GuiTransferPrompts implements TransferPrompts by
 * running StatusErrorDlg or SetupErrorDlg modally over parent_, and it returns the chosen
 * SetupAction. The setup dialog edits the core's SetupCheckDialogModel in place: each combo box
 * selection is passed to the model, and the model then decides whether Store may be pressed.
 * RegisterTransferActionsWith only forwards to the core. CompletedTransferTextId turns a finished
 * run into the id of its confirmation text.
 */
#include "config/transfer/ConfigTransfer.h"
#include "config/transfer/SetupCheck.h"
#include "config/transfer/TransferActions.h"
#include "gui/config_editor/TransferDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Text.h"
#include "gui/widgets/GuiText.h"
#include "app/Prompts.h"
#include "app/Strings.h"

namespace zep::gui {

StatusErrorDlg::StatusErrorDlg(const std::vector<StatusLine>& lines, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("statusError"));
  setWindowTitle(Text("transfer.StatusErrorCaption"));
  auto* text = new QLabel(Text("transfer.StatusErrorText"), this);
  text->setWordWrap(true);
  // The table has one row per status line and four columns, filled as type, name, element count
  // and minimum; it is read-only.
  auto* table = new QTableWidget(static_cast<int>(lines.size()), 4, this);
  table->setObjectName(QStringLiteral("statusList"));
  table->setAccessibleName(Text("transfer.StatusErrorCaption"));
  table->setHorizontalHeaderLabels({Text("transfer.ColumnTableType"), Text("transfer.ColumnTableName"),
                                    Text("transfer.ColumnElements"), Text("transfer.ColumnMinimum")});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i);
    table->setItem(row, 0, new QTableWidgetItem(Qs(lines[i].tableType)));
    table->setItem(row, 1, new QTableWidgetItem(Qs(lines[i].tableName)));
    table->setItem(row, 2, new QTableWidgetItem(QString::number(lines[i].rowCount)));
    table->setItem(row, 3, new QTableWidgetItem(QString::number(lines[i].minimumRows)));
  }
  // Columns are first fitted to their texts, and then the last column takes whatever width is
  // left.
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
  auto* ok = new QPushButton(Text("app.ButtonOk"), this);
  ok->setProperty("buttonId", id::kOk);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(table, 1);
  layout->addWidget(ok, 0, Qt::AlignRight);
  resize(560, 300);
}

SetupErrorDlg::SetupErrorDlg(SetupCheckDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model), action_(SetupAction::Ignore) {
  setObjectName(QStringLiteral("setupError"));
  setWindowTitle(Qs(model.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* message = new QLabel(Qs(model.Message()), this);
  message->setWordWrap(true);
  layout->addWidget(message);
  auto* grid = new QGridLayout;
  // There is one labelled combo box per setup group, in group order, so List(g) returns the box of
  // group g.
  for (int g = 0; g < kSetupGroupCount; ++g) {
    const SetupCheckDialogModel::Group& group = model.group(g);
    auto* label = new QLabel(Qs(group.label), this);
    auto* list = new QComboBox(this);
    list->setObjectName(QStringLiteral("list%1").arg(g));
    list->setAccessibleName(Qs(StripMnemonic(group.label)));
    label->setBuddy(list);
    for (const std::string& entry : group.entries) list->addItem(Qs(entry));
    // The initial selection is set before the signal is connected, so building the dialog does not
    // call the model's Select or UpdateStore while store_ is still null.
    list->setCurrentIndex(group.selection);
    list->setEnabled(group.enabled);
    connect(list, &QComboBox::currentIndexChanged, this, [this, g](int index) {
      model_.Select(g, index);
      UpdateStore();
    });
    grid->addWidget(label, g, 0);
    grid->addWidget(list, g, 1);
    lists_.push_back(list);
  }
  layout->addLayout(grid);
  auto* notes = new QLabel(Qs(model.Notes()), this);
  notes->setWordWrap(true);
  layout->addWidget(notes);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // The buttons come in the order Ignore, Store, Delete, after a stretch that pushes them to the
  // right; only the Store button is kept, for UpdateStore.
  for (SetupAction action : {SetupAction::Ignore, SetupAction::Store, SetupAction::Delete}) {
    auto* button = new QPushButton(Qs(SetupCheckDialogModel::ButtonText(action)), this);
    connect(button, &QPushButton::clicked, this, [this, action] { Finish(action); });
    buttons->addWidget(button);
    if (action == SetupAction::Store) store_ = button;
  }
  layout->addLayout(buttons);
  // This first call is needed because store_ exists only after the loop, and the model may already
  // refuse Store for the initial selections.
  UpdateStore();
}

void SetupErrorDlg::UpdateStore() { store_->setEnabled(model_.CanStore()); }

// The action is stored before accept(), so an exec() that returns Accepted always comes with the
// action of the pressed button.
void SetupErrorDlg::Finish(SetupAction action) {
  action_ = action;
  accept();
}

// Blocks in the dialog's modal loop until OK or close; nothing is handed back to the core.
void GuiTransferPrompts::ShowStatusError(const std::vector<StatusLine>& lines) {
  StatusErrorDlg dialog(lines, parent_);
  dialog.exec();
}

SetupAction GuiTransferPrompts::ChooseSetupRepair(SetupCheckDialogModel& model) {
  SetupErrorDlg dialog(model, parent_);
  // Closing the dialog otherwise leaves the setup as it is on the device.
  if (dialog.exec() != QDialog::Accepted) return SetupAction::Ignore;
  return dialog.Action();
}

void RegisterTransferActionsWith(Session& session, CAbstractConfigDoc& doc, TransferPrompts& transferPrompts,
                                 std::function<void(std::shared_ptr<ConfigTransferOperation>)> started) {
  RegisterConfigTransferActions(session, doc, transferPrompts, std::move(started));
}

// Returns null for no run or for any outcome other than Completed. A completed run sent to the
// device gives the sent text, and any other direction gives the read text.
const char* CompletedTransferTextId(const ConfigTransferOperation* run) {
  if (!run || run->outcome() != ConfigTransferOperation::Outcome::Completed) return nullptr;
  return run->direction() == ConfigTransferOperation::Direction::ToDevice ? "cfged.SentToDevice"
                                                                          : "cfged.ReadFromDevice";
}

}  // namespace zep::gui
