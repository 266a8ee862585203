/*
 * Edits one row of a cell-name table: a scrambling code and a cell name. The constructor fills
 * both fields from the current row. Store checks the code against the table, then rejects names
 * with unmappable text, and only then adds or changes the row.
 */
#include "gui/config_editor/EditClnDlg.h"

#include <QGridLayout>
#include <QLineEdit>

#include "gui/widgets/GuiText.h"
#include "config/UnmappableTexts.h"

namespace zep::gui {
namespace {

// Maximum lengths passed to NewEdit for the two fields.
constexpr int kCodeLength = 3;
constexpr int kCellNameLength = 15;

}  // namespace

CEditClnDlg::CEditClnDlg(CCellNameTableItem& table, int row, QWidget* parent)
    : RowEditDlg(table, 0, row, parent), cells_(table) {
  setWindowTitle(Text("rows.CellCaption"));
  code_ = NewEdit(kCodeLength, true);
  name_ = NewEdit(kCellNameLength);
  auto* form = new QGridLayout;
  AddField(form, 0, Text("rows.ScramblingCode"), code_);
  AddField(form, 1, Text("rows.CellName"), name_);
  if (CurrentRow() >= 0) {
    const CCellRow& cell = cells_.Rows()[static_cast<size_t>(CurrentRow())];
    code_->setText(QString::number(cell.code.Value()));
    name_->setText(Qs(cell.name.Value()));
  }
  Finish(form);
}

int CEditClnDlg::Store(int row) {
  int code = 0;
  // The code is checked first, so an invalid code is reported before any problem with the name.
  if (RowCheck refused = CheckCellRowInput(cells_, Ss(code_->text()), row, code); !refused.empty()) return Refuse(refused);
  std::string name = Ss(name_->text());
  if (RowCheck unmappable = RefuseUnmappableText(name); !unmappable.empty()) return Refuse(unmappable);
  // A negative row adds a new row; otherwise the existing row is replaced, and the name is moved
  // in.
  return row < 0 ? cells_.AddRow(code, std::move(name)) : cells_.ChangeRow(row, code, std::move(name));
}

}  // namespace zep::gui
