#pragma once
// The device commands of the configuration window: From ZEP To PC, From PC To ZEP (the core's send
// sequence through ConfigSendFlow), the meter read for a comparison, and what a finished run
// leaves behind (a read kept in the history, the result in the status bar).
#include <functional>
#include <memory>
#include <string>

#include "config/ConfigDoc.h"

namespace zep {
class ConfigTransferOperation;
}  // namespace zep

namespace zep::gui {

class CConfigView;
class CMainFrame;
class ConfigSendFlow;
class GuiTransferPrompts;

class TransferCommands {
 public:
  TransferCommands(CConfigView& view, CMainFrame& frame);
  ~TransferCommands();
  TransferCommands(const TransferCommands&) = delete;
  TransferCommands& operator=(const TransferCommands&) = delete;

  void FromDevice();
  void ToDevice();
  // Reads the meter's configuration into `doc` (an empty configuration) the way From ZEP To PC
  // reads; `done` gets whether it was read. False when a send is under way.
  bool ReadMeter(CAbstractConfigDoc& doc, std::function<void(bool)> done);
  // The connection has ended: a finished read is kept in the history, the result is shown.
  void OnConnectionEnded();

  // A connection attempt for a transfer is under way.
  bool ConnectPending() const { return connectPending_; }
  // A send runs, from its pre-flight to its end (also between its connections).
  bool Sending() const;

 private:
  void EnsureActions();
  // Sets the pending action and starts the connection for it; false when it did not start.
  bool StartTransfer(int pendingAction);
  void ShowResult();

  CConfigView& view_;
  CMainFrame& frame_;
  std::unique_ptr<GuiTransferPrompts> transferPrompts_;
  std::unique_ptr<ConfigSendFlow> sendFlow_;
  std::weak_ptr<ConfigTransferOperation> lastRun_;  // the transfer run started last
  bool registered_ = false;
  bool connectPending_ = false;
};

}  // namespace zep::gui
