#pragma once
// The one place that knows every feature window: it hands the shell its documents, views and
// device link, and the link its feature commands. Called once before the application object is made.
namespace zep::gui {

void InstallFeatures();

}  // namespace zep::gui
