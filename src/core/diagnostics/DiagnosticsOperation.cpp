/*
 * Runs the diagnostics query as a device operation: the registered action checks the firmware,
 * starts a DiagnosticsOperation and queues the diagnostics command for it. OnReply ends the
 * operation, parses the reply and hands the list to the callback.
 */
#include "diagnostics/DiagnosticsOperation.h"

#include "app/Strings.h"
#include "diagnostics/DiagnosticsStrings.h"
#include "link/Keywords.h"

namespace zep {


DiagnosticsOperation::DiagnosticsOperation(Session& session, ResultHandler onResult)
    : session_(session), onResult_(std::move(onResult)) {}

void DiagnosticsOperation::OnReply(const CommandRequest& command, int) {
  // The reply is all we need: end the operation (and the connection) before showing anything.
  End();
  // A reply to any other command ends the operation too, but yields neither a list nor a message.
  if (command.name != kw::kDeviceDiagnostics) return;
  DiagnosticsList list;
  std::string suggestedName;
  if (!ParseDiagnostics(command.reply, session_.deviceInfo(), list, suggestedName)) {
    session_.prompts().ShowMessage(LoadString(str::kDiagnosticsParseFailed), mb::kOk | mb::kIconStop);
    return;
  }
  if (onResult_) onResult_(list, suggestedName);
}

void RegisterDiagnosticsAction(Session& session, DiagnosticsOperation::ResultHandler onResult) {
  // The action keeps a reference to session, which must outlive it; onResult is copied into the
  // lambda.
  session.RegisterAction(action::kDiagnostics, [&session, onResult] {
    // Below firmware 1.5 no command is queued, and the connection is dropped before the message is
    // shown.
    if (!session.deviceInfo().HasFirmwareAtLeast(1, 5)) {
      session.Disconnect();
      session.prompts().ShowMessage(LoadString(str::kDiagnosticsNeedFirmware), mb::kOk | mb::kIconStop);
      return;
    }
    auto operation = std::make_shared<DiagnosticsOperation>(session, onResult);
    DeviceOperation::Start(session.link(), operation, 1);
    CommandRequest command;
    command.operation = operation;
    command.name = kw::kDeviceDiagnostics;
    command.checkError = true;
    command.background = false;
    session.link().Enqueue(std::move(command));
  });
}

}  // namespace zep
