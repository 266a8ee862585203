#pragma once
// The commands of the configuration editor: File, the Transfer submenu, Edit and the service unlock.
// The configuration view handles them (CConfigView::OnCommand).
namespace zep::gui {

class CommandRegistry;

namespace cmd {
// File
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 32847;
constexpr int kTransferFromDevice = 32850;
constexpr int kTransferToDevice = 32851;
constexpr int kConfigHistory = 32974;
constexpr int kBackUpBeforeSend = 32975;
constexpr int kCompareConfigurations = 32976;
// Edit
constexpr int kNewItem = 32853;
constexpr int kEditCut = 57635;
constexpr int kEditCopy = 57634;
constexpr int kEditPaste = 57637;
constexpr int kDeleteSelection = 32861;
constexpr int kSelectAll = 32858;
constexpr int kMoveUp = 32859;
constexpr int kMoveDown = 32860;
constexpr int kCopyToLibrary = 32874;
constexpr int kCopyToConfiguration = 32873;
// Hidden command of the configuration view
constexpr int kServiceUnlock = 32879;
}  // namespace cmd

void DeclareConfigCommands(CommandRegistry& commands);

}  // namespace zep::gui
