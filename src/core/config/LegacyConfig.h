#pragma once
// Reading the files written before the current layout: the document framework's object archive
// with the legacy classes, converted into the current items while reading.
#include <string>
#include <unordered_set>

#include "config/BinaryStream.h"
#include "config/ConfigDoc.h"

namespace zep {

// Appends loaded items to a table and gives each a unique name against the items before it,
// with a set of names so that large libraries load in linear time.
class UniqueNameLoader {
 public:
  UniqueNameLoader(CAbstractConfigDoc& doc, TableKind kind);
  void Add(std::unique_ptr<CConfigItem> item);

 private:
  CTextProperty& NameOf(CConfigItem& item) const;
  CAbstractConfigDoc& doc_;
  TableKind kind_;
  std::unordered_set<std::string> names_;
};

// The legacy object layout: five object lists (six with cell name tables) in the order antennas,
// cables, service tables, standards, [cell name tables,] setups. Throws FileFormatError.
void ReadLegacyLayout(BinaryStream& ar, CAbstractConfigDoc& doc, bool withCellNames);

// Writing the legacy layout exists only for tests and fuzz seeds (the program never writes it).
namespace legacy {
struct Writer {
  BinaryStream ar;
  std::vector<std::string> classes;  // index of each class written, in the running index
  std::uint32_t nextIndex = 1;
  std::vector<std::pair<std::string, std::uint32_t>> classIndex;
  // Writes the object tag for a new object of the class (new-class tag or class-index tag).
  void ObjectTag(const std::string& className);
  void String(const std::string& win1252);
  void StringElement(const std::string& caption, const std::string& value);
  void DateElement(const std::string& caption, double oleDate, std::uint32_t status = 0);
  void EnumElement(const std::string& caption, std::uint32_t value);
  void DoubleElement(const std::string& caption, double value);
  // Records of 44 bytes: each given as up to three doubles and an optional name after them.
  struct Record {
    double a = 0, b = 0, c = 0;
    int doubles = 2;
    std::string name;
  };
  void ListElement(const std::string& caption, const std::vector<Record>& records, std::uint32_t used);
};
}  // namespace legacy

}  // namespace zep
