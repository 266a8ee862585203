#pragma once
// The printout of a configuration or library document: one section per table, every item as its
// type lays it out.
#include <string>

#include "report/ReportWriter.h"

namespace zep {

class CAbstractConfigDoc;
class CConfigItem;

// "ZEP-Tools Device Configuration" or "ZEP-Tools Library".
std::string ConfigReportTitle(const CAbstractConfigDoc& doc);
// The body of the report, between Start and End.
void WriteConfigReport(const CAbstractConfigDoc& doc, ReportWriter& out);
// One item, as the item's section shows it. `viewingType` chooses the antenna factor column.
void PrintItem(const CConfigItem& item, ReportWriter& out, int viewingType);

}  // namespace zep
