#pragma once
// JSON on standard output: text that is not UTF-8 never aborts a writer. Texts from the meter are
// Windows-1252 when they are not UTF-8; any other invalid byte becomes U+FFFD.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "base/Encoding.h"
#include "base/Text.h"

namespace zep::cli {

template <class Json>
std::string JsonText(const Json& value) {
  return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

inline std::string MeterText(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : Win1252ToUtf8(bytes);
}

}  // namespace zep::cli
