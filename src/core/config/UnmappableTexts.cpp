/*
 * Finds configuration texts holding characters that Windows-1252 cannot represent, and turns them
 * into messages for the user. CollectUnmappableTexts walks every table's items, checking
 * properties, row fields and setup text, and keeps the first occurrence of each distinct text. The
 * warning functions format either one entry or the first three. RefuseUnmappableText checks a
 * single typed text on its own.
 */
#include "config/UnmappableTexts.h"

#include <algorithm>

#include "app/Strings.h"
#include "base/Encoding.h"
#include "base/TextHelpers.h"
#include "config/ConfigStrings.h"
#include "config/SetupItem.h"

namespace zep {

std::vector<UnmappableText> CollectUnmappableTexts(const CAbstractConfigDoc& doc) {
  std::vector<UnmappableText> found;
  // A text with no unmappable characters is skipped, and a text already found is not added again.
  // A value shared by several items therefore warns only once.
  auto check = [&found](const std::string& text) {
    std::string characters = UnmappableInWin1252(text);
    if (characters.empty()) return;
    if (std::none_of(found.begin(), found.end(), [&](const UnmappableText& f) { return f.text == text; }))
      found.push_back({text, std::move(characters)});
  };
  for (TableKind kind : kAllTableKinds) {
    for (const auto& item : doc.GetTable(kind)) {
      for (const CProperty* property : static_cast<const CConfigItem&>(*item).Properties()) check(property->ToText());
      for (int table = 0; table < item->RowTableCount(); ++table)
        for (int row = 0; row < item->RowCount(table); ++row)
          for (const CProperty* field : item->RowFields(table, row)) check(field->ToText());
      if (auto* setup = dynamic_cast<const CSetupItem*>(item.get())) check(setup->SetupText());
    }
  }
  return found;
}

std::string UnmappableTextWarning(const UnmappableText& text) {
  return Substitute(LoadString(str::kUnmappableText), {EscapeControlChars(text.text), EscapeControlChars(text.characters)});
}

std::string UnmappableTextsWarning(const CAbstractConfigDoc& doc) {
  constexpr std::size_t kShown = 3;  // a message box, not a list
  const std::vector<UnmappableText> found = CollectUnmappableTexts(doc);
  std::string warning;
  for (std::size_t i = 0; i < found.size() && i < kShown; ++i) {
    // The newline goes only between entries, so a single text gives one line with nothing
    // trailing.
    if (i) warning += '\n';
    warning += UnmappableTextWarning(found[i]);
  }
  return warning;
}

std::string RefuseUnmappableText(std::string_view text) {
  const std::string characters = UnmappableInWin1252(text);
  if (characters.empty()) return {};
  return Substitute(LoadString(str::kUnmappableTyped), {characters});
}

}  // namespace zep
