/*
 * Bounds a datasets file by its size from stat alone, without opening it.
 */
#include "datalog/DatasetsFileLimit.h"

#include <sys/stat.h>

#include "app/Strings.h"

namespace zep {

Status CheckDatasetsFileSize(const std::string& path, std::int64_t limit) {
  struct stat st {};
  // A path that cannot be stat'ed or is not a regular file passes here; the import reports it.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Ok();
  if (static_cast<std::int64_t>(st.st_size) <= limit) return Ok();
  // limit >> 20 gives whole MiB, so the default of 2 << 30 shows as 2048.
  return Fail(Substitute(LoadString("datalog.DatasetsFileTooLarge"), {path, std::to_string(limit >> 20)}),
              std::to_string(st.st_size) + " bytes");
}

}  // namespace zep
