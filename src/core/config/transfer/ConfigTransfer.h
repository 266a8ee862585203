#pragma once
// The transfer of the whole configuration between the configuration document and the device: the
// read sequence (device to PC), the write sequence (PC to device) with the setup checks, the
// re-read of repaired setups and the mode refresh, and the pre-check of the write.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/Prompts.h"
#include "config/ConfigDoc.h"
#include "config/transfer/SetupCheck.h"
#include "config/transfer/TransferPrompts.h"
#include "link/CommandLink.h"
#include "link/DeviceOperation.h"

namespace zep {

// Slot queries per table on reading; the configuration's table limit.
constexpr int kTransferSlotCount = 20;

// The rows of the "Configuration Status Error" list: every row table of tables 0..4 that is short
// of rows (setups are not checked).
std::vector<StatusLine> CollectStatusErrors(const CAbstractConfigDoc& doc);
// Items (by long name, setups by name) with a text holding a character that ends a field or a
// command on the wire ("," ";" or a line break): sent as they are, they would be cut into other
// fields or, worse, another command.
std::vector<std::string> CollectUnsafeTexts(const CAbstractConfigDoc& doc);
// The name of the first item holding a value that is not a finite number; empty when none does.
std::string FirstNonFiniteItem(const CAbstractConfigDoc& doc);
// The pre-check of the write: shows the status error list (or the message about unsafe texts) and
// answers false when any item is short of rows or holds an unsafe text.
bool CheckTransferable(const CAbstractConfigDoc& doc, Prompts& prompts, TransferPrompts& transferPrompts);

// The commands of one run, in order, as (keyword, parameter).
struct TransferCommand {
  std::string name;
  std::string parameter;
};
std::vector<TransferCommand> ReadSequence();
std::vector<TransferCommand> WriteSequence(const CAbstractConfigDoc& doc);
// After a write: every slot of the five component tables and, with `setups`, of the setups, read back.
std::vector<TransferCommand> VerifySequence(bool setups);
// How many items the write sequence puts into each table (tables 0..4, then the setups).
std::array<int, 6> WrittenCounts(const std::vector<TransferCommand>& writeSequence);

// The document's transfer handler: a device operation that fills or writes out the configuration
// and lives from its start to OnFinished.
class ConfigTransferOperation : public DeviceOperation {
 public:
  enum class Direction { FromDevice, ToDevice };
  enum class Outcome {
    Running,
    Completed,      // every stage done
    InvalidRecord,  // a device record could not be read; what was read before stays
    Cancelled,      // the front end ended the run at a setup choice
    Interrupted,    // ended from outside: device error, lost link, Stop Transmission
    VerifyFailed,   // written, but the device holds other item counts than were sent
  };

  ConfigTransferOperation(CAbstractConfigDoc& doc, Direction direction, Prompts& prompts,
                          TransferPrompts& transferPrompts);

  void OnReply(const CommandRequest& command, int result) override;
  void OnFinished() override;

  Direction direction() const { return direction_; }
  Outcome outcome() const { return outcome_; }

 private:
  friend std::shared_ptr<ConfigTransferOperation> ReadConfigurationFromDevice(CAbstractConfigDoc&, CommandLink&,
                                                                             Prompts&, TransferPrompts&);
  friend std::shared_ptr<ConfigTransferOperation> WriteConfigurationToDevice(CAbstractConfigDoc&, CommandLink&,
                                                                            bool, Prompts&, TransferPrompts&);
  // Starts the operation on the link with these commands as its first stage.
  void Begin(CommandLink& link, const std::vector<TransferCommand>& commands);
  // Queues a later stage and restarts the progress for it.
  void QueueStage(const std::vector<TransferCommand>& commands);
  // A slot query's reply; false when the record was invalid and the run has ended.
  bool ReadRecord(TableKind kind, const std::string& reply);
  void HandleSetupCheck(const CommandRequest& command);
  void NextStage(const CommandRequest& last);
  void Finish(Outcome outcome);
  // The read-back after a write: a slot's reply is counted, not read into the document.
  void CountReadBack(int table, const std::string& reply);
  void CheckReadBack();

  CAbstractConfigDoc& doc_;
  Direction direction_;
  Prompts& prompts_;
  TransferPrompts& transferPrompts_;
  int setupCount_ = 0;  // setups written in this run: the checks go to 1..setupCount_
  std::array<int, 6> written_{};   // items sent per table (0..4, setups)
  std::array<int, 6> readBack_{};  // items the device reported back per table
  bool verifyPending_ = false;     // the read-back is still to come
  bool verifying_ = false;         // the read-back runs
  bool setupsReread_ = false;      // the setups were read into the document after their repair
  Outcome outcome_ = Outcome::Running;
};

// Queues the read sequence on a connected link and starts the run. The configuration must be
// empty (the starting command empties it); null when it is not, or `doc` is no configuration.
std::shared_ptr<ConfigTransferOperation> ReadConfigurationFromDevice(CAbstractConfigDoc& doc, CommandLink& link,
                                                                    Prompts& prompts,
                                                                    TransferPrompts& transferPrompts);
// Queues the write sequence and starts the run; the setups are checked afterwards when
// `checkSetups` (firmware 1.5.0 or later). Null when `doc` is no configuration. The caller runs
// CheckTransferable and asks for confirmation first.
std::shared_ptr<ConfigTransferOperation> WriteConfigurationToDevice(CAbstractConfigDoc& doc, CommandLink& link,
                                                                   bool checkSetups, Prompts& prompts,
                                                                   TransferPrompts& transferPrompts);

}  // namespace zep
