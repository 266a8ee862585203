#pragma once
// The shell's own commands and the menus of the menu bar (menu 128).
namespace zep::gui {

class CommandRegistry;

// Menu titles of the menu bar, for the places of the features' commands.
namespace menu {
inline constexpr char kTools[] = "gui.MenuTools";
inline constexpr char kFile[] = "gui.MenuFile";
inline constexpr char kEdit[] = "gui.MenuEdit";
inline constexpr char kView[] = "gui.MenuView";
inline constexpr char kDatasets[] = "gui.MenuDatasets";
inline constexpr char kDevice[] = "gui.MenuDevice";
inline constexpr char kHelp[] = "gui.MenuHelp";
}  // namespace menu

// Tool bars and accelerator tables of the two modes.
inline constexpr int kConfigurationToolBar = 129;
inline constexpr int kReadOutToolBar = 130;
inline constexpr int kConfigurationKeys = 280;
inline constexpr int kReadOutKeys = 135;

void DeclareAppCommands(CommandRegistry& commands);

}  // namespace zep::gui
