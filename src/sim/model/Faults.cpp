/*
 * Turns the fault texts of scenario files into CommandFault and RecordRef values, and answers
 * which of them strike while the device runs. Keywords pass through NormaliseKeyword both when
 * parsed and when looked up, so ";mode" in a file matches a command MODE. Take uses up one strike
 * of a counted fault each time it returns it.
 */
#include "Faults.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/TextHelpers.h"

namespace zep::sim {

namespace {

// The trimmed text must be a number from end to end: "12x", an empty text and values out of int
// range all fail.
bool ParseInt(const std::string& text, int& value) {
  std::string t = Trim(text);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() && !t.empty();
}

// "once" and "always" are matched untrimmed. Numbers must be positive, so the 0 that Take treats
// as used up cannot be written.
bool ParseCount(const std::string& text, int& count) {
  if (text == "once") {
    count = 1;
    return true;
  }
  if (text == "always") {
    count = -1;
    return true;
  }
  return ParseInt(text, count) && count > 0;
}

}  // namespace

std::string NormaliseKeyword(const std::string& keyword) {
  std::string out = Trim(keyword);
  if (!out.empty() && out.front() == ';') out.erase(0, 1);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The first fault in list order with uses left wins. A used-up one is skipped, so a later entry
// for the same keyword takes over. A count of 2 strikes twice and then sits at 0; -1 is never
// counted down.
std::optional<CommandFault> FaultSchedule::Take(const std::string& keyword) {
  for (auto& fault : commandFaults) {
    if (fault.count == 0 || fault.keyword != keyword) continue;
    if (fault.count > 0) --fault.count;
    return fault;
  }
  return std::nullopt;
}

bool FaultSchedule::IsRecordCorrupt(int dataset, int sub) const {
  return std::any_of(corruptRecords.begin(), corruptRecords.end(), [&](const RecordRef& r) {
    return r.dataset == dataset && (r.sub == 0 || r.sub == sub);
  });
}

bool FaultSchedule::ParseNoAnswer(const std::string& text, CommandFault& fault, std::string& error) {
  auto parts = SplitFields(text, ":");
  fault = CommandFault{};
  fault.kind = CommandFault::Kind::NoAnswer;
  if (parts.empty() || parts.size() > 2 || Trim(parts[0]).empty()) {
    error = "expected KEYWORD[:COUNT], got \"" + text + "\"";
    return false;
  }
  fault.keyword = NormaliseKeyword(parts[0]);
  if (parts.size() == 2 && !ParseCount(parts[1], fault.count)) {
    error = "bad count in \"" + text + "\"";
    return false;
  }
  return true;
}

bool FaultSchedule::ParseError(const std::string& text, CommandFault& fault, std::string& error) {
  auto parts = SplitFields(text, ":");
  fault = CommandFault{};
  fault.kind = CommandFault::Kind::Error;
  if (parts.size() < 2 || parts.size() > 4 || Trim(parts[0]).empty() || !ParseInt(parts[1], fault.code) ||
      fault.code <= 0) {
    error = "expected KEYWORD:CODE[:COUNT][:applied], got \"" + text + "\"";
    return false;
  }
  fault.keyword = NormaliseKeyword(parts[0]);
  // The optional parts may come in either order, so "MODE:406:1:applied" gives code 406, one
  // strike, applied.
  for (std::size_t i = 2; i < parts.size(); ++i) {
    if (parts[i] == "applied") {
      fault.applied = true;
    } else if (!ParseCount(parts[i], fault.count)) {
      error = "bad count in \"" + text + "\"";
      return false;
    }
  }
  return true;
}

bool FaultSchedule::ParseRecordRef(const std::string& text, RecordRef& ref, std::string& error) {
  auto parts = SplitFields(text, ",");
  ref = RecordRef{};
  bool ok = (parts.size() == 1 || parts.size() == 2) && ParseInt(parts[0], ref.dataset) && ref.dataset > 0;
  if (ok && parts.size() == 2) ok = ParseInt(parts[1], ref.sub) && ref.sub > 0;
  if (!ok) error = "expected DATASET[,SUB], got \"" + text + "\"";
  return ok;
}

}  // namespace zep::sim
