/*
 * Binds the session's two transfer actions to the read and write runs of one document and hands
 * each run to the caller.
 */
#include "config/transfer/TransferActions.h"

namespace zep {

void RegisterConfigTransferActions(Session& session, CAbstractConfigDoc& doc, TransferPrompts& transferPrompts,
                                   std::function<void(std::shared_ptr<ConfigTransferOperation>)> started) {
  auto begin = [&session, started](std::shared_ptr<ConfigTransferOperation> run) {
    // A run that could not start ends the connection; started is still called, then with null.
    if (!run) session.Disconnect();
    if (started) started(std::move(run));
  };
  session.RegisterAction(action::kConfigFromDevice, [&session, &doc, &transferPrompts, begin] {
    begin(ReadConfigurationFromDevice(doc, session.link(), session.prompts(), transferPrompts));
  });
  session.RegisterAction(action::kConfigToDevice, [&session, &doc, &transferPrompts, begin] {
    // Checked at each start, so the setup check follows the device connected at that time.
    const bool checkSetups = session.deviceInfo().HasFirmwareAtLeast(1, 5);
    begin(WriteConfigurationToDevice(doc, session.link(), checkSetups, session.prompts(), transferPrompts));
  });
}

}  // namespace zep
