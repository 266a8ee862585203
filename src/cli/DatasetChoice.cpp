#include "DatasetChoice.h"

#include <charconv>
#include <utility>

#include "CliStrings.h"
#include "app/Strings.h"

namespace zep::cli {
namespace {

// A whole decimal number, nothing around it.
bool ParseNumber(std::string_view text, std::size_t& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The items of `choice` as 1-based ranges; false with the message in `error` for a malformed item.
bool ParseItems(const std::string& choice, std::vector<std::pair<std::size_t, std::size_t>>& items,
                std::vector<std::string>& texts, std::string& error) {
  std::size_t start = 0;
  while (start <= choice.size()) {
    std::size_t end = choice.find(',', start);
    if (end == std::string::npos) end = choice.size();
    const std::string item = choice.substr(start, end - start);
    const std::size_t dash = item.find('-');
    std::size_t first = 0, last = 0;
    const std::string_view view(item);
    bool ok = ParseNumber(view.substr(0, dash), first);
    last = first;
    if (ok && dash != std::string::npos) ok = ParseNumber(view.substr(dash + 1), last);
    if (!ok) {
      error = Substitute(LoadString(text::kBadDatasetItem), {item});
      return false;
    }
    items.emplace_back(first, last);
    texts.push_back(item);
    start = end + 1;
  }
  return true;
}

}  // namespace

bool CheckDatasetChoiceSyntax(const std::string& choice, std::string& error) {
  if (choice == "all") return true;
  std::vector<std::pair<std::size_t, std::size_t>> items;
  std::vector<std::string> texts;
  return ParseItems(choice, items, texts, error);
}

bool ParseDatasetChoice(const std::string& choice, std::size_t count, std::vector<std::size_t>& rows,
                        std::string& error) {
  rows.clear();
  if (choice == "all") {
    for (std::size_t i = 0; i < count; ++i) rows.push_back(i);
    return true;
  }
  std::vector<std::pair<std::size_t, std::size_t>> items;
  std::vector<std::string> texts;
  if (!ParseItems(choice, items, texts, error)) return false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const auto [first, last] = items[k];
    if (first < 1 || last > count || first > last) {
      error = Substitute(LoadString(text::kNoSuchDataset), {texts[k], std::to_string(count)});
      return false;
    }
    for (std::size_t i = first; i <= last; ++i) rows.push_back(i - 1);
  }
  return true;
}

}  // namespace zep::cli
