/*
 * Checks the path with CheckOutputTarget, which answers 0 or an errno value. On a problem it
 * prints the write-failed text with the escaped, shortened file name and the system's reason.
 */
#include "OutputTarget.h"

#include <cstring>
#include <iostream>

#include "app/AppStrings.h"
#include "app/OutputFile.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "base/TextHelpers.h"

namespace zep::cli {

bool CheckOutputBeforeWork(const std::string& path) {
  const int problem = CheckOutputTarget(path);
  if (problem == 0) return true;
  std::cerr << Substitute(LoadString(str::kWriteFailed), {EscapeControlChars(ShortFileName(path, 30))}) << " ("
            << std::strerror(problem) << ")" << std::endl;
  return false;
}

}  // namespace zep::cli
