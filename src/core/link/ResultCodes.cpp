#include "link/ResultCodes.h"

#include "app/Strings.h"

namespace zep {

const std::string& DeviceErrorMessage(int code) {
  // 416 has no text of its own and falls back like any unknown code.
  if (code >= kFirstDeviceError && code <= kLastDeviceError) {
    const std::string& text = LoadString("device_error_" + std::to_string(code));
    if (!text.empty()) return text;
  }
  return LoadString("device_error_other");
}

}  // namespace zep
