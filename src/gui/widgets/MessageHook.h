#pragma once
// The one path of every message of the program: the type word's rules, the caption, the dialog.
#include <QString>
#include <string>

#include "app/Prompts.h"

class QWidget;

namespace zep::gui {

// Shows `text` in the program's message dialog; returns the id of the button that ended it.
int ShowProgramMessage(const QString& text, unsigned typeWord);
int ShowProgramMessage(int stringId, unsigned typeWord);

// The GUI's answers to the core's questions.
class GuiPrompts : public Prompts {
 public:
  int ShowMessage(const std::string& text, unsigned typeWord) override;
  int AskReplaceFile(const std::string& path) override;
};

}  // namespace zep::gui
