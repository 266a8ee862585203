#pragma once
// The feature windows the shell shows, handed to it by the wiring in gui/shell: the shell knows no
// feature, and a feature knows the shell only.
#include <array>
#include <functional>
#include <memory>

#include "gui/app/CommandRegistry.h"
#include "gui/app/ZEPTSDocTemplate.h"

namespace zep::gui {

class AppLink;
class CMainFrame;
class CZEPTOOLSApp;
class CZEPTSDoc;

struct AppFeatures {
  // One factory per document template, in the order of the templates.
  std::array<CZEPTSDocTemplate::DocumentFactory, 3> documents;
  // Puts the views of `mode` for `doc` into the frame.
  std::function<void(CMainFrame& frame, int mode, CZEPTSDoc* doc)> createViews;
  std::function<std::unique_ptr<AppLink>(CZEPTOOLSApp& app)> createLink;
  // Every command of the menus, tool bars and keys, the shell's own among them.
  CommandRegistry commands;
};

// Set once at start, before the application object is made.
void SetAppFeatures(AppFeatures features);
const AppFeatures& InstalledAppFeatures();

}  // namespace zep::gui
