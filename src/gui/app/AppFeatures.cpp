/*
 * Holds the wiring's AppFeatures in a function-local static made on first use; SetAppFeatures
 * replaces it by moving in the new value.
 */
#include "gui/app/AppFeatures.h"

#include <utility>

namespace zep::gui {
namespace {

AppFeatures& Installed() {
  static AppFeatures features;
  return features;
}

}  // namespace

void SetAppFeatures(AppFeatures features) { Installed() = std::move(features); }
const AppFeatures& InstalledAppFeatures() { return Installed(); }

}  // namespace zep::gui
