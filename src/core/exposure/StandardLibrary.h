#pragma once
// Where standards and service tables come from: the items of configuration and library documents
// (and their files), and the library of common standards the program ships, kept as a readable
// text (resources/standards/standards.txt) and built in.
#include "base/Result.h"
#include "exposure/Standard.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class CAbstractConfigDoc;
class CStandardItem;
class CServiceTableItem;

ExposureStandard StandardFromItem(const CStandardItem& item);
ServiceList ServiceListFromItem(const CServiceTableItem& item);

// A set of standards and service tables, each with the place it came from (a file path, "built in").
struct StandardSet {
  struct Entry {
    ExposureStandard standard;
    std::string source;
    std::vector<bool> derived[2];  // E, H rows derived from a power density (shipped library only)
  };
  struct Services {
    ServiceList list;
    std::string source;
  };
  std::vector<Entry> standards;
  std::vector<Services> services;

  void AddDocument(const CAbstractConfigDoc& doc, const std::string& source);
  void Append(const StandardSet& other);
  // By short name first, then by long name (exact, after trimming); the first in order wins.
  const Entry* FindStandard(std::string_view name) const;
  const Services* FindServices(std::string_view name) const;
};

// The standards of a text in the library's form (see standards.txt); the error names the line.
Result<StandardSet> ParseStandardsText(std::string_view text, const std::string& source);
// The shipped library, parsed once.
const StandardSet& ShippedStandards();

// The standards of the configuration and library documents the window has open, from the source
// the window installs at start; none without one (the command line).
void SetOpenDocumentStandards(std::function<StandardSet()> source);
StandardSet OpenDocumentStandards();

// The standards and service tables of a .zep or .zel file.
Result<StandardSet> LoadStandardsFile(const std::string& path);
// Writes standards as a .zel library file.
Status SaveStandardsLibrary(const StandardSet& set, const std::string& path);

}  // namespace zep
