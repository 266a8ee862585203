#pragma once
// Sending a configuration to the meter, the one sequence both front ends run: the pre-flight (the
// setup check, the texts the meter cannot hold, the overwrite question), the backup read of the
// meter's present configuration into the history, what the send will change for the user to
// confirm, the send with its read-back, and the sent configuration kept in the history.
//
// The two runs on the meter are asynchronous in the window and synchronous on the command line:
// ConfigSendMeter hides which. A synchronous meter calls `done` before it returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Prompts.h"
#include "config/ConfigDoc.h"
#include "config/ConfigDiff.h"
#include "config/transfer/SetupReferences.h"
#include "config/transfer/TransferPrompts.h"

namespace zep {

class ConfigTransferOperation;
class Session;

// The pre-flight: the setup check (status error list, unsafe texts), the warning about texts that
// arrive with "?", and the "!!! Warning !!!" question.
enum class SendCheck { Ready, Refused, Declined };
SendCheck CheckBeforeSend(const CAbstractConfigDoc& doc, Prompts& prompts, TransferPrompts& transferPrompts);

// Where a send keeps what passes: the configuration history.
class ConfigSendHistory {
 public:
  enum class Entry { Backup, Sent };
  virtual ~ConfigSendHistory() = default;
  // The kept entry's id; 0 with `message` (the whole text for a person) when it could not be kept.
  virtual std::int64_t Keep(const CAbstractConfigDoc& doc, const std::string& serialNumber, Entry entry,
                            std::string& message) = 0;
};

struct MeterRunResult {
  bool completed = false;    // the run went through to its end
  std::string serialNumber;  // of the meter the run reached
};

// The meter: each run connects, runs and disconnects; its own messages (a lost link, a device
// error) are shown by the run. `done` comes on the front-end thread once the connection has ended.
class ConfigSendMeter {
 public:
  using Done = std::function<void(const MeterRunResult&)>;
  virtual ~ConfigSendMeter() = default;
  // Reads the meter's whole configuration into `doc`, an empty configuration.
  virtual void ReadConfiguration(CAbstractConfigDoc& doc, Done done) = 0;
  // Writes `doc` over the meter's configuration, with the setup checks and the read-back.
  virtual void WriteConfiguration(CAbstractConfigDoc& doc, Done done) = 0;
};

// What the send tells and asks beyond plain messages.
class ConfigSendPrompts {
 public:
  virtual ~ConfigSendPrompts() = default;
  // A step of its own begins (the backup read), named for the progress.
  virtual void ShowStep(const std::string& text) = 0;
  // After the backup: what the send will change on the meter, and `backupNote` saying where the
  // backup is kept. False cancels the send; nothing is written.
  virtual bool ConfirmChanges(const ConfigComparison& changes, const std::string& backupNote) = 0;
  // Before anything is asked or written: setups that name components the configuration does not
  // hold (BrokenSetupsText names them). True sends anyway, and the meter's check after the write
  // asks about each; false ends the send with nothing written.
  virtual bool AcceptBrokenSetups(const std::vector<BrokenSetup>& broken) = 0;
};

class ConfigSend {
 public:
  enum class Outcome {
    Running,
    Refused,       // the pre-flight found the configuration not transferable, or its setups broken
    Declined,      // "No" to the overwrite question
    BackupFailed,  // the backup read (or keeping it) failed: nothing was written
    Cancelled,     // the changes were not confirmed: nothing was written
    Failed,        // the send did not go through to its end
    Sent,
  };

  // `doc` and everything else must outlive the send. `backUp`: read the backup first.
  ConfigSend(CAbstractConfigDoc& doc, bool backUp, ConfigSendMeter& meter, ConfigSendHistory& history,
             Prompts& prompts, TransferPrompts& transferPrompts, ConfigSendPrompts& sendPrompts);
  ~ConfigSend();
  ConfigSend(const ConfigSend&) = delete;
  ConfigSend& operator=(const ConfigSend&) = delete;

  // Runs the pre-flight and starts the first run; `finished` is called once with the outcome
  // (at once when the pre-flight stops the send).
  void Start(std::function<void(Outcome)> finished = {});
  Outcome outcome() const { return outcome_; }
  bool IsRunning() const { return started_ && outcome_ == Outcome::Running; }
  // The backup's entry in the history; 0 when none was kept.
  std::int64_t backupId() const { return backupId_; }

 private:
  void OnBackupRead(const MeterRunResult& result);
  void Send();
  void OnSent(const MeterRunResult& result);
  void Finish(Outcome outcome);

  CAbstractConfigDoc& doc_;
  bool backUp_;
  ConfigSendMeter& meter_;
  ConfigSendHistory& history_;
  Prompts& prompts_;
  TransferPrompts& transferPrompts_;
  ConfigSendPrompts& sendPrompts_;
  std::unique_ptr<CConfigDoc> backup_;
  std::unique_ptr<CLibraryDoc> backupLibrary_;
  std::function<void(Outcome)> finished_;
  std::int64_t backupId_ = 0;
  bool started_ = false;
  Outcome outcome_ = Outcome::Running;
};

// The message after a send that failed part way with the backup kept as `backupId`.
std::string PartialSendMessage(std::int64_t backupId);

// The meter reached through a session: each run is a pending action of a connection of its own
// (action::kConfigBackup, action::kConfigToDevice), and ends with the connection. `request` starts
// the connection for an action (Session::RequestAction when empty; the window wraps it to keep
// its panes disabled meanwhile); `writeStarted` receives each write run as it starts.
class SessionSendMeter : public ConfigSendMeter {
 public:
  SessionSendMeter(Session& session, TransferPrompts& transferPrompts, std::function<bool(int)> request = {},
                   std::function<void(std::shared_ptr<ConfigTransferOperation>)> writeStarted = {});
  ~SessionSendMeter() override;
  SessionSendMeter(const SessionSendMeter&) = delete;
  SessionSendMeter& operator=(const SessionSendMeter&) = delete;

  void ReadConfiguration(CAbstractConfigDoc& doc, Done done) override;
  void WriteConfiguration(CAbstractConfigDoc& doc, Done done) override;

 private:
  class Watcher;
  void Run(int pendingAction, Done done);
  void Ended();

  Session& session_;
  TransferPrompts& transferPrompts_;
  std::function<bool(int)> request_;
  std::function<void(std::shared_ptr<ConfigTransferOperation>)> writeStarted_;
  std::unique_ptr<Watcher> watcher_;
  std::shared_ptr<ConfigTransferOperation> run_;
  Done done_;
  std::shared_ptr<bool> alive_;
};

}  // namespace zep
