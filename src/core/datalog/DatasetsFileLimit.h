#pragma once
// The bound on a whole datasets file (.zepdata) given to import: each of its rows is bounded as it
// is read, and the file as a whole before it is opened, so no file can hold an import for hours
// or fill the disk with what it claims to hold.
#include <cstdint>
#include <string>

#include "base/Result.h"

namespace zep {

inline constexpr std::int64_t kMaxDatasetsFileBytes = std::int64_t{2} << 30;

// Fails, with the user's message, when `path` is larger than `limit` bytes. Only the size is
// looked at (the file is not opened); what the path is, the import checks.
Status CheckDatasetsFileSize(const std::string& path, std::int64_t limit = kMaxDatasetsFileBytes);

}  // namespace zep
