#include "CommandParser.h"

#include <cctype>

namespace zep::sim {

namespace {
// Longer than any configuration record the device accepts; beyond it the input is noise.
constexpr std::size_t kMaxCommandBytes = 1 << 20;
constexpr std::size_t kMaxKeywordBytes = 32;

bool IsKeywordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '?';
}
}  // namespace

void CommandParser::Feed(std::string_view bytes, std::vector<Command>& out) {
  for (char c : bytes) {
    if (c == ';') {
      Finish(out);
      continue;
    }
    if (overflow_) continue;
    if (pending_.size() >= kMaxCommandBytes) {
      overflow_ = true;
      pending_.clear();
      continue;
    }
    pending_ += c;
  }
}

void CommandParser::Finish(std::vector<Command>& out) {
  std::string text;
  text.swap(pending_);
  if (overflow_) {
    overflow_ = false;
    ++dropped_;
    return;
  }
  // Line ends and blanks left over from an earlier exchange are not part of the keyword.
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\r' || text[start] == '\n' ||
                                 text[start] == '\t'))
    ++start;
  if (start == text.size()) return;
  std::size_t blank = text.find(' ', start);
  std::string keyword = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
  // A "?" may only end the keyword.
  std::size_t question = keyword.find('?');
  bool valid = !keyword.empty() && keyword.size() <= kMaxKeywordBytes &&
               (question == std::string::npos || question + 1 == keyword.size());
  for (char c : keyword) valid = valid && IsKeywordChar(c);
  if (!valid) {
    ++dropped_;
    return;
  }
  Command command;
  for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  command.keyword = std::move(keyword);
  if (blank != std::string::npos) {
    command.hasParameter = true;
    command.parameter = text.substr(blank + 1);
  }
  command.raw = std::move(text);
  out.push_back(std::move(command));
}

}  // namespace zep::sim
