/*
 * Tests configuration and library documents: making names unique within a length limit, the
 * per-table item limit, inserting clones, adding new items with observer notification, editing
 * name cells, finding texts the meter's code page cannot hold, clearing, and linking a
 * configuration to a library. Items come from CreateConfigItem by table kind, and a Recorder
 * observer captures the update hints that a document sends.
 */
#include <gtest/gtest.h>

#include "config/CableItem.h"
#include "config/ConfigDoc.h"
#include "config/StandardItem.h"
#include "config/UnmappableTexts.h"

namespace zep {
namespace {

// Sets only the unique name; every other field keeps its CreateConfigItem default.
std::unique_ptr<CConfigItem> Named(TableKind kind, const std::string& longName) {
  auto item = CreateConfigItem(kind);
  item->UniqueName().SetValue(longName);
  return item;
}

struct Recorder : ConfigDocObserver {
  std::vector<UpdateHint> hints;
  // Keeps only the hint; the document and item arguments are ignored.
  void OnConfigDocUpdate(CAbstractConfigDoc&, UpdateHint h, const CConfigItem*) override { hints.push_back(h); }
};

TEST(ConfigDocTest, MakeUniqueNameTable) {
  const std::string n35(35, 'N');
  const std::string n33 = std::string(31, 'A') + " (9)";  // 35 characters
  // An existing " (n)" tail is raised to the next free number, while a tail that is not a positive
  // number gets a new " (1)". In a locked library a standard first gains "USR ". When the result
  // would pass 35 characters, the head loses the new tail's length: 31 A's plus " (10)" would be
  // 36, so 26 A's remain.
  struct Case {
    TableKind kind;
    bool unlocked;
    std::vector<std::string> existing;
    std::string inserted;
    std::string expected;
  } cases[] = {
      {TableKind::Antennas, false, {"Loop", "Loop (1)"}, "Loop", "Loop (2)"},
      {TableKind::Antennas, false, {"Loop"}, "Loop", "Loop (1)"},
      {TableKind::Antennas, false, {"Loop (3)"}, "Loop (3)", "Loop (4)"},
      {TableKind::Antennas, false, {"A (x)"}, "A (x)", "A (x) (1)"},
      {TableKind::Antennas, false, {"A (0)"}, "A (0)", "A (0) (1)"},
      {TableKind::Antennas, false, {"Other"}, "Loop", "Loop"},
      {TableKind::Cables, false, {"loop"}, "Loop", "Loop"},  // case-sensitive
      {TableKind::Antennas, false, {n35}, n35, std::string(31, 'N') + " (1)"},
      {TableKind::Antennas, false, {n33}, n33, std::string(26, 'A') + " (10)"},  // the head loses the tail length
      {TableKind::Standards, false, {"Limits"}, "Limits", "USR Limits"},
      {TableKind::Standards, false, {"Limits", "USR Limits"}, "Limits", "USR Limits (1)"},
      {TableKind::Standards, true, {"Limits"}, "Limits", "Limits (1)"},
      {TableKind::Standards, false, {"USR X"}, "USR X", "USR X (1)"},
      {TableKind::Standards, false, {n35, "USR " + n35.substr(0, 31)}, n35,
       "USR " + std::string(27, 'N') + " (1)"},
  };
  for (const auto& c : cases) {
    CLibraryDoc doc;
    doc.SetUnlocked(c.unlocked);
    for (const auto& name : c.existing) doc.AppendItem(c.kind, Named(c.kind, name));
    doc.AppendItem(c.kind, Named(c.kind, c.inserted));
    int index = doc.ItemCount(c.kind) - 1;
    doc.MakeUniqueName(c.kind, index, false);
    EXPECT_EQ(doc.GetItem(c.kind, index)->UniqueName().Value(), c.expected) << c.inserted;
    // Every result stays within 35 characters as TextLength counts them.
    EXPECT_LE(TextLength(doc.GetItem(c.kind, index)->UniqueName().Value()), 35u);
  }
}

TEST(ConfigDocTest, SetupNamesUseTheNameAndFifteenCharacters) {
  CConfigDoc doc;
  const std::string name(15, 'S');
  for (int i = 0; i < 2; ++i) {
    auto s = CreateConfigItem(TableKind::Setups);
    s->Name().SetValue(name);
    doc.AppendItem(TableKind::Setups, std::move(s));
  }
  doc.MakeUniqueName(TableKind::Setups, 1, true);
  // Two setups named with 15 S's: the second becomes 11 S's plus the four-character " (1)", which
  // stays at 15.
  EXPECT_EQ(doc.GetItem(TableKind::Setups, 1)->Name().Value(), std::string(11, 'S') + " (1)");
}

TEST(ConfigDocTest, InsertItemsStopsAtTheTableLimit) {
  for (bool library : {false, true}) {
    std::unique_ptr<CAbstractConfigDoc> doc;
    if (library)
      doc = std::make_unique<CLibraryDoc>();
    else
      doc = std::make_unique<CConfigDoc>();
    // With 18 cables already in place, a configuration's 20-item cap admits two of the five new
    // items and InsertItems returns false, while a library has no cap and takes all five.
    for (int i = 0; i < 18; ++i) doc->AppendItem(TableKind::Cables, Named(TableKind::Cables, "C" + std::to_string(i)));
    std::vector<std::unique_ptr<CConfigItem>> items;
    for (int i = 0; i < 5; ++i) items.push_back(Named(TableKind::Cables, "New"));
    bool all = doc->InsertItems(TableKind::Cables, -1, std::move(items));
    EXPECT_EQ(all, library);
    EXPECT_EQ(doc->ItemCount(TableKind::Cables), library ? 23 : 20);
    EXPECT_EQ(doc->GetItem(TableKind::Cables, 18)->UniqueName().Value(), "New");
    EXPECT_EQ(doc->GetItem(TableKind::Cables, 19)->UniqueName().Value(), "New (1)");
    EXPECT_TRUE(doc->IsModified());
  }
}

TEST(ConfigDocTest, InsertWithoutOwnershipInsertsClonesAtThePosition) {
  CLibraryDoc doc;
  doc.AppendItem(TableKind::Antennas, Named(TableKind::Antennas, "First"));
  doc.AppendItem(TableKind::Antennas, Named(TableKind::Antennas, "Last"));
  auto source = Named(TableKind::Antennas, "First");
  // A nonzero slot on the source; the inserted clone reads 0, so the slot is not carried into the
  // document.
  static_cast<CTableItem&>(*source).deviceSlot = 4;
  // The const-pointer overload leaves the caller's item alone: a clone goes in at index 1 and is
  // renamed there, while the source keeps "First".
  EXPECT_TRUE(doc.InsertItems(TableKind::Antennas, 1, std::vector<const CConfigItem*>{source.get()}));
  auto* inserted = doc.GetItem(TableKind::Antennas, 1);
  EXPECT_NE(inserted, source.get());
  EXPECT_EQ(inserted->UniqueName().Value(), "First (1)");
  EXPECT_EQ(static_cast<CTableItem*>(inserted)->deviceSlot, 0);
  EXPECT_EQ(source->UniqueName().Value(), "First");
}

TEST(ConfigDocTest, AddNewItemRulesAndNotification) {
  CConfigDoc doc;
  Recorder rec;
  doc.AddObserver(&rec);
  doc.SetCurrentTable(ToInt(TableKind::Standards));
  // Each addition sends one ItemsChanged hint, and the second default name gets a suffix.
  ASSERT_NE(doc.AddNewItem(), nullptr);
  ASSERT_NE(doc.AddNewItem(), nullptr);
  EXPECT_EQ(doc.GetItem(TableKind::Standards, 0)->UniqueName().Value(), "USR Standard (new)");
  EXPECT_EQ(doc.GetItem(TableKind::Standards, 1)->UniqueName().Value(), "USR Standard (new) (1)");
  EXPECT_EQ(rec.hints, (std::vector<UpdateHint>{UpdateHint::ItemsChanged, UpdateHint::ItemsChanged}));
  doc.SetCurrentTable(ToInt(TableKind::Cables));
  for (int i = 0; i < 20; ++i) doc.AddNewItem();
  EXPECT_EQ(doc.ItemCount(TableKind::Cables), 20);
  // Once the cables table is at its 20-item cap, AddNewItem returns null and adds nothing.
  EXPECT_EQ(doc.AddNewItem(), nullptr);
  doc.RemoveObserver(&rec);
}

TEST(ConfigDocTest, NameCellRules) {
  CConfigDoc doc;
  doc.AppendItem(TableKind::Standards, Named(TableKind::Standards, "USR Limits"));
  doc.AppendItem(TableKind::Standards, Named(TableKind::Standards, "USR Other"));
  auto* second = doc.GetItem(TableKind::Standards, 1);
  // " Limits " is trimmed and given "USR " before the uniqueness check, so it clashes with "USR
  // Limits" and is refused with a message while the old name stays.
  EXPECT_EQ(doc.SetItemName(TableKind::Standards, 1, second->UniqueName(), " Limits "),
            "The long name of a configuration must be unique.");
  EXPECT_EQ(second->UniqueName().Value(), "USR Other");
  EXPECT_EQ(doc.SetItemName(TableKind::Standards, 1, second->UniqueName(), "Limits B"), "");
  EXPECT_EQ(second->UniqueName().Value(), "USR Limits B");
  // The short Name still holds its default, because Named set only the unique name.
  EXPECT_EQ(doc.SetItemName(TableKind::Standards, 1, second->Name(), "   "), "");
  EXPECT_EQ(second->Name().Value(), "Stn (new)");  // empty refused, old value kept
  // The short name's maximum is ten characters.
  EXPECT_EQ(doc.SetItemName(TableKind::Standards, 1, second->Name(), "ABCDEFGHIJKL"), "");
  EXPECT_EQ(second->Name().Value(), "ABCDEFGHIJ");  // cut to the maximum
  // A character the meter's code page lacks is refused with its name; the euro sign is held.
  const std::string refused = doc.SetItemName(TableKind::Standards, 1, second->Name(), "Ant\xE2\x9C\x93");
  EXPECT_NE(refused.find("(\xE2\x9C\x93)"), std::string::npos) << refused;
  EXPECT_EQ(second->Name().Value(), "ABCDEFGHIJ");
  EXPECT_EQ(doc.SetItemName(TableKind::Standards, 1, second->Name(), "10 \xE2\x82\xAC"), "");
  EXPECT_EQ(second->Name().Value(), "10 \xE2\x82\xAC");
}

TEST(ConfigDocTest, CollectsTextsThatBecomeQuestionMarks) {
  CConfigDoc doc;
  // Only the Omega lacks a byte in the meter's code page, while ü has one, so exactly one text is
  // collected.
  doc.AppendItem(TableKind::Standards, Named(TableKind::Standards, "USR \xCE\xA9 Limits"));
  doc.AppendItem(TableKind::Standards, Named(TableKind::Standards, "USR M\xC3\xBCller"));
  const std::vector<UnmappableText> found = CollectUnmappableTexts(doc);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "USR \xCE\xA9 Limits");
  EXPECT_EQ(found[0].characters, "\xCE\xA9");
  const std::string warning = UnmappableTextWarning(found[0]);
  EXPECT_NE(warning.find("\"USR \xCE\xA9 Limits\""), std::string::npos) << warning;
  // With one finding, the whole-document warning equals that text's own warning.
  EXPECT_EQ(UnmappableTextsWarning(doc), warning);
  EXPECT_EQ(UnmappableTextsWarning(CConfigDoc()), "");
}

TEST(ConfigDocTest, DeleteContentsResetsVersionAndReadOnly) {
  CLibraryDoc doc;
  doc.AppendItem(TableKind::Setups, CreateConfigItem(TableKind::Setups));
  doc.ConfigFormatVersion = 0x92FD7A02;
  doc.SetReadOnly(true);
  EXPECT_TRUE(doc.IsAnyTableNonEmpty());
  doc.DeleteContents();
  EXPECT_FALSE(doc.IsAnyTableNonEmpty());
  EXPECT_EQ(doc.ConfigFormatVersion, kConfigFormatVersion);
  EXPECT_FALSE(doc.IsReadOnly());
}

TEST(ConfigDocTest, LinkedDocumentsFindEachOther) {
  auto config = std::make_unique<CConfigDoc>();
  CLibraryDoc library;
  EXPECT_EQ(library.GetConfigDoc(), nullptr);
  LinkDocuments(*config, library);
  EXPECT_EQ(library.GetConfigDoc(), config.get());
  EXPECT_EQ(config->GetLibraryDoc(), &library);
  // A configuration caps each table at 20 items; a library reports -1 and, as the insert test
  // shows, takes more.
  EXPECT_EQ(config->GetMaxItemsPerTable(), 20);
  EXPECT_EQ(library.GetMaxItemsPerTable(), -1);
  // Destroying the configuration unlinks it, so the library's pointer is reset to null.
  config.reset();
  EXPECT_EQ(library.GetConfigDoc(), nullptr);
}

}  // namespace
}  // namespace zep
