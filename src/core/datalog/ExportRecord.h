#pragma once
// The exported form of one sub-dataset: its CSV block and its worksheet rows.
#include "datalog/RecordSink.h"

#include <string>

namespace zep {

class CDatasetData;
class DatasetSetting;
struct ExportFormatParameters;

// One setting line of a record: its caption and its value as the export writes them.
void WriteSettingLine(const CDatasetData& data, const DatasetSetting& setting, RecordSink& sink,
                      const ExportFormatParameters& params);

// Everything after the "Index" line: "Dataset Version", the settings of the newest layout, the comment
// and the type section.
void WriteRecordBody(const CDatasetData& data, RecordSink& sink, const ExportFormatParameters& params);

// CSV: fields joined by the separator, CR LF line ends, Windows-1252 bytes.
class CsvSink : public RecordSink {
 public:
  CsvSink(std::string& out, std::string separator) : out_(out), sep_(std::move(separator)) {}
  void Text(std::string_view text) override;
  void Number(std::string_view exportText, CellKind kind) override;
  void EndLine() override;

 private:
  void Separate();
  std::string& out_;
  std::string sep_;
  bool lineStarted_ = false;
};

// Appends the CSV block of dataset number `datasetNo`, sub-dataset number `subNo` to `out`.
void WriteCsvRecord(const CDatasetData& data, std::string& out, const ExportFormatParameters& params,
                    int datasetNo, int subNo);

}  // namespace zep
