#pragma once
// Ids of the shell's own commands: the first menu, the standard document commands (New, Print,
// Print Preview, Export PDF: the views handle them), the View and Help menus. A feature's
// commands have their ids in its own folder (...Commands.h).
namespace zep::gui::cmd {

// ZEP-Tools menu
constexpr int kShowStartupScreen = 32783;
constexpr int kEditPassword = 32811;
constexpr int kChangeTheme = 32825;
constexpr int kAppExit = 57665;
// Standard document commands
constexpr int kFileNew = 57600;
constexpr int kFilePrintPreview = 57609;
constexpr int kFilePrint = 57607;
constexpr int kFileExportPdf = 32960;  // beside Print: the same report as a PDF file
// View
constexpr int kViewConfiguration = 32836;
constexpr int kViewLibrary = 32837;
constexpr int kRestoreDefaultView = 32918;
constexpr int kViewToolBar = 59392;
constexpr int kViewStatusBar = 59393;
// Help
constexpr int kHelpFinder = 57667;
constexpr int kHelp = 57670;
constexpr int kContextHelp = 57669;
constexpr int kDefaultHelp = 57671;
constexpr int kAppAbout = 57664;

}  // namespace zep::gui::cmd
