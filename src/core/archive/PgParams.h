#pragma once
// Values as the PostgreSQL store binds and reads them: every parameter travels as text.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/PgConnection.h"

namespace zep::pg {

inline Param Number(std::int64_t value) { return std::to_string(value); }
// Shortest text that reads back as the same double.
inline Param Real(double value) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
inline double RealOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace zep::pg
