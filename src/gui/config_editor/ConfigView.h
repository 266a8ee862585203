#pragma once
// The view of Device Configuration: binds the two side panes to the configuration and the library,
// carries the item editor for the one selected item, and routes the File, Edit and Transfer
// commands of the configuration tool bar and menus (ConfigFileCommands, ItemEditCommands,
// TransferCommands, ConfigHistoryCommands).
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "gui/app/ZEPTSDoc.h"
#include "config/ConfigDoc.h"
#include "gui/config_editor/ConfigEditTableDlg.h"
#include "gui/config_editor/ConfigurationModeTabDlg.h"

class QAction;
class QMimeData;

namespace zep::gui {

class CMainFrame;
class ConfigDocument;
class ConfigFileCommands;
class ConfigHistoryCommands;
class ItemEditCommands;
class TransferCommands;

class CConfigView : public ZEPTSView, public PaneHost, public ItemEditHost, public ConfigDocObserver {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CConfigView(CMainFrame& frame, QWidget* parent = nullptr);
  ~CConfigView() override;

  void OnInitialUpdate() override;
  void OnUpdate(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  CConfigurationModeTabDlg* ConfigurationPane() const { return panes_[0]; }
  CConfigurationModeTabDlg* LibraryPane() const { return panes_[1]; }
  CConfigEditTableDlg* Editor() const { return editor_; }
  ConfigDocument* Configuration() const;
  ConfigDocument* Library() const;
  // The document of the pane that holds the keyboard focus, or none.
  ConfigDocument* ActiveDocument() const;
  QAction* UndoAction() const { return undo_; }
  QAction* RedoAction() const { return redo_; }

  // One hint for one pane's document, or for both when `pane` is null.
  void Hint(UpdateHint hint, CConfigurationModeTabDlg* pane);
  void UpdateCaptions();
  // The pane with the keyboard focus, or none; the other of two panes.
  CConfigurationModeTabDlg* ActivePane() const;
  CConfigurationModeTabDlg* OtherPane(const CConfigurationModeTabDlg* pane) const;
  // The pane Undo and Redo act on when no pane has the focus.
  void SetLastFocused(CConfigurationModeTabDlg* pane) { lastFocused_ = pane; }
  // A device run or a send is under way: nothing may change.
  bool Busy() const;
  // Runs `change` on table `kind` of `doc` as one undoable step.
  bool Change(ConfigDocument& doc, TableKind kind, const std::function<bool()>& change);

  // A drop of `data` onto `target`; also what a real drag ends in.
  bool DropItems(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl,
                 CConfigurationModeTabDlg* source);

 public slots:
  // Print and print preview of the configuration or the library (the user chooses).
  void OnFilePrint();
  void OnFilePrintPreview();

 protected:
  // PaneHost
  void OnPaneTabChanged(CConfigurationModeTabDlg& pane, int kind) override;
  void OnPaneSelectionChanged(CConfigurationModeTabDlg& pane) override;
  void OnPaneContextMenu(CConfigurationModeTabDlg& pane, const QPoint& globalPos) override;
  void OnPaneCopyButton(CConfigurationModeTabDlg& pane) override;
  void OnPaneFocus(CConfigurationModeTabDlg& pane) override;
  void StartDrag(CConfigurationModeTabDlg& pane) override;
  bool CanDrop(CConfigurationModeTabDlg& target, const QMimeData* mime, bool ctrl) override;
  bool Drop(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl) override;
  // ItemEditHost
  bool ChangeItem(ConfigDocument& doc, TableKind kind, int index, const std::function<bool()>& change) override;
  // ConfigDocObserver
  void OnConfigDocUpdate(CAbstractConfigDoc& doc, UpdateHint hint, const CConfigItem* item) override;

 private:
  CConfigurationModeTabDlg* PaneOf(const ConfigDocument* doc) const;
  CConfigurationModeTabDlg* PaneOf(const CAbstractConfigDoc& doc) const;
  void Bind();
  void UpdateEditor();
  void UpdateCopyButtons();
  bool CopyButtonEnabled(const CConfigurationModeTabDlg& pane) const;

  void Reselect(ConfigDocument& doc, TableKind kind, const std::vector<int>& rows);
  void OnServiceUnlock();
  void OnUndoRedo(bool undo);

  CMainFrame& frame_;
  // The panes live in the frame's docks, which may go before the view does.
  QPointer<CConfigurationModeTabDlg> panes_[2];
  CConfigEditTableDlg* editor_ = nullptr;
  QPointer<CConfigurationModeTabDlg> lastFocused_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  std::unique_ptr<ItemEditCommands> edits_;
  std::unique_ptr<ConfigFileCommands> files_;
  std::unique_ptr<TransferCommands> transfers_;
  std::unique_ptr<ConfigHistoryCommands> history_;
  bool bound_ = false;
};

}  // namespace zep::gui
