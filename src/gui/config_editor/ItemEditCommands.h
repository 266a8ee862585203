#pragma once
// The Edit commands of the configuration window on the items of its two panes: new item, cut,
// copy, paste, delete, move up and down, copy to the other window, and drag and drop. Each change
// is one undoable step of the view.
#include <QPointer>
#include <memory>
#include <vector>

#include "config/ConfigItem.h"
#include "gui/config_editor/ConfigurationModeTabDlg.h"

class QMimeData;

namespace zep::gui {

class CConfigView;
class ConfigDocument;

// A document the user may change.
bool IsWritable(const ConfigDocument* doc);

class ItemEditCommands {
 public:
  explicit ItemEditCommands(CConfigView& view);

  void OnNewItem();
  void OnCopy();
  void OnCut();
  void OnPaste();
  void OnDelete(bool ask);
  void OnMove(bool up);
  void OnCopyToOther(CConfigurationModeTabDlg& from);
  // Inserts at the end of the pane's current table; shows the limit message when not all fit.
  bool InsertInto(CConfigurationModeTabDlg& pane, std::vector<std::unique_ptr<CConfigItem>> items);

  void StartDrag(CConfigurationModeTabDlg& pane);
  bool CanDrop(CConfigurationModeTabDlg& target, const QMimeData* mime, bool ctrl);
  // A drop of `mime` onto `target` from `source` (none: from outside); also what a real drag ends in.
  bool DropItems(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl, CConfigurationModeTabDlg* source);
  CConfigurationModeTabDlg* DragSource() const { return dragSource_; }

  std::vector<const CConfigItem*> SelectedItems(const CConfigurationModeTabDlg& pane) const;
  bool IsBlockMovable(const CConfigurationModeTabDlg& pane, bool up) const;

 private:
  CConfigView& view_;
  QPointer<CConfigurationModeTabDlg> dragSource_;
};

}  // namespace zep::gui
