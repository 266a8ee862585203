/*
 * Sends every program message through PlanProgramMessage, which may answer without showing
 * anything, and otherwise shows CMessageDlg with the program name as caption. GuiPrompts adapts
 * the core's Prompts questions to these dialogs, converting UTF-8 strings to QString.
 */
#include "gui/widgets/MessageHook.h"

#include <QApplication>
#include <QGuiApplication>

#include "app/AppStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageDlg.h"
#include "app/MessageRules.h"
#include "gui/widgets/ReplaceFileDlg.h"

namespace zep::gui {
namespace {

QWidget* Owner() {
  // An active modal widget comes first, so a message raised from a dialog sits over that dialog.
  // With neither a modal widget nor an active window the dialog gets no parent.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

// The wait cursor of a running action must not hide the dialog's buttons.
class NormalCursor {
 public:
  // Only an existing override is covered: an arrow is pushed on top of it and popped in the
  // destructor, which brings the wait cursor back.
  NormalCursor() : overridden_(QGuiApplication::overrideCursor() != nullptr) {
    if (overridden_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NormalCursor() {
    if (overridden_) QGuiApplication::restoreOverrideCursor();
  }
  NormalCursor(const NormalCursor&) = delete;
  NormalCursor& operator=(const NormalCursor&) = delete;

 private:
  bool overridden_;
};

}  // namespace

int ShowProgramMessage(const QString& text, unsigned typeWord) {
  const MessagePlan plan = PlanProgramMessage(typeWord);
  // The plan may answer the message itself with a fixed result, and no dialog appears.
  if (!plan.show) return plan.result;
  NormalCursor cursor;
  // The dialog gets the plan's type word, which may differ from the one passed in.
  CMessageDlg dialog(text, Text(str::kAppName), plan.typeWord, Owner());
  return dialog.exec();
}

int ShowProgramMessage(int stringId, unsigned typeWord) { return ShowProgramMessage(Text(stringId), typeWord); }

int GuiPrompts::ShowMessage(const std::string& text, unsigned typeWord) {
  return ShowProgramMessage(Qs(text), typeWord);
}

int GuiPrompts::AskReplaceFile(const std::string& path) {
  NormalCursor cursor;
  // The result is the id of the button chosen in CReplaceFileDlg, or Cancel from reject.
  CReplaceFileDlg dialog(Qs(path), Owner());
  return dialog.exec();
}

}  // namespace zep::gui
