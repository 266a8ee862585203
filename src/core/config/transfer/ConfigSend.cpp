#include "config/transfer/ConfigSend.h"

#include <utility>

#include "app/Strings.h"
#include "config/UnmappableTexts.h"
#include "config/transfer/ConfigTransfer.h"
#include "config/transfer/TransferStrings.h"
#include "link/Session.h"

namespace zep {

SendCheck CheckBeforeSend(const CAbstractConfigDoc& doc, Prompts& prompts, TransferPrompts& transferPrompts) {
  if (!CheckTransferable(doc, prompts, transferPrompts)) return SendCheck::Refused;
  // The meter holds Windows-1252 too: say which texts arrive with "?" in them.
  if (const std::string warning = UnmappableTextsWarning(doc); !warning.empty())
    prompts.ShowMessage(warning, mb::kOk | mb::kIconExclamation);
  if (prompts.ShowMessage(LoadString(text::kOverwriteWarning), mb::kYesNo | mb::kIconExclamation) != id::kYes)
    return SendCheck::Declined;
  return SendCheck::Ready;
}

std::string PartialSendMessage(std::int64_t backupId) {
  return Substitute(LoadString(text::kPartialSend), {std::to_string(backupId), std::to_string(backupId)});
}

ConfigSend::ConfigSend(CAbstractConfigDoc& doc, bool backUp, ConfigSendMeter& meter, ConfigSendHistory& history,
                       Prompts& prompts, TransferPrompts& transferPrompts, ConfigSendPrompts& sendPrompts)
    : doc_(doc),
      backUp_(backUp),
      meter_(meter),
      history_(history),
      prompts_(prompts),
      transferPrompts_(transferPrompts),
      sendPrompts_(sendPrompts) {}

ConfigSend::~ConfigSend() = default;

void ConfigSend::Start(std::function<void(Outcome)> finished) {
  if (started_) return;
  started_ = true;
  finished_ = std::move(finished);
  // The meter checks the setups only once every table is written over; what the file itself
  // shows to be broken stops here, before the first write.
  if (const auto broken = FindBrokenSetups(doc_); !broken.empty() && !sendPrompts_.AcceptBrokenSetups(broken))
    return Finish(Outcome::Refused);
  switch (CheckBeforeSend(doc_, prompts_, transferPrompts_)) {
    case SendCheck::Refused: return Finish(Outcome::Refused);
    case SendCheck::Declined: return Finish(Outcome::Declined);
    case SendCheck::Ready: break;
  }
  if (!backUp_) return Send();
  sendPrompts_.ShowStep(LoadString(text::kBackupStep));
  backup_ = std::make_unique<CConfigDoc>();
  backupLibrary_ = std::make_unique<CLibraryDoc>();
  LinkDocuments(*backup_, *backupLibrary_);
  meter_.ReadConfiguration(*backup_, [this](const MeterRunResult& result) { OnBackupRead(result); });
}

void ConfigSend::OnBackupRead(const MeterRunResult& result) {
  // Nothing is written without the backup; the failed read has said why.
  if (!result.completed) {
    prompts_.ShowMessage(LoadString(text::kBackupFailed), mb::kOk | mb::kIconStop);
    return Finish(Outcome::BackupFailed);
  }
  std::string message;
  backupId_ = history_.Keep(*backup_, result.serialNumber, ConfigSendHistory::Entry::Backup, message);
  if (backupId_ == 0) {
    // The read went well; only keeping it failed, and the message says so.
    prompts_.ShowMessage(message + "\n" + LoadString(text::kBackupNotKept), mb::kOk | mb::kIconStop);
    return Finish(Outcome::BackupFailed);
  }
  const std::string note = Substitute(LoadString(text::kBackupKept), {std::to_string(backupId_)});
  if (!sendPrompts_.ConfirmChanges(CompareConfigurations(*backup_, doc_), note)) return Finish(Outcome::Cancelled);
  Send();
}

void ConfigSend::Send() {
  meter_.WriteConfiguration(doc_, [this](const MeterRunResult& result) { OnSent(result); });
}

void ConfigSend::OnSent(const MeterRunResult& result) {
  if (!result.completed) {
    if (backupId_ != 0) prompts_.ShowMessage(PartialSendMessage(backupId_), mb::kOk | mb::kIconExclamation);
    return Finish(Outcome::Failed);
  }
  // The meter holds the configuration now: a history that cannot keep it is told, not a failure.
  std::string message;
  if (history_.Keep(doc_, result.serialNumber, ConfigSendHistory::Entry::Sent, message) == 0)
    prompts_.ShowMessage(message + "\n" + LoadString(text::kSentNotKept), mb::kOk | mb::kIconExclamation);
  Finish(Outcome::Sent);
}

void ConfigSend::Finish(Outcome outcome) {
  outcome_ = outcome;
  if (auto finished = std::move(finished_)) finished(outcome);
}

// ---- the meter through a session ----

class SessionSendMeter::Watcher : public SessionObserver {
 public:
  explicit Watcher(SessionSendMeter& meter) : meter_(meter) {}
  void BroadcastUpdate(UpdateHint hint) override {
    if (hint == UpdateHint::ConnectionEnded) meter_.Ended();
  }

 private:
  SessionSendMeter& meter_;
};

SessionSendMeter::SessionSendMeter(Session& session, TransferPrompts& transferPrompts,
                                   std::function<bool(int)> request,
                                   std::function<void(std::shared_ptr<ConfigTransferOperation>)> writeStarted)
    : session_(session),
      transferPrompts_(transferPrompts),
      request_(std::move(request)),
      writeStarted_(std::move(writeStarted)),
      watcher_(std::make_unique<Watcher>(*this)),
      alive_(std::make_shared<bool>(true)) {
  session_.AddObserver(watcher_.get());
}

SessionSendMeter::~SessionSendMeter() {
  session_.RemoveObserver(watcher_.get());
  // The session may outlive this meter: its actions must not call into it any more.
  session_.RegisterAction(action::kConfigBackup, {});
  session_.RegisterAction(action::kConfigToDevice, {});
}

void SessionSendMeter::ReadConfiguration(CAbstractConfigDoc& doc, Done done) {
  session_.RegisterAction(action::kConfigBackup, [this, &doc] {
    run_ = ReadConfigurationFromDevice(doc, session_.link(), session_.prompts(), transferPrompts_);
    if (!run_) session_.Disconnect();
  });
  Run(action::kConfigBackup, std::move(done));
}

void SessionSendMeter::WriteConfiguration(CAbstractConfigDoc& doc, Done done) {
  session_.RegisterAction(action::kConfigToDevice, [this, &doc] {
    const bool checkSetups = session_.deviceInfo().HasFirmwareAtLeast(1, 5);
    run_ = WriteConfigurationToDevice(doc, session_.link(), checkSetups, session_.prompts(), transferPrompts_);
    if (writeStarted_) writeStarted_(run_);
    if (!run_) session_.Disconnect();
  });
  Run(action::kConfigToDevice, std::move(done));
}

void SessionSendMeter::Run(int pendingAction, Done done) {
  run_.reset();
  done_ = std::move(done);
  const bool started = request_ ? request_(pendingAction) : session_.RequestAction(pendingAction);
  if (!started) Ended();
}

// The end of the connection, whatever ended it. The result goes out through the dispatcher: the
// session is still in the middle of its disconnect here.
void SessionSendMeter::Ended() {
  if (!done_) return;
  Done done = std::move(done_);
  done_ = nullptr;
  std::weak_ptr<bool> alive = alive_;
  session_.dispatcher().Post([this, alive, done = std::move(done), run = run_] {
    if (!alive.lock()) return;
    MeterRunResult result;
    result.completed = run && run->outcome() == ConfigTransferOperation::Outcome::Completed;
    result.serialNumber = session_.deviceInfo().serialNumber;
    done(result);
  });
}

}  // namespace zep
