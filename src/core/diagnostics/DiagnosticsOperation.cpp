#include "diagnostics/DiagnosticsOperation.h"

#include "app/Strings.h"
#include "link/Keywords.h"

namespace zep {

namespace {
constexpr int kMessageFirmwareTooOld = 797;
constexpr int kMessageParseFailed = 29;
}  // namespace

DiagnosticsOperation::DiagnosticsOperation(Session& session, ResultHandler onResult)
    : session_(session), onResult_(std::move(onResult)) {}

void DiagnosticsOperation::OnReply(const CommandRequest& command, int) {
  // The reply is all we need: end the operation (and the connection) before showing anything.
  End();
  if (command.name != kw::kDeviceDiagnostics) return;
  DiagnosticsList list;
  std::string suggestedName;
  if (!ParseDiagnostics(command.reply, session_.deviceInfo(), list, suggestedName)) {
    session_.prompts().ShowMessage(LoadString(kMessageParseFailed), mb::kOk | mb::kIconStop);
    return;
  }
  if (onResult_) onResult_(list, suggestedName);
}

void RegisterDiagnosticsAction(Session& session, DiagnosticsOperation::ResultHandler onResult) {
  session.RegisterAction(action::kDiagnostics, [&session, onResult] {
    if (!session.deviceInfo().HasFirmwareAtLeast(1, 5)) {
      session.Disconnect();
      session.prompts().ShowMessage(LoadString(kMessageFirmwareTooOld), mb::kOk | mb::kIconStop);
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
