/*
 * Builds "major.minor.patch" from the ZEP_VERSION_* macros, or returns the empty text when any of
 * them is undefined at compile time.
 */
#include "app/Version.h"

namespace zep {

std::string ProgramVersionText() {
#if defined(ZEP_VERSION_MAJOR) && defined(ZEP_VERSION_MINOR) && defined(ZEP_VERSION_PATCH)
  return std::to_string(ZEP_VERSION_MAJOR) + "." + std::to_string(ZEP_VERSION_MINOR) + "." +
         std::to_string(ZEP_VERSION_PATCH);
#else
  return {};
#endif
}

}  // namespace zep
