/*
 * Edits one item of a document: a property grid on top and one or two row lists below it. ShowItem
 * finds the item, decides whether it can be edited (the document is writable and the item is not a
 * locked standard without the user prefix), builds the grid rows and creates the lists. Commit
 * writes a grid edit back through host_.ChangeItem as one undoable step; the lists send their
 * changes through the same host, and their RowsChanged refreshes the grid. The widget is hidden
 * whenever no item is found.
 */
#include "gui/config_editor/ConfigEditTableDlg.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/DateText.h"
#include "datalog/UserDates.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "config/CableItem.h"
#include "config/SetupItem.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigEditListDlg.h"
#include "gui/config_editor/PropertyGrid.h"

namespace zep::gui {

namespace {
constexpr int kUserPrefixLength = static_cast<int>(kUserStandardPrefix.size());

bool HasUserPrefix(const CConfigItem& item) {
  // The prefix counts anywhere in the name, while BuildRows hides it only when the name starts
  // with it.
  return item.UniqueName().Value().find(kUserStandardPrefix) != std::string::npos;
}
}  // namespace

CConfigEditTableDlg::CConfigEditTableDlg(ItemEditHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName(QStringLiteral("itemEditor"));
  grid_ = new PropertyGridView(this);
  grid_->setObjectName(QStringLiteral("propertyGrid"));
  grid_->setAccessibleName(Text("cfged.PropertyGrid"));
  model_ = new PropertyGridModel(this);
  grid_->setModel(model_);
  grid_->setItemDelegate(new PropertyCellDelegate(grid_));
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // No scroll bar is needed because FitGrid makes the grid as high as all its rows.
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setTabKeyNavigation(false);
  lockNote_ = new QLabel(Text("cfged.StandardLocked"), this);
  lockNote_->setObjectName(QStringLiteral("lockNote"));
  lockNote_->setWordWrap(true);
  // A band of its own, so that it reads as a note about the grey grid below and not as a caption.
  lockNote_->setFrameShape(QFrame::StyledPanel);
  lockNote_->setMargin(4);
  lockNote_->setAutoFillBackground(true);
  lockNote_->setBackgroundRole(QPalette::ToolTipBase);
  lockNote_->setForegroundRole(QPalette::ToolTipText);
  lockNote_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // Reachable by Tab, so keyboard users can get to the note and read it.
  lockNote_->setFocusPolicy(Qt::TabFocus);
  lockNote_->setAccessibleName(lockNote_->text());
  lockNote_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(lockNote_);
  layout->addWidget(grid_);
  listLayout_ = new QVBoxLayout;
  layout->addLayout(listLayout_, 1);
  // Without row lists (setups) the grid stays at the top.
  filler_ = new QWidget(this);
  layout->addWidget(filler_, 1);
  // Stays hidden until ShowItem finds an item.
  hide();
}

void CConfigEditTableDlg::ClearLists() {
  for (CConfigEditListDlg* list : lists_) {
    list->hide();
    // deleteLater leaves the deletion to the event loop; hide() takes each list off the screen at
    // once.
    list->deleteLater();
  }
  lists_.clear();
}

void CConfigEditTableDlg::ShowItem(ConfigDocument* doc, TableKind kind, int index) {
  grid_->setCurrentIndex(QModelIndex());
  ClearLists();
  doc_ = doc;
  kind_ = kind;
  index_ = index;
  // A null document or a missing item gives an empty grid and a hidden editor.
  item_ = doc ? doc->Core().GetItem(kind, index) : nullptr;
  if (!item_) {
    model_->SetRows({}, {});
    hide();
    return;
  }
  BuildRows();
  const CAbstractConfigDoc& core = doc->Core();
  // Locked only in the Standards table, while the document is not unlocked and the name has no
  // user prefix.
  const bool lockedStandard =
      kind == TableKind::Standards && !core.IsUnlocked() && !HasUserPrefix(*item_);
  const bool editable = !core.IsReadOnly() && !lockedStandard;
  // The note appears only when the lock is the reason; a read-only document shows no note.
  lockNote_->setVisible(lockedStandard && !core.IsReadOnly());
  bool first = false, second = false;
  item_->GetRowListLayout(first, second);
  // The second list exists only together with the first: first false gives 0 lists.
  const int lists = first ? (second ? 2 : 1) : 0;
  for (int table = 0; table < lists; ++table) {
    auto* list = new CConfigEditListDlg(
        *item_, table, editable,
        [this](const std::function<bool()>& change) {
          // doc_, kind_ and index_ are read when a list runs a change, so a document that has gone
          // makes the change fail.
          return doc_ && host_.ChangeItem(*doc_, kind_, index_, change);
        },
        this);
    // A change of the rows can change grid values such as a cable's Fmin and Fmax.
    connect(list, &CConfigEditListDlg::RowsChanged, model_, &PropertyGridModel::Refresh);
    listLayout_->addWidget(list, 1);
    lists_.push_back(list);
  }
  filler_->setVisible(lists == 0);
  show();
  FitGrid();
}

void CConfigEditTableDlg::FitGrid() {
  // The grid is as high as its rows; the row lists share the rest.
  const int rows = model_->rowCount();
  // For example, 5 rows of height 24 and a frame width of 1 give 5 * 24 + 1 + 2 = 123 pixels.
  const int height = rows * grid_->verticalHeader()->defaultSectionSize() + 1 + 2 * grid_->frameWidth();
  grid_->setFixedHeight(height);
}

void CConfigEditTableDlg::BuildRows() {
  // The QPointer is read once: each read may give another answer.
  ConfigDocument* doc = doc_;
  if (!doc) return;
  const CAbstractConfigDoc& core = doc->Core();
  const bool writable = !core.IsReadOnly();
  const bool locked = !core.IsUnlocked();
  std::vector<PropertyRow> rows;
  auto* setup = dynamic_cast<CSetupItem*>(item_);
  auto* cable = dynamic_cast<CCableItem*>(item_);
  // A locked standard is either a user standard (the name has the prefix) or a fixed one; both are
  // false when the document is unlocked or the table is not Standards.
  const bool userStandard = kind_ == TableKind::Standards && locked && HasUserPrefix(*item_);
  const bool fixedStandard = kind_ == TableKind::Standards && locked && !HasUserPrefix(*item_);
  for (CProperty* p : item_->GridProperties()) {
    PropertyRow row;
    row.property = p;
    row.editable = writable && !fixedStandard;
    // In a setup only the name can be edited: the Date row shows the date in the user's format and
    // every other row shows the time.
    if (setup && p != &setup->Name()) {
      // The setup's date and time are shown, never edited.
      row.cell = PropertyCell::Text;
      row.editable = false;
      row.fixedText = p == &setup->Date() ? Qs(LoadUserDateFormat().Date(setup->DateTime()))
                                          : Qs(FormatTime(setup->DateTime()));
    } else if (cable && (p == &cable->Fmin() || p == &cable->Fmax())) {
      row.cell = PropertyCell::Text;
      row.editable = false;
    } else if (p == &item_->UniqueName() && kind_ != TableKind::Setups) {
      row.cell = PropertyCell::LongName;
      row.maxLength = p->Info().maxLength;
      if (userStandard) {
        const std::string& name = item_->UniqueName().Value();
        // The prefix is hidden only where it stands at the start.
        if (name.rfind(kUserStandardPrefix, 0) == 0) row.hiddenPrefix = kUserPrefixLength;
        // The prefix's length is taken off the limit, so the typed part and the prefix together
        // stay within it.
        row.maxLength -= kUserPrefixLength;
      }
    } else {
      switch (p->Kind()) {
        case PropertyKind::Text:
          row.cell = PropertyCell::Name;
          row.maxLength = p->Info().maxLength;
          break;
        case PropertyKind::Date: row.cell = PropertyCell::Date; break;
        case PropertyKind::Choice: row.cell = PropertyCell::Choice; break;
        case PropertyKind::Real: row.cell = PropertyCell::Mnol; break;
        // Property kinds without a cell of their own are shown as read-only text.
        default: row.cell = PropertyCell::Text; row.editable = false; break;
      }
    }
    rows.push_back(row);
  }
  model_->SetRows(std::move(rows), [this](int row, const QVariant& value) { return Commit(row, value); });
}

bool CConfigEditTableDlg::Commit(int row, const QVariant& value) {
  ConfigDocument* doc = doc_;
  // The model may call with a stale row after a rebuild; such a call commits nothing.
  if (!doc || !item_ || row < 0 || row >= model_->rowCount()) return false;
  const PropertyRow& r = model_->Row(row);
  if (!r.editable || !r.property) return false;
  CAbstractConfigDoc& core = doc->Core();
  CConfigItem* item = item_;
  CProperty* property = r.property;
  std::string message;
  bool changed = false;
  // A value given as its text; the same value again is no change.
  const auto setFromText = [&](const std::string& text) {
    return host_.ChangeItem(*doc, kind_, index_, [&] {
      const std::string old = property->ToText();
      if (!property->SetFromText(text) || property->ToText() == old) return false;
      core.SetModifiedFlag();
      core.UpdateAllViews(UpdateHint::ItemChanged, item);
      return true;
    });
  };
  switch (r.cell) {
    case PropertyCell::Name:
    case PropertyCell::LongName: {
      auto* text = static_cast<CTextProperty*>(property);
      const std::string typed = Ss(value.toString());
      changed = host_.ChangeItem(*doc, kind_, index_, [&] {
        const std::string old = text->Value();
        // A change counts only if the stored name differs afterwards; a refusal leaves its reason
        // in message, which is shown once the step has ended.
        message = core.SetItemName(kind_, index_, *text, typed);
        return text->Value() != old;
      });
      break;
    }
    case PropertyCell::Choice: {
      auto* choice = static_cast<CChoiceProperty*>(property);
      const int chosen = value.toInt();
      changed = host_.ChangeItem(*doc, kind_, index_, [&] {
        // Choosing the current index again, or an index SetIndex refuses, is no change.
        if (chosen == choice->Index() || !choice->SetIndex(chosen)) return false;
        core.SetModifiedFlag();
        core.UpdateAllViews(UpdateHint::ItemChanged, item);
        return true;
      });
      // The antenna's property decides the factor column of its calibration list.
      if (changed)
        for (CConfigEditListDlg* list : lists_) list->Reload();
      break;
    }
    case PropertyCell::Date: {
      const QDate date = value.toDate();
      // The picked day goes in as short date text with the time at zero, then through the same
      // text parsing as any other value.
      changed = setFromText(FormatDateShort(OleDate::FromParts({date.year(), date.month(), date.day(), 0, 0, 0, 0})));
      break;
    }
    case PropertyCell::Mnol: changed = setFromText(Ss(value.toString().trimmed())); break;
    // Text cells are not editable, so they never reach a change.
    case PropertyCell::Text: break;
  }
  if (!message.empty()) ShowProgramMessage(Qs(message), mb::kIconStop);
  // Runs even on failure, so a refused edit shows the stored value again.
  model_->Refresh();
  return changed;
}

}  // namespace zep::gui
