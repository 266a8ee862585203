#pragma once
// One undoable change of a table of a configuration document, kept as the table before and after
// the change. Undo and redo put the table back and select the rows that were selected then.
#include <QUndoCommand>
#include <functional>
#include <vector>

#include "config/TableSnapshot.h"

namespace zep::gui {

class ConfigDocument;

class TableChangeCommand : public QUndoCommand {
 public:
  // Selects `rows` of `kind` in the document's pane after the table was put back.
  using Reselect = std::function<void(ConfigDocument& doc, TableKind kind, const std::vector<int>& rows)>;

  TableChangeCommand(ConfigDocument& doc, TableSnapshot before, TableSnapshot after, std::vector<int> rowsBefore,
                      std::vector<int> rowsAfter, Reselect reselect);

  void undo() override;
  // The first redo is the change itself, already done when the command is pushed.
  void redo() override;

 private:
  void Apply(const TableSnapshot& snapshot, const std::vector<int>& rows);

  ConfigDocument& doc_;
  TableSnapshot before_, after_;
  std::vector<int> rowsBefore_, rowsAfter_;
  Reselect reselect_;
  bool done_ = true;
};

}  // namespace zep::gui
