/*
 * Executes one parsed command against a simulated instrument state seeded from the scenario. The
 * constructor fills a keyword map whose entries hold a handler lambda, whether the command works
 * without remote control, and which firmware generation accepts it. Execute answers ERROR? itself,
 * then applies the remote-off counter and scheduled faults, looks up and checks the entry, runs
 * the handler and stores its error for the next ERROR?. Handlers return an error code and reply
 * text; a baud change travels through pendingBaud_, which Execute clears before and reads after
 * each handler.
 */
#include "CommandDispatcher.h"

#include <charconv>

#include "CommandLog.h"
#include "base/TextHelpers.h"

namespace zep::sim {

namespace {

constexpr int kWrongCommand = 401;
constexpr int kInvalidParameter = 402;
constexpr int kParameterCount = 403;
constexpr int kParameterRange = 404;
constexpr int kRemoteNotActive = 412;
constexpr int kLowBaud = 115200;
constexpr int kHighBaud = 230400;

// A whole decimal number, blanks around it allowed.
bool ReadInt(const std::string& text, int& value) {
  std::string t = Trim(text);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return !t.empty() && ec == std::errc() && end == t.data() + t.size();
}

// One slot number parameter: 403 when missing, 402 when not a number, 404 outside 1..20.
int ReadSlot(const Command& c, int& slot) {
  // Example: " 7 " gives slot 7, "21" gives 404, "x" gives 402.
  if (!c.hasParameter || Trim(c.parameter).empty()) return kParameterCount;
  if (!ReadInt(c.parameter, slot)) return kInvalidParameter;
  return (slot < 1 || slot > kSlotCount) ? kParameterRange : 0;
}

// "slot,record": the record is everything after the first comma, unchanged.
int ReadSlotAndRecord(const Command& c, int& slot, std::string& record) {
  // Example: "3,a,b" gives slot 3 and record "a,b"; "3," and "3" both give 403.
  if (!c.hasParameter) return kParameterCount;
  std::size_t comma = c.parameter.find(',');
  if (comma == std::string::npos) return kParameterCount;
  if (!ReadInt(c.parameter.substr(0, comma), slot)) return kInvalidParameter;
  if (slot < 1 || slot > kSlotCount) return kParameterRange;
  record = c.parameter.substr(comma + 1);
  return record.empty() ? kParameterCount : 0;
}

}  // namespace

bool IsKnownMode(const std::string& mode) {
  // Exact, case-sensitive match.
  return mode == "SPECTRUM" || mode == "SAFETY" || mode == "TIME" || mode == "UMTS";
}

// An unparsable firmware string falls back to a default-constructed version for both the dataset
// store and the state. Commands are registered last because their lambdas reach the state and
// tables through this.
CommandDispatcher::CommandDispatcher(const Scenario& scenario, CommandLog& log, QueryErrorReply queryErrors)
    : tables_(scenario),
      datasets_(scenario, FirmwareVersion::Parse(scenario.identity.firmware).value_or(FirmwareVersion{})),
      faults_(scenario.faults),
      log_(log),
      queryErrors_(queryErrors) {
  state_.identity = scenario.identity;
  state_.firmware = FirmwareVersion::Parse(scenario.identity.firmware).value_or(FirmwareVersion{});
  state_.mode = scenario.mode;
  state_.remote = scenario.remote;
  state_.measuring = scenario.measuring;
  RegisterCommands();
}

void CommandDispatcher::Add(const std::string& keyword, Handler handler, bool allowedWithoutRemote,
                            Entry::Firmware firmware) {
  // A keyword added twice keeps only the last entry.
  commands_[keyword] = Entry{std::move(handler), allowedWithoutRemote, firmware};
}

Outcome CommandDispatcher::Execute(const Command& command) {
  Outcome outcome;
  const std::string& keyword = command.keyword;
  // ERROR? is handled before the command count and the remote check, so it works with remote off
  // and does not advance remoteOffAfterCommands; reading it resets the register to 0.
  if (keyword == "ERROR?") {
    if (std::optional<CommandFault> fault = faults_.Take(keyword); fault && fault->kind == CommandFault::Kind::NoAnswer) {
      log_.Event("no answer to " + keyword);
      return outcome;
    }
    outcome.reply = std::to_string(state_.lastError);
    state_.lastError = 0;
    return outcome;
  }

  ++state_.commandsSeen;
  // A negative limit disables this. With a limit of 2, the third command switches remote off
  // before it is checked, and from then on commands that need remote fail with 412.
  if (faults_.remoteOffAfterCommands >= 0 && state_.commandsSeen > faults_.remoteOffAfterCommands &&
      state_.remote) {
    state_.remote = false;
    log_.Event("remote switched off on the device");
  }

  std::optional<CommandFault> fault = faults_.Take(keyword);
  if (fault && fault->kind == CommandFault::Kind::NoAnswer) {
    log_.Event("no answer to " + keyword);
    return outcome;
  }
  const bool fails = fault && fault->kind == CommandFault::Kind::Error;

  Result result;
  auto it = commands_.find(keyword);
  if (it == commands_.end()) {
    result.error = kWrongCommand;
  } else {
    const Entry& entry = it->second;
    // Any passes; otherwise the entry must be NewOnly exactly when the firmware is new generation,
    // so OldOnly needs old firmware. A command of the other generation is answered as unknown
    // (401).
    bool firmwareOk = entry.firmware == Entry::Firmware::Any ||
                      (entry.firmware == Entry::Firmware::NewOnly) == state_.firmware.IsNewGeneration();
    if (!firmwareOk) {
      result.error = kWrongCommand;
    } else if (!state_.remote && !entry.allowedWithoutRemote) {
      result.error = kRemoteNotActive;
    } else if (fails && !fault->applied) {
      result.error = fault->code;
    } else {
      // Cleared before each handler, so only a BAUD that succeeded reports a rate.
      pendingBaud_ = 0;
      result = entry.handler(command);
      outcome.baudChange = pendingBaud_;
    }
  }
  // An error fault overrides whatever error the checks gave, even 401 or 412; any other fault only
  // garbles the reply of a command that succeeded.
  if (fails) {
    log_.Event("error " + std::to_string(fault->code) + " for " + keyword);
    result.error = fault->code;
  } else if (fault && result.error == 0) {
    log_.Event("garbled reply to " + keyword);
    result.reply = fault->reply;
  }
  // Stored for every command except ERROR?, so a success clears the previous error.
  state_.lastError = result.error;

  // Settings produce no reply; a failed query gets an empty reply or none at all, depending on
  // queryErrors_.
  if (command.isQuery()) {
    if (result.error == 0) {
      outcome.reply = std::move(result.reply);
    } else if (queryErrors_ == QueryErrorReply::Empty) {
      outcome.reply = std::string();
    }
  }
  return outcome;
}

void CommandDispatcher::RegisterCommands() {
  using Fw = Entry::Firmware;

  // Passing true lets REMOTE work while remote is off; the parameter is compared case-sensitively
  // after trimming.
  Add("REMOTE", [this](const Command& c) -> Result {
    std::string p = Trim(c.parameter);
    if (!c.hasParameter || p.empty()) return {kParameterCount, {}};
    if (p == "ON") {
      state_.remote = true;
    } else if (p == "OFF") {
      state_.remote = false;
    } else {
      return {kInvalidParameter, {}};
    }
    return {};
  }, true);
  Add("REMOTE?", [this](const Command&) -> Result { return {0, state_.remote ? "ON" : "OFF"}; }, true);

  Add("BAUD", [this](const Command& c) -> Result {
    std::string p = Trim(c.parameter);
    if (!c.hasParameter || p.empty()) return {kParameterCount, {}};
    if (p == "LOW") {
      state_.highBaud = false;
      // pendingBaud_ reaches the caller as Outcome.baudChange; highBaud also sets the rate shown
      // by DEV_DIAG?.
      pendingBaud_ = kLowBaud;
    } else if (p == "HIGH") {
      // A unit whose line driver cannot run faster stays where it is.
      if (faults_.refuseHighBaud) return {kParameterRange, {}};
      state_.highBaud = true;
      pendingBaud_ = kHighBaud;
    } else {
      return {kInvalidParameter, {}};
    }
    return {};
  }, true);

  // Default arguments: needs remote control, any firmware.
  Add("MODE?", [this](const Command&) -> Result { return {0, state_.mode}; });
  Add("MODE", [this](const Command& c) -> Result {
    std::string p = Trim(c.parameter);
    if (!c.hasParameter || p.empty()) return {kParameterCount, {}};
    if (!IsKnownMode(p)) return {kInvalidParameter, {}};
    state_.mode = p;
    return {};
  });

  Add("DEV_INFO?", [this](const Command&) -> Result {
    const Identity& id = state_.identity;
    return {0, id.info0 + "," + id.deviceType + "," + id.info2 + "," + id.serialNumber + "," + id.info4 + "," +
                   id.calibrationDate + "," + id.firmware};
  });
  Add("DEV_ID?", [this](const Command&) -> Result { return {0, state_.identity.deviceId}; });

  Add("MEAS_RUN?", [this](const Command&) -> Result { return {0, state_.measuring ? "START" : "STOP"}; },
      false, Fw::NewOnly);
  Add("MEAS_RUN", [this](const Command& c) -> Result {
    std::string p = Trim(c.parameter);
    if (!c.hasParameter || p.empty()) return {kParameterCount, {}};
    if (p == "START") {
      state_.measuring = true;
    } else if (p == "STOP") {
      state_.measuring = false;
    } else {
      return {kInvalidParameter, {}};
    }
    return {};
  }, false, Fw::NewOnly);

  // Each tag adds five CT_ commands bound to one table number.
  AddTableCommands("ANT", kAntennas);
  AddTableCommands("CBL", kCables);
  AddTableCommands("STN", kStandards);
  AddTableCommands("SRV", kServiceTables);
  AddTableCommands("CLN", kCellNameTables);

  Add("SU_LOAD?", [this](const Command& c) -> Result {
    int slot = 0;
    if (int e = ReadSlot(c, slot)) return {e, {}};
    return {0, tables_.SetupRecord(slot)};
  });
  Add("SU_SAVE", [this](const Command& c) -> Result {
    int slot = 0;
    std::string record;
    if (int e = ReadSlotAndRecord(c, slot, record)) return {e, {}};
    // The store's return value becomes the command's error, 0 meaning success.
    return {tables_.SaveSetup(slot, record), {}};
  });
  Add("SU_CLR", [this](const Command& c) -> Result {
    int slot = 0;
    if (int e = ReadSlot(c, slot)) return {e, {}};
    tables_.ClearSetup(slot);
    return {};
  });
  Add("SU_CLR_ALL", [this](const Command&) -> Result {
    tables_.ClearAllSetups();
    return {};
  });
  Add("SU_CHECK?", [this](const Command& c) -> Result {
    int slot = 0;
    if (int e = ReadSlot(c, slot)) return {e, {}};
    std::string reply = tables_.CheckSetup(slot);
    // An empty check result is reported as 404 rather than as an empty reply.
    if (reply.empty()) return {kParameterRange, {}};
    return {0, reply};
  }, false, Fw::NewOnly);
  Add("SU_CHANGE", [this](const Command& c) -> Result {
    if (!c.hasParameter) return {kParameterCount, {}};
    // The raw parameter, commas and all, is left to the table store to validate.
    return {tables_.ChangeSetup(c.parameter), {}};
  }, false, Fw::NewOnly);

  // Dataset read-out.
  auto readDataset = [this](const Command& c, int& n) -> int {
    // Shared by the DL_ commands: 1..count is valid, so with no datasets every number gives 404.
    if (!c.hasParameter || Trim(c.parameter).empty()) return kParameterCount;
    if (!ReadInt(c.parameter, n)) return kInvalidParameter;
    return (n < 1 || n > datasets_.count()) ? kParameterRange : 0;
  };
  Add("DL_NUMBER?", [this](const Command&) -> Result { return {0, std::to_string(datasets_.count())}; });
  Add("DL_INFO?", [this, readDataset](const Command& c) -> Result {
    int n = 0;
    if (int e = readDataset(c, n)) return {e, {}};
    return {0, datasets_.Info(n)};
  }, false, Fw::NewOnly);
  Add("DL_DS_INFO?", [this, readDataset](const Command& c) -> Result {
    int n = 0;
    if (int e = readDataset(c, n)) return {e, {}};
    return {0, datasets_.DsInfo(n)};
  }, false, Fw::OldOnly);
  Add("DL_COMMENT?", [this, readDataset](const Command& c) -> Result {
    int n = 0;
    if (int e = readDataset(c, n)) return {e, {}};
    return {0, datasets_.Comment(n)};
  }, false, Fw::OldOnly);
  Add("DL_DATA?", [this](const Command& c) -> Result {
    if (!c.hasParameter || Trim(c.parameter).empty()) return {kParameterCount, {}};
    auto parts = SplitFields(c.parameter, ",");
    // New firmware addresses a sub-dataset ("i,j"), old firmware only the dataset ("i").
    std::size_t expected = state_.firmware.IsNewGeneration() ? 2 : 1;
    // Example: new firmware accepts "3,2" (dataset 3, sub-dataset 2); old firmware accepts "3"
    // with sub staying 1, and rejects "3,2" with 403.
    if (parts.size() != expected) return {kParameterCount, {}};
    int n = 0, sub = 1;
    if (!ReadInt(parts[0], n) || (expected == 2 && !ReadInt(parts[1], sub))) return {kInvalidParameter, {}};
    // SubCount(n) is reached only after n is known to be in range.
    if (n < 1 || n > datasets_.count() || sub < 1 || sub > datasets_.SubCount(n)) return {kParameterRange, {}};
    return {0, datasets_.Record(n, sub)};
  });

  Add("DEV_DIAG?", [this](const Command&) -> Result {
    // Field 0 counts the fields that follow; codes are hexadecimal, "0000" meaning no fault.
    const Identity& id = state_.identity;
    // Drops the first character of the firmware string when it has more than one.
    std::string fw = id.firmware.size() > 1 ? id.firmware.substr(1) : id.firmware;
    std::string reply = "23,0000,0000,0000,3F01,OK,2011 MB,OK,OK,0000,0000,";
    // Reports the rate chosen by the last successful BAUD.
    reply += state_.highBaud ? "RS232,230400," : "RS232,115200,";
    reply += "115200,B" + fw + ",RF-" + fw + ",0001,5.02,38.5,31.2";
    // A carriage return separates a second group of identity fields.
    reply += "\r" + id.serialNumber + "," + id.deviceType + ",12345,0";
    return {0, reply};
  }, false, Fw::NewOnly);
}

// Builds CT_<tag>_SEL?, _DS?, _DS, _CLR and _CLR_ALL, e.g. "CT_ANT_DS?" for tag "ANT"; each lambda
// captures the table number by value.
void CommandDispatcher::AddTableCommands(const std::string& tag, int table) {
  Add("CT_" + tag + "_SEL?", [this, table](const Command&) -> Result { return {0, tables_.Selected(table)}; });
  Add("CT_" + tag + "_DS?", [this, table](const Command& c) -> Result {
    int slot = 0;
    if (int e = ReadSlot(c, slot)) return {e, {}};
    return {0, tables_.Record(table, slot)};
  });
  Add("CT_" + tag + "_DS", [this, table](const Command& c) -> Result {
    int slot = 0;
    std::string record;
    if (int e = ReadSlotAndRecord(c, slot, record)) return {e, {}};
    return {tables_.Store(table, slot, record), {}};
  });
  Add("CT_" + tag + "_CLR", [this, table](const Command& c) -> Result {
    int slot = 0;
    if (int e = ReadSlot(c, slot)) return {e, {}};
    tables_.Clear(table, slot);
    return {};
  });
  Add("CT_" + tag + "_CLR_ALL", [this, table](const Command&) -> Result {
    tables_.ClearAll(table);
    return {};
  });
}

}  // namespace zep::sim
