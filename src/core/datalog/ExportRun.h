#pragma once
// The writing half of the export run: datasets handed over one at a time, in export order, go to
// one CSV file or workbook, or one file per dataset. RunExport feeds it from a store; a streamed
// export feeds it a batch at a time.
#include <memory>
#include <string>

#include "datalog/ExportFormat.h"

namespace zep {

class CDatasetNode;
class ExportHost;
class ExportOutput;

class ExportRun {
 public:
  ExportRun(const ExportFormatParameters& params, std::string path, ExportHost& host);
  ~ExportRun();  // a file not finished is discarded
  ExportRun(const ExportRun&) = delete;
  ExportRun& operator=(const ExportRun&) = delete;

  // Opens the single file (CSV, or one workbook); separate files open with their dataset. False
  // after the host was told why.
  bool Begin();
  // The selected sub-datasets of `node`, dataset number `datasetNo` (counted over every dataset of
  // the exported devices). False when the run must end: failed (the host was told) or stopped.
  bool Write(const CDatasetNode& node, int datasetNo);
  // Saves the open file.
  bool Finish();

 private:
  const ExportFormatParameters params_;
  const std::string path_;
  ExportHost& host_;
  std::unique_ptr<ExportOutput> out_;
  bool open_ = false;
  bool firstExported_ = true;
  bool yesToAll_ = false;
  int fileNo_ = 0;
};

}  // namespace zep
