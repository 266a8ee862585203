/*
 * Decides how the program's message dialog treats a type word. PlanProgramMessage chooses whether
 * a message is shown and with which icon. MessageDialogTemplate and MessageEscapeResult look only
 * at the button nibble. MessageGrowth sizes the label using a measuring function the caller passes
 * in. None of the functions keep state, so they can be called in any order.
 */
#include "app/MessageRules.h"

#include <algorithm>

#include "app/Prompts.h"
#include "base/TextHelpers.h"

namespace zep {

MessagePlan PlanProgramMessage(unsigned typeWord) {
  const unsigned buttons = typeWord & mb::kButtonMask;
  const bool hasIcon = (typeWord & mb::kIconMask) != 0;
  if (!hasIcon && (buttons == mb::kAbortRetryIgnore || buttons == mb::kRetryCancel))
    return {false, id::kCancel, typeWord};
  return {true, 0, hasIcon ? typeWord : typeWord | mb::kIconExclamation};
}

int MessageDialogTemplate(unsigned typeWord) {
  switch (typeWord & mb::kButtonMask) {
    case mb::kOk: return 152;
    case mb::kOkCancel: return 153;
    case mb::kYesNoCancel: return 155;
    case mb::kYesNo: return 154;
    default: return 0;
  }
}

int MessageEscapeResult(unsigned typeWord) {
  switch (typeWord & mb::kButtonMask) {
    case mb::kOk: return id::kOk;
    case mb::kYesNo: return 0;
    default: return id::kCancel;
  }
}

TextExtent MessageGrowth(std::string_view text, const std::function<TextExtent(std::string_view)>& measure,
                         int labelWidth, int labelHeight) {
  int width = 0, height = 0;
  for (const std::string& line : SplitFields(text, "\n")) {
    TextExtent e = measure(line);
    if (e.height == 0) e.height = measure("-").height;
    width = std::max(width, e.width + e.width * 5 / 100);
    height += e.height;
  }
  return {std::max(0, width - labelWidth), std::max(0, height - labelHeight)};
}

}  // namespace zep
