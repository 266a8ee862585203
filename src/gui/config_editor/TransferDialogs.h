#pragma once
// The dialogs of a configuration transfer: the "Configuration Status Error" list and the
// "Setup Error" choice, and the GUI's answers to the transfer's questions through them.
#include "config/transfer/TransferPrompts.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;

namespace zep {
class CAbstractConfigDoc;
class ConfigTransferOperation;
class Session;
}  // namespace zep

namespace zep::gui {

class StatusErrorDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  StatusErrorDlg(const std::vector<StatusLine>& lines, QWidget* parent = nullptr);
};

class SetupErrorDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  SetupErrorDlg(SetupCheckDialogModel& model, QWidget* parent = nullptr);
  SetupAction Action() const { return action_; }
  QComboBox* List(int group) const { return lists_[static_cast<size_t>(group)]; }

 private:
  void Finish(SetupAction action);
  void UpdateStore();

  SetupCheckDialogModel& model_;
  std::vector<QComboBox*> lists_;
  QPushButton* store_ = nullptr;
  SetupAction action_;
};

// The transfer calls of the core, kept in this file because the setup check's names clash with
// Qt's keywords once a Qt header was read.
void RegisterTransferActionsWith(Session& session, CAbstractConfigDoc& doc, TransferPrompts& transferPrompts,
                                 std::function<void(std::shared_ptr<ConfigTransferOperation>)> started = {});
// The string id of the message that confirms a run that went through to its end; null for a run
// that did not (its own messages have said why) or for none.
const char* CompletedTransferTextId(const ConfigTransferOperation* run);

class GuiTransferPrompts : public TransferPrompts {
 public:
  explicit GuiTransferPrompts(QWidget* parent) : parent_(parent) {}
  void ShowStatusError(const std::vector<StatusLine>& lines) override;
  SetupAction ChooseSetupRepair(SetupCheckDialogModel& dialog) override;

 private:
  QWidget* parent_;
};

}  // namespace zep::gui
