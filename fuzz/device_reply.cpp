// Bytes from the device: the reply reader, the error status, the identity and the diagnostics must
// read or fail cleanly on anything.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "diagnostics/Diagnostics.h"
#include "link/Command.h"
#include "link/DeviceInfo.h"
#include "link/ResultCodes.h"
#include "link/SerialPort.h"

namespace {

// A port whose device sends the fuzz input, in reads of varying size, then stays silent.
class BytePort : public zep::SerialPort {
 public:
  BytePort(std::string_view bytes, std::size_t chunk) : bytes_(bytes), chunk_(chunk ? chunk : 1) {}

 protected:
  int DeviceOpen(const std::string&, bool) override {
    open_ = true;
    return zep::kOpenOk;
  }
  void DeviceClose() override { open_ = false; }
  bool DeviceIsOpen() const override { return open_; }
  long DeviceWrite(const void*, std::size_t count, int) override { return static_cast<long>(count); }
  long DeviceRead(void* buffer, std::size_t size, int) override {
    std::size_t n = std::min({size, chunk_, bytes_.size() - pos_});
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }
  bool DeviceDiscardInput() override { return true; }
  void Pause(int) override {}

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t chunk = data[0] % 17;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // The stream as replies to a query and to "ERROR?".
  BytePort port(bytes, chunk);
  zep::CommParameters params;
  params.portName = "fuzz";
  params.repeatCount = 0;
  if (port.Open(params) != zep::kOpenOk) return 0;
  zep::CommandRequest query;
  query.name = "DEV_INFO?";
  int result = zep::Execute(port, query);
  // An empty reply is followed by ERROR?, whose device error then stands for the query's result.
  if (result != zep::kResultOk && result != zep::kResultTimeout && !zep::IsDeviceError(result)) __builtin_trap();
  int status = zep::QueryErrorStatus(port);
  if (status < -3) __builtin_trap();

  // The whole input as one reply to each parser.
  zep::DeviceInfo info;
  if (info.ParseDeviceInfo(bytes)) {
    int major = 0, minor = 0, build = 0;
    if (!info.GetVersionNumbers(major, minor, build)) __builtin_trap();
    (void)info.IsFirmwareTooOld();
    (void)info.HasFirmwareAtLeast(1, 5);
  }
  info.SetDeviceId(bytes);
  zep::DiagnosticsList list;
  std::string name;
  zep::DateTimeParts now;
  now.year = 2026;
  if (zep::ParseDiagnostics(bytes, info, now, list, name) && list.size() != 26) __builtin_trap();
  (void)zep::DiagnosticsFileText(list, ";");
  return 0;
}
