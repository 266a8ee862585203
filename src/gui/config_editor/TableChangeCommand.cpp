/*
 * Undoes and redoes one table change by restoring a whole table snapshot, then asking the reselect
 * callback to select the rows saved with it.
 */
#include "gui/config_editor/TableChangeCommand.h"

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "config/BinaryStream.h"
#include "gui/config_editor/ConfigDocuments.h"

namespace zep::gui {

TableChangeCommand::TableChangeCommand(ConfigDocument& doc, TableSnapshot before, TableSnapshot after,
                                         std::vector<int> rowsBefore, std::vector<int> rowsAfter, Reselect reselect)
    : doc_(doc),
      before_(std::move(before)),
      after_(std::move(after)),
      rowsBefore_(std::move(rowsBefore)),
      rowsAfter_(std::move(rowsAfter)),
      reselect_(std::move(reselect)) {}

void TableChangeCommand::undo() { Apply(before_, rowsBefore_); }

// QUndoStack::push calls redo at once. done_ turns that first call into nothing, because the
// change is already in the document; later redos restore after_.
void TableChangeCommand::redo() {
  if (done_) {
    done_ = false;
    return;
  }
  Apply(after_, rowsAfter_);
}

// If the snapshot cannot be read back, only the message is shown and reselect is skipped, so the
// selection stays as it was.
void TableChangeCommand::Apply(const TableSnapshot& snapshot, const std::vector<int>& rows) {
  try {
    RestoreTableSnapshot(doc_.Core(), snapshot);
  } catch (const FileFormatError&) {
    // Our own records always read back; should one not, nothing is changed.
    ShowProgramMessage(Text("config.InternalError"), mb::kIconStop);
    return;
  }
  if (reselect_) reselect_(doc_, snapshot.kind, rows);
}

}  // namespace zep::gui
