#pragma once
// The configuration document as the owner of the session's two transfer actions, so that the GUI
// and the CLI start the transfers the same way.
#include <functional>
#include <memory>

#include "config/transfer/ConfigTransfer.h"
#include "link/Session.h"

namespace zep {

// Once connected for action::kConfigFromDevice the read run starts, for action::kConfigToDevice the
// write run (with the setup checks when the device has firmware 1.5 or later). `started` receives
// each run (null when it could not start: the connection is then ended at once). Messages go to
// the session's prompts. The document and the prompts must outlive the session's use of them.
void RegisterConfigTransferActions(Session& session, CAbstractConfigDoc& doc, TransferPrompts& transferPrompts,
                                   std::function<void(std::shared_ptr<ConfigTransferOperation>)> started = {});

}  // namespace zep
