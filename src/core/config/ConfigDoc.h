#pragma once
// The configuration documents: the configuration (an image of one device, 20 items per table) and
// the library (unlimited). Both own six ordered tables of items.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/UpdateHint.h"
#include "config/ConfigItem.h"

namespace zep {

constexpr std::uint32_t kConfigFormatVersion = 0x92FD7A04;

class CAbstractConfigDoc;

// Views and models observe a document through this interface; the document holds no widgets.
class ConfigDocObserver {
 public:
  virtual ~ConfigDocObserver() = default;
  // A change announced with an update hint; `item` is the item concerned, when there is one.
  virtual void OnConfigDocUpdate(CAbstractConfigDoc& doc, UpdateHint hint, const CConfigItem* item) = 0;
  // The modified flag changed.
  virtual void OnModifiedChanged(CAbstractConfigDoc& /*doc*/, bool /*modified*/) {}
};

// State of a configuration transfer run, kept with the document.
struct TransferState {
  int pendingCommands = 0;
  int setupsToCheck = 0;
  std::array<int, 5> replacementChoices{};
  bool setupChanged = false;
  bool refreshModeAfterTransfer = false;
};

class CAbstractConfigDoc {
 public:
  using ItemTable = std::vector<std::unique_ptr<CConfigItem>>;

  CAbstractConfigDoc();
  virtual ~CAbstractConfigDoc();
  CAbstractConfigDoc(const CAbstractConfigDoc&) = delete;
  CAbstractConfigDoc& operator=(const CAbstractConfigDoc&) = delete;

  // The configuration and the library of this program instance (set with LinkDocuments).
  virtual CAbstractConfigDoc* GetConfigDoc() { return nullptr; }
  virtual CAbstractConfigDoc* GetLibraryDoc() { return nullptr; }
  // Items per table; -1 for no limit.
  virtual int GetMaxItemsPerTable() const { return -1; }
  virtual bool IsConfiguration() const { return false; }

  std::uint32_t ConfigFormatVersion = kConfigFormatVersion;
  TransferState transfer;
  // The clipboard format numbers the GUI registered for the six tables (see ClipboardFormatName).
  std::array<std::uint16_t, kTableKindCount> clipboardFormats{};

  int CurrentTable() const { return currentTable_; }
  void SetCurrentTable(int kind);
  bool IsUnlocked() const { return unlocked_; }
  void SetUnlocked(bool unlocked) { unlocked_ = unlocked; }
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true);
  // Path of the file the document was loaded from or saved to; empty when untitled.
  const std::string& PathName() const { return pathName_; }
  void SetPathName(std::string path) { pathName_ = std::move(path); }

  // A new item with the defaults of its type; null for an invalid kind.
  std::unique_ptr<CConfigItem> CreateItem(int kind) const { return CreateConfigItem(kind); }
  const ItemTable& GetTable(TableKind kind) const { return tables_[ToInt(kind)]; }
  CConfigItem* GetItem(TableKind kind, int index) const;
  int ItemCount(TableKind kind) const { return static_cast<int>(GetTable(kind).size()); }
  bool IsTableFull(TableKind kind) const;
  bool IsAnyTableNonEmpty() const;

  // Appends a new item to the current table (nothing when it is full); answers it or null.
  CConfigItem* AddNewItem();
  // Inserts items at `position` (appends when negative) up to the table limit; each inserted item
  // gets a unique name. Answers false when not all fit.
  bool InsertItems(TableKind kind, int position, std::vector<std::unique_ptr<CConfigItem>> items);
  // The same, inserting clones of items the caller keeps.
  bool InsertItems(TableKind kind, int position, const std::vector<const CConfigItem*>& items);
  // Makes the unique name of the item at `index` differ from every other item of the table.
  void MakeUniqueName(TableKind kind, int index, bool useShortName);
  // Removes items (indices outside are ignored) and answers them, in table order.
  std::vector<std::unique_ptr<CConfigItem>> RemoveItems(TableKind kind, std::vector<int> indices);
  // Moves one item within its table.
  bool MoveItem(TableKind kind, int from, int to);
  // Appends an item as read from a device or file, without the limit or name checks.
  CConfigItem* AppendItem(TableKind kind, std::unique_ptr<CConfigItem> item);
  void ClearTable(TableKind kind);

  // Empties all tables, resets the version, clears read-only.
  virtual void DeleteContents();
  // A new, untitled document.
  void OnNewDocument();

  // The rule of the name cells of the item editor: trimmed, not empty, within the maximum length,
  // long names unique (and prefixed "USR " for standards of a locked document). Answers the
  // message to show, or the empty text when the name was stored.
  std::string SetItemName(TableKind kind, int index, CTextProperty& property, std::string_view typed);

  void AddObserver(ConfigDocObserver* observer);
  void RemoveObserver(ConfigDocObserver* observer);
  // Announces a change to the observers.
  void UpdateAllViews(UpdateHint hint, const CConfigItem* item = nullptr);

  // Pairs the two documents of an instance so each finds the other.
  friend void LinkDocuments(CAbstractConfigDoc& config, CAbstractConfigDoc& library);

 protected:
  CAbstractConfigDoc* partner_ = nullptr;

 private:
  std::array<ItemTable, kTableKindCount> tables_;
  int currentTable_ = 0;
  bool unlocked_ = false;
  bool readOnly_ = false;
  bool modified_ = false;
  std::string pathName_;
  std::vector<ConfigDocObserver*> observers_;
};

class CConfigDoc final : public CAbstractConfigDoc {
 public:
  CAbstractConfigDoc* GetConfigDoc() override { return this; }
  CAbstractConfigDoc* GetLibraryDoc() override { return partner_; }
  int GetMaxItemsPerTable() const override { return kMaxItems; }
  bool IsConfiguration() const override { return true; }
  static constexpr int kMaxItems = 20;
};

class CLibraryDoc final : public CAbstractConfigDoc {
 public:
  CAbstractConfigDoc* GetConfigDoc() override { return partner_; }
  CAbstractConfigDoc* GetLibraryDoc() override { return this; }
};

void LinkDocuments(CAbstractConfigDoc& config, CAbstractConfigDoc& library);

// The renaming rule of MakeUniqueName on a name: `taken` tells whether another item of the table
// already has a name; `userStandardRule` is set for standards of a locked document.
std::string UniqueItemName(std::string name, size_t maxLength, bool userStandardRule,
                           const std::function<bool(const std::string&)>& taken);

// The "USR " prefix of user standards in a locked document.
constexpr std::string_view kUserStandardPrefix = "USR ";

}  // namespace zep
