#pragma once
// The fault schedule of a scenario: what the simulated device does wrong, and when.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zep::sim {

struct CommandFault {
  // Reply: the command takes effect, but its reply comes garbled as `reply`.
  enum class Kind { NoAnswer, Error, Reply };
  Kind kind = Kind::NoAnswer;
  std::string keyword;  // upper case, as sent ("MODE", "DEV_INFO?", ";REMOTE" is "REMOTE")
  int code = 0;         // Error: the code ERROR? reports
  int count = -1;       // how many times it strikes; -1 always
  bool applied = false; // Error: the command still takes effect
  std::string reply;    // Reply: what is sent instead
};

struct FaultSchedule {
  std::vector<CommandFault> commandFaults;
  int remoteOffAfterCommands = -1;  // remote is switched off on the device after this many commands
  int slowByteGapMs = 0;
  std::int64_t dropAfterBytes = -1;
  bool dropHangsUp = false;
  struct RecordRef {
    int dataset = 0;
    int sub = 0;  // 0: every sub-dataset
  };
  std::vector<RecordRef> corruptRecords;
  bool refuseHighBaud = false;
  // Boot loader.
  int bootNakBlocks = 0;       // the first n blocks are answered NAK once each
  int bootCancelAtBlock = -1;  // this block (1-based) is answered CAN
  int bootAnswerDelayMs = 0;   // every handshake answer comes this late
  bool bootNoAnswer = false;   // the loader never answers the file-type code

  // The fault for this keyword, counted as used; nothing when none strikes.
  std::optional<CommandFault> Take(const std::string& keyword);
  bool IsRecordCorrupt(int dataset, int sub) const;

  // "KEYWORD[:COUNT]" and "KEYWORD:CODE[:COUNT][:applied]"; COUNT is a number, "once" or "always".
  static bool ParseNoAnswer(const std::string& text, CommandFault& fault, std::string& error);
  static bool ParseError(const std::string& text, CommandFault& fault, std::string& error);
  // "I" or "I,J".
  static bool ParseRecordRef(const std::string& text, RecordRef& ref, std::string& error);
};

// Keywords are compared as the device reads them: upper case, without the leading ";".
std::string NormaliseKeyword(const std::string& keyword);

}  // namespace zep::sim
