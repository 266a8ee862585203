#pragma once
// The rules of the program's message dialog that do not depend on windows: which messages are shown
// at all, the icon a message gets, the dialog layout per button set, what Esc does, and how much the
// dialog grows to fit its text.
#include <functional>
#include <string_view>

namespace zep {

struct MessagePlan {
  bool show = true;       // false: return `result` at once and show nothing
  int result = 0;
  unsigned typeWord = 0;  // the type word to show with (an icon is always set)
};
// The message hook's first steps: a message without icon of button set 2 (Abort/Retry/Ignore) or
// 5 (Retry/Cancel) is answered with 2 (Cancel) unseen; a message without icon gets the exclamation icon.
MessagePlan PlanProgramMessage(unsigned typeWord);

// Dialog template of a button set: 0 -> 152, 1 -> 153, 3 -> 155, 4 -> 154; 0 for other sets.
int MessageDialogTemplate(unsigned typeWord);
// The result of Esc or the close box: 1 for OK-only, 2 for sets with Cancel, 0 (ignored) for Yes/No.
int MessageEscapeResult(unsigned typeWord);

struct TextExtent {
  int width = 0;
  int height = 0;
};
// How much the dialog grows so that the label shows the whole text: the text is split at every "\n";
// each line is measured (a line of height 0 takes the height of "-"); the text width is the widest
// width + width * 5 / 100, its height the sum of the line heights. Never negative.
TextExtent MessageGrowth(std::string_view text, const std::function<TextExtent(std::string_view)>& measure,
                         int labelWidth, int labelHeight);

}  // namespace zep
