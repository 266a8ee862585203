#pragma once
// Executes one remote command against the device state: the keyword table, remote-control and
// firmware rules, the error register behind "ERROR?", and the scheduled command faults.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "CommandParser.h"
#include "ConfigTables.h"
#include "DatasetStore.h"
#include "RemoteState.h"
#include "Scenario.h"

namespace zep::sim {

class CommandLog;

// How a failed query is answered: an empty reply ";" (the default), or nothing at all.
enum class QueryErrorReply { Empty, None };

struct Outcome {
  std::optional<std::string> reply;  // text to send (without ";"); nothing for settings
  int baudChange = 0;                // 115200 or 230400 after ";BAUD"
};

class CommandDispatcher {
 public:
  CommandDispatcher(const Scenario& scenario, CommandLog& log, QueryErrorReply queryErrors);

  Outcome Execute(const Command& command);

  const RemoteState& state() const { return state_; }
  // For tests that change the device by hand between commands.
  RemoteState& state() { return state_; }

 private:
  struct Result {
    int error = 0;
    std::string reply;
  };
  using Handler = std::function<Result(const Command&)>;
  struct Entry {
    Handler handler;
    bool allowedWithoutRemote = false;
    enum class Firmware { Any, NewOnly, OldOnly } firmware = Firmware::Any;
  };

  void RegisterCommands();
  void Add(const std::string& keyword, Handler handler, bool allowedWithoutRemote = false,
           Entry::Firmware firmware = Entry::Firmware::Any);
  // The commands of one component table ("ANT", "CBL" ...).
  void AddTableCommands(const std::string& tag, int table);

  RemoteState state_;
  ConfigTables tables_;
  DatasetStore datasets_;
  FaultSchedule faults_;
  CommandLog& log_;
  QueryErrorReply queryErrors_;
  std::map<std::string, Entry> commands_;
  int pendingBaud_ = 0;
};

}  // namespace zep::sim
