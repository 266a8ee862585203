#include "link/DeviceLink.h"

#include "app/ZepToolsApp.h"

namespace zep::gui {

struct DeviceLink::Impl {
  bool started = false;
};

DeviceLink::DeviceLink(CZEPTOOLSApp& app) : app_(app), impl_(std::make_unique<Impl>()) {}
DeviceLink::~DeviceLink() { Stop(); }

bool DeviceLink::Start() {
  impl_->started = true;
  return true;
}

void DeviceLink::Stop() { impl_->started = false; }
void DeviceLink::OnApplicationTimer() {}
void DeviceLink::Disconnect() {}
bool DeviceLink::IsDisconnected() const { return true; }
bool DeviceLink::IsConnecting() const { return false; }
bool DeviceLink::OperationRunning() const { return false; }
void DeviceLink::StartDiagnostics() {}

}  // namespace zep::gui
