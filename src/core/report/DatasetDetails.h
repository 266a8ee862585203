#pragma once
// The optional part of the read-out report after the dataset table: one page per dataset with the
// settings and values of each of its sub-datasets, laid out as the export writes them.
#include "report/ReportWriter.h"

namespace zep {

class CDatasetTree;

// Lines of one sub-dataset beyond this are left out (a note says how many), so that a spectrum of
// a million points does not turn into thousands of pages.
constexpr int kMaxDetailLines = 2000;

void WriteDatasetDetails(const CDatasetTree& store, ReportWriter& out);

}  // namespace zep
