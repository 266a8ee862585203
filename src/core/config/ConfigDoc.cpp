/*
 * Keeps the six item tables of a configuration or library document, adds, inserts, removes and
 * moves items in them, and gives each new or renamed item a name no other item of its table has.
 * UniqueItemName holds the renaming rule; MakeUniqueName, AddNewItem, InsertItems and SetItemName
 * apply it to the table's names. Every change that edits a table through these methods sets the
 * modified flag and then announces an update hint to the observers; AppendItem and ClearTable do
 * neither, for loaders that fill a document directly. LinkDocuments pairs a configuration with its
 * library through partner_.
 */
#include "config/ConfigDoc.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <unordered_set>

#include "app/Strings.h"
#include "base/TextHelpers.h"
#include "config/ItemHelpers.h"
#include "config/UnmappableTexts.h"

namespace zep {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The number between the last "(" and the last ")" of a name, when it is an integer >= 1.
bool TrailingNumber(const std::string& name, size_t& open, long long& number) {
  // Both searches take the last bracket, so in "a) (b" the ")" comes before the "(" and the rp <=
  // lp + 1 test refuses it, as it also refuses "()".
  size_t lp = name.rfind('(');
  size_t rp = name.rfind(')');
  if (lp == std::string::npos || rp == std::string::npos || rp <= lp + 1) return false;
  std::string_view inner(name.data() + lp + 1, rp - lp - 1);
  long long n = 0;
  auto [p, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), n);
  // The whole inner text must parse: "Horn (0)" and "Horn (2a)" give false, so those names get "
  // (1)" appended rather than renumbered.
  if (ec != std::errc() || p != inner.data() + inner.size() || n < 1 || n > 1000000000LL) return false;
  open = lp;
  number = n;
  return true;
}

constexpr int kMaxRenameSteps = 100000;  // a guard; names converge long before

}  // namespace

// Finds a name for an item whose name clashes; `taken` tells whether another item has a name.
std::string UniqueItemName(std::string name, size_t maxLength, bool userStandardRule,
                           const std::function<bool(const std::string&)>& taken) {
  // Each step tries one new name until `taken` says no; "Cable" becomes "Cable (1)", and "Cable
  // (2)" becomes "Cable (3)" after the text before the bracket is trimmed.
  for (int step = 0; step < kMaxRenameSteps && taken(name); ++step) {
    std::string next;
    // With the user-standard rule a name without the "USR " prefix first gets the prefix (the else
    // branch); only a prefixed name, or any name without the rule, is numbered.
    if (!userStandardRule || StartsWith(name, kUserStandardPrefix)) {
      size_t open = 0;
      long long n = 0;
      if (TrailingNumber(name, open, n))
        next = Trim(std::string_view(name).substr(0, open)) + " (" + std::to_string(n + 1) + ")";
      else
        next = name + " (1)";
      // Too long: the numbered tail after the last blank is kept and the head is shortened, e.g.
      // "Antenna (1)" over a limit of 8 has head "Antenna" (7) and tail " (1)" (4), and the head
      // is cut to 7 - 4 = 3.
      if (TextLength(next) > maxLength) {
        size_t blank = next.rfind(' ');
        if (blank == std::string::npos) return name;
        std::string head = next.substr(0, blank), tail = next.substr(blank);
        size_t headLength = TextLength(head), tailLength = TextLength(tail);
        // The head cannot be shortened enough, so the clashing name is given back unchanged.
        if (headLength < tailLength) return name;
        next = itemdetail::CutToLength(head, headLength - tailLength) + tail;
      }
    } else {
      next = itemdetail::CutToLength(std::string(kUserStandardPrefix) + name, maxLength);
    }
    // A step that leaves the name as it was would repeat forever, so the loop stops with that
    // name.
    if (next == name) return name;
    name = std::move(next);
  }
  return name;
}

CAbstractConfigDoc::CAbstractConfigDoc() = default;

CAbstractConfigDoc::~CAbstractConfigDoc() {
  // Clears the partner's pointer only when it still points here, so the surviving document never
  // holds a pointer to this destroyed one.
  if (partner_ && partner_->partner_ == this) partner_->partner_ = nullptr;
}

void LinkDocuments(CAbstractConfigDoc& config, CAbstractConfigDoc& library) {
  config.partner_ = &library;
  library.partner_ = &config;
}

void CAbstractConfigDoc::SetCurrentTable(int kind) {
  if (IsValidTableKind(kind)) currentTable_ = kind;
}

void CAbstractConfigDoc::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  // Notifies a copy of the list, so an observer may add or remove observers during the call
  // without breaking the loop.
  auto observers = observers_;
  for (auto* o : observers) o->OnModifiedChanged(*this, modified);
}

CConfigItem* CAbstractConfigDoc::GetItem(TableKind kind, int index) const {
  const auto& table = GetTable(kind);
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return table[static_cast<size_t>(index)].get();
}

bool CAbstractConfigDoc::IsTableFull(TableKind kind) const {
  int limit = GetMaxItemsPerTable();
  return limit >= 0 && ItemCount(kind) >= limit;
}

bool CAbstractConfigDoc::IsAnyTableNonEmpty() const {
  return std::any_of(tables_.begin(), tables_.end(), [](const ItemTable& t) { return !t.empty(); });
}

CConfigItem* CAbstractConfigDoc::AddNewItem() {
  TableKind kind = static_cast<TableKind>(currentTable_);
  if (IsTableFull(kind)) return nullptr;
  auto item = CreateItem(currentTable_);
  if (!item) return nullptr;
  // The prefix goes on before MakeUniqueName runs, so uniqueness is checked against the prefixed
  // name.
  if (kind == TableKind::Standards && !unlocked_) {
    auto& longName = item->UniqueName();
    longName.SetValue(std::string(kUserStandardPrefix) + longName.Value());
  }
  CConfigItem* added = item.get();
  tables_[static_cast<size_t>(currentTable_)].push_back(std::move(item));
  // Setups are compared by their short Name, all other tables by UniqueName.
  MakeUniqueName(kind, ItemCount(kind) - 1, kind == TableKind::Setups);
  SetModifiedFlag();
  UpdateAllViews(UpdateHint::ItemsChanged, added);
  return added;
}

bool CAbstractConfigDoc::InsertItems(TableKind kind, int position, std::vector<std::unique_ptr<CConfigItem>> items) {
  auto& table = tables_[static_cast<size_t>(ToInt(kind))];
  bool all = true;
  bool any = false;
  // A negative position, or one past the end, appends.
  int at = position < 0 || static_cast<size_t>(position) > table.size() ? static_cast<int>(table.size()) : position;
  for (auto& item : items) {
    if (!item) continue;
    // Items that do not fit or belong to another table are skipped and counted against `all`;
    // insertion goes on with the rest.
    if (IsTableFull(kind) || item->GetTableKind() != kind) {
      all = false;
      continue;  // the item is deleted with the vector
    }
    table.insert(table.begin() + at, std::move(item));
    // Named right after insertion, so each later item is compared against the ones already
    // inserted; `at` then advances to keep the items in their given order.
    MakeUniqueName(kind, at, kind == TableKind::Setups);
    ++at;
    any = true;
  }
  // One update for the whole batch, and only when something was inserted.
  if (any) {
    SetModifiedFlag();
    UpdateAllViews(UpdateHint::ItemsChanged);
  }
  return all;
}

bool CAbstractConfigDoc::InsertItems(TableKind kind, int position, const std::vector<const CConfigItem*>& items) {
  std::vector<std::unique_ptr<CConfigItem>> clones;
  clones.reserve(items.size());
  // Null entries are skipped and do not make the result false.
  for (const auto* item : items)
    if (item) clones.push_back(item->Clone());
  return InsertItems(kind, position, std::move(clones));
}

void CAbstractConfigDoc::MakeUniqueName(TableKind kind, int index, bool useShortName) {
  CConfigItem* item = GetItem(kind, index);
  if (!item) return;
  auto nameOf = [useShortName](CConfigItem& it) -> CTextProperty& { return useShortName ? it.Name() : it.UniqueName(); };
  CTextProperty& property = nameOf(*item);
  const auto& table = GetTable(kind);
  // The item itself is excluded, so keeping its own name does not count as a clash.
  auto taken = [&](const std::string& name) {
    for (size_t i = 0; i < table.size(); ++i)
      if (static_cast<int>(i) != index && nameOf(*table[i]).Value() == name) return true;
    return false;
  };
  size_t maxLength = static_cast<size_t>(property.Info().maxLength);
  bool userStandardRule = kind == TableKind::Standards && !unlocked_;
  property.SetValue(UniqueItemName(property.Value(), maxLength, userStandardRule, taken));
}

std::vector<std::unique_ptr<CConfigItem>> CAbstractConfigDoc::RemoveItems(TableKind kind, std::vector<int> indices) {
  auto& table = tables_[static_cast<size_t>(ToInt(kind))];
  // Sorting and dropping duplicates removes each index once; erasing from the highest index down
  // keeps the lower indices valid. Example: {3, 1, 3} becomes {1, 3}, item 3 is taken first, and
  // the reverse gives [item 1, item 3].
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  std::vector<std::unique_ptr<CConfigItem>> removed;
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    if (*it < 0 || static_cast<size_t>(*it) >= table.size()) continue;
    removed.push_back(std::move(table[static_cast<size_t>(*it)]));
    table.erase(table.begin() + *it);
  }
  std::reverse(removed.begin(), removed.end());
  if (!removed.empty()) {
    SetModifiedFlag();
    UpdateAllViews(UpdateHint::ItemsChanged);
  }
  return removed;
}

bool CAbstractConfigDoc::MoveItem(TableKind kind, int from, int to) {
  auto& table = tables_[static_cast<size_t>(ToInt(kind))];
  int n = static_cast<int>(table.size());
  if (from < 0 || from >= n || to < 0 || to >= n) return false;
  if (from == to) return true;
  // Erase then insert leaves the item at index `to`: moving 0 to 2 in [A, B, C] gives [B, C, A].
  auto item = std::move(table[static_cast<size_t>(from)]);
  table.erase(table.begin() + from);
  table.insert(table.begin() + to, std::move(item));
  SetModifiedFlag();
  UpdateAllViews(UpdateHint::ItemsChanged);
  return true;
}

CConfigItem* CAbstractConfigDoc::AppendItem(TableKind kind, std::unique_ptr<CConfigItem> item) {
  if (!item || item->GetTableKind() != kind) return nullptr;
  auto& table = tables_[static_cast<size_t>(ToInt(kind))];
  table.push_back(std::move(item));
  return table.back().get();
}

void CAbstractConfigDoc::ClearTable(TableKind kind) { tables_[static_cast<size_t>(ToInt(kind))].clear(); }

// Leaves the path and the modified flag alone; OnNewDocument resets those.
void CAbstractConfigDoc::DeleteContents() {
  for (auto& t : tables_) t.clear();
  ConfigFormatVersion = kConfigFormatVersion;
  readOnly_ = false;
}

void CAbstractConfigDoc::OnNewDocument() {
  DeleteContents();
  pathName_.clear();
  SetModifiedFlag(false);
  UpdateAllViews(UpdateHint::DocumentOpened);
}

std::string CAbstractConfigDoc::SetItemName(TableKind kind, int index, CTextProperty& property, std::string_view typed) {
  CConfigItem* item = GetItem(kind, index);
  if (!item) return {};
  std::string text = Trim(typed);
  // An empty answer means either stored or silently refused; only a non-empty answer is a message
  // to show.
  if (text.empty()) return {};  // refused silently: the old value stays
  // The meter and the .zep file hold Windows-1252; anything else would be stored as "?".
  if (std::string refused = RefuseUnmappableText(text); !refused.empty()) return refused;
  // Setups are never checked for uniqueness here, whichever property is edited.
  const bool isUnique = &property == &item->UniqueName() && kind != TableKind::Setups;
  size_t maxLength = static_cast<size_t>(property.Info().maxLength);
  if (isUnique && kind == TableKind::Standards && !unlocked_) {
    // The text is cut to leave room for the prefix, e.g. a limit of 20 cuts it to 16 before "USR "
    // is added.
    text = itemdetail::CutToLength(text, maxLength - kUserStandardPrefix.size());
    text = std::string(kUserStandardPrefix) + text;
  }
  text = itemdetail::CutToLength(text, maxLength);
  if (isUnique) {
    const auto& table = GetTable(kind);
    for (size_t i = 0; i < table.size(); ++i)
      if (static_cast<int>(i) != index && table[i]->UniqueName().Value() == text) return LoadString("config.LongNameUnique");
  }
  if (!property.SetFromText(text)) return {};
  SetModifiedFlag();
  // Two hints in this order: the name edit, then a general change of the item.
  UpdateAllViews(UpdateHint::NameEdited, item);
  UpdateAllViews(UpdateHint::ItemChanged, item);
  return {};
}

void CAbstractConfigDoc::AddObserver(ConfigDocObserver* observer) {
  // Null and already registered observers are ignored, so each is notified once.
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void CAbstractConfigDoc::RemoveObserver(ConfigDocObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CAbstractConfigDoc::UpdateAllViews(UpdateHint updateHint, const CConfigItem* item) {
  auto observers = observers_;
  for (auto* o : observers) o->OnConfigDocUpdate(*this, updateHint, item);
}

}  // namespace zep
