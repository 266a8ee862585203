#pragma once
// The diagnostics device action: after the connect sequence, one counted "DEV_DIAG?" (firmware
// 1.5 or later), then the disconnect and the parsed list handed to the front end.
#include <functional>
#include <memory>
#include <string>

#include "diagnostics/Diagnostics.h"
#include "link/DeviceOperation.h"
#include "link/Session.h"

namespace zep {

class DiagnosticsOperation : public DeviceOperation {
 public:
  using ResultHandler = std::function<void(const DiagnosticsList& list, const std::string& suggestedName)>;

  DiagnosticsOperation(Session& session, ResultHandler onResult);
  void OnReply(const CommandRequest& command, int result) override;

 private:
  Session& session_;
  ResultHandler onResult_;
};

// Makes the session start the diagnostics when pending action::kDiagnostics completes its connect sequence;
// `onResult` gets the list (str::kDiagnosticsParseFailed is shown instead when the reply cannot be parsed).
// Start it with session.RequestAction(action::kDiagnostics).
void RegisterDiagnosticsAction(Session& session, DiagnosticsOperation::ResultHandler onResult);

}  // namespace zep
