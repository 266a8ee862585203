/*
 * Serves the archive rows to a table view: display, accessible and tooltip text per column, right
 * alignment for the two count columns, and raw values under kSortRole so a sorting proxy orders
 * dates and counts by value. SetRows replaces all rows at once inside a model reset.
 */
#include "gui/archive/ArchiveListModel.h"

#include "base/OleDate.h"
#include "datalog/UserDates.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

namespace {
// Indexed by column number, so the order must match the Column enum: seven titles for kColumnCount
// columns.
const char* const kTitles[] = {"archive.ColumnDevice", "archive.ColumnDateTime", "archive.ColumnType",
                               "archive.ColumnStore",  "archive.ColumnComment",  "archive.ColumnSubs",
                               "archive.ColumnValues"};
}  // namespace

void ArchiveListModel::SetRows(std::vector<ArchivedDataset> rows) {
  beginResetModel();
  // The user's date format is loaded again with each new set of rows, so a changed setting shows
  // on the next listing.
  dates_ = LoadUserDateFormat();
  rows_ = std::move(rows);
  endResetModel();
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: any valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArchiveListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ArchivedDataset& r = Row(index.row());
  // Columns without a raw value fall through with the display role, so device, type, store and
  // comment sort by the text shown.
  if (role == kSortRole) {
    switch (index.column()) {
      case kDateTime: return r.dateTime;
      case kSubs: return r.subCount;
      case kValues: return static_cast<qlonglong>(r.valueCount);
      default: break;
    }
    role = Qt::DisplayRole;
  }
  if (role == Qt::TextAlignmentRole && (index.column() == kSubs || index.column() == kValues))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole) return {};
  // Only the comment column, which the table may cut off at its width, gets a tooltip.
  if (role == Qt::ToolTipRole && index.column() != kComment) return {};
  switch (index.column()) {
    case kDevice: return Qs(r.serialNumber);
    // dateTime is an OLE date number, turned into text with the user's date format.
    case kDateTime: return Qs(dates_.DateTime(OleDate(r.dateTime)));
    case kType: return Qs(DatasetTypeName(r.type));
    case kStore: return Qs(r.storeMode);
    case kComment: return Qs(r.comment);
    case kSubs: return QString::number(r.subCount);
    case kValues: return QString::number(r.valueCount);
    default: return {};
  }
}

QVariant ArchiveListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  if (section < 0 || section >= kColumnCount) return {};
  return Text(kTitles[section]);
}

}  // namespace zep::gui
