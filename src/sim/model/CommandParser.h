#pragma once
// Cuts the incoming byte stream into commands "KEYWORD[ PARAM];" the way the device's reader does:
// everything up to ";" is one command, an empty command (the ";" in front of ";REMOTE") is nothing,
// and text whose keyword is not made of keyword characters is noise that is dropped.
#include <string>
#include <string_view>
#include <vector>

namespace zep::sim {

struct Command {
  std::string keyword;    // upper case, with a trailing "?" for queries
  std::string parameter;  // everything after the first blank, unchanged
  bool hasParameter = false;
  std::string raw;        // the bytes as received, without the ";"
  bool isQuery() const { return !keyword.empty() && keyword.back() == '?'; }
};

class CommandParser {
 public:
  // Appends the commands completed by these bytes; noise is reported through dropped().
  void Feed(std::string_view bytes, std::vector<Command>& out);
  // Forgets a half-received command (after a baud switch, for example).
  void Reset() { pending_.clear(); }
  int dropped() const { return dropped_; }

 private:
  void Finish(std::vector<Command>& out);
  std::string pending_;
  bool overflow_ = false;
  int dropped_ = 0;
};

}  // namespace zep::sim
