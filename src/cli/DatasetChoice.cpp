#include "DatasetChoice.h"

#include "CliStrings.h"
#include "app/Strings.h"
#include "base/TextHelpers.h"

namespace zep::cli {
namespace {

// The items of `choice`; false with the message in `error` for a malformed item.
bool ParseItems(const std::string& choice, std::vector<NumberRange>& items, std::string& error) {
  std::string_view bad;
  if (ParseNumberRanges(choice, items, bad)) return true;
  error = Substitute(LoadString(text::kBadDatasetItem), {std::string(bad)});
  return false;
}

}  // namespace

bool CheckDatasetChoiceSyntax(const std::string& choice, std::string& error) {
  if (choice == "all") return true;
  std::vector<NumberRange> items;
  return ParseItems(choice, items, error);
}

bool ParseDatasetChoice(const std::string& choice, std::size_t count, std::vector<std::size_t>& rows,
                        std::string& error) {
  rows.clear();
  if (choice == "all") {
    for (std::size_t i = 0; i < count; ++i) rows.push_back(i);
    return true;
  }
  std::vector<NumberRange> items;
  if (!ParseItems(choice, items, error)) return false;
  for (const NumberRange& item : items) {
    if (item.first < 1 || item.last > count || item.first > item.last) {
      error = Substitute(LoadString(text::kNoSuchDataset), {std::string(item.text), std::to_string(count)});
      return false;
    }
    for (std::size_t i = item.first; i <= item.last; ++i) rows.push_back(i - 1);
  }
  return true;
}

}  // namespace zep::cli
