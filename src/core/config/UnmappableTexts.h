#pragma once
// Texts of a configuration that the meter and the .zep/.zel files cannot hold as they are: both
// store Windows-1252, where a character outside it becomes "?".
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigDoc.h"

namespace zep {

struct UnmappableText {
  std::string text;        // the whole text as the configuration holds it
  std::string characters;  // the characters that become "?", each once
};

// Every text of every item (properties, row fields, setup texts), in table order, each text once.
std::vector<UnmappableText> CollectUnmappableTexts(const CAbstractConfigDoc& doc);
// The warning that names one such text and its characters.
std::string UnmappableTextWarning(const UnmappableText& text);
// The warnings of the first few such texts of `doc`, one a line; empty when there are none.
std::string UnmappableTextsWarning(const CAbstractConfigDoc& doc);
// The message refusing a typed text with such characters; empty when the text can be stored.
std::string RefuseUnmappableText(std::string_view text);

}  // namespace zep
