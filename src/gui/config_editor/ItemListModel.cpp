/*
 * Presents one table kind of a configuration document as a single-column list of item pointers.
 * SetDocument swaps the document and empties the list. Rebuild rereads the table and reports which
 * rows are new. RefreshTexts repaints the texts without resetting. The display text and the
 * tooltip are built from each item on every request.
 */
#include "gui/config_editor/ItemListModel.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "app/DateText.h"
#include "app/Strings.h"
#include "gui/widgets/GuiText.h"
#include "config/SetupItem.h"
#include "datalog/UserDates.h"

namespace zep::gui {

std::string ItemListText(const CConfigItem& item) {
  // Setup items show their name followed by their date and time; all other items show their unique
  // name.
  if (const auto* setup = dynamic_cast<const CSetupItem*>(&item))
    return setup->Name().Value() + " " + FormatUserDateTime(setup->DateTime());
  return item.UniqueName().Value();
}

std::string ItemToolTipText(const CConfigItem& item) {
  // The caption loop is the outer one, so tooltip lines follow this order, one line per property
  // with a matching caption and non-empty text.
  static constexpr std::string_view kShown[] = {"config.ShortName", "config.Fmin", "config.Fmax",
                                                "config.CalibrationDate"};
  std::string text;
  // Properties() hands out writable pointers; only their texts are read here.
  for (std::string_view caption : kShown)
    for (const CProperty* p : const_cast<CConfigItem&>(item).Properties()) {
      if (p->Info().captionName != caption) continue;
      const std::string value = p->ToText();
      if (value.empty()) continue;
      if (!text.empty()) text += '\n';
      text += LoadString(caption) + ": " + value;
    }
  return text;
}

void ItemListModel::SetDocument(const CAbstractConfigDoc* doc) {
  // The list stays empty until Rebuild is called for the new document.
  doc_ = doc;
  beginResetModel();
  items_.clear();
  endResetModel();
}

// Returns the indices of items whose pointer was not in the previous list. For example, old {a, b}
// and now {b, c, a} return {1}. Without a document, the list becomes empty.
std::vector<int> ItemListModel::Rebuild() {
  std::vector<const CConfigItem*> now;
  if (doc_)
    for (const auto& item : doc_->GetTable(kind_)) now.push_back(item.get());
  std::vector<int> added;
  for (size_t i = 0; i < now.size(); ++i)
    if (std::find(items_.begin(), items_.end(), now[i]) == items_.end()) added.push_back(static_cast<int>(i));
  beginResetModel();
  items_ = std::move(now);
  endResetModel();
  return added;
}

void ItemListModel::RefreshTexts() {
  // An empty list emits nothing, because index(0, 0) would be invalid.
  if (!items_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  // Indices outside the current list get no data.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const CConfigItem* item = items_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return Qs(ItemListText(*item));
    case Qt::ToolTipRole: {
      const std::string tip = ItemToolTipText(*item);
      // An empty tip gives no tooltip instead of an empty one.
      return tip.empty() ? QVariant() : QVariant(Qs(tip));
    }
    case Qt::ForegroundRole:
      // Rows of a read-only document are shown greyed.
      if (doc_ && doc_->IsReadOnly()) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
  // Only the empty area (invalid index) accepts drops; rows can be selected and dragged but are
  // not drop targets.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

}  // namespace zep::gui
