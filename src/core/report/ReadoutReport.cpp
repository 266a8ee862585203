/*
 * Writes the read-out summary through a ReportWriter: a two-column table of the device's identity
 * and program version, a rule, then a seven-column table with one row per dataset of the store's
 * first device, read from each dataset's header.
 */
#include "report/ReadoutReport.h"

#include "app/Strings.h"
#include "app/Version.h"
#include "datalog/DatalogStrings.h"
#include "datalog/DatasetTree.h"
#include "link/LinkStrings.h"
#include "report/ReportStrings.h"

namespace zep {

std::string ReadoutReportTitle() { return LoadString(str::kReadoutReportTitle); }

void WriteReadoutReport(const CDatasetTree& store, const ReadoutReportDevice& device, ReportWriter& out) {
  out.TextLine(rfont::kCaption, LoadString(str::kReadoutGeneralCaption));
  // A label column 30 and a value column 40 average characters wide, both left-aligned and with
  // empty captions.
  out.DefineTable({{"", 30, 0}, {"", 40, 0}}, rfont::kText, rfont::kText);
  const std::pair<int, std::string> general[] = {
      {str::kDeviceType, device.deviceType},
      {str::kSerialNumber, device.serialNumber},
      {str::kFirmwareVersion, LoadString("report.FirmwarePrefix") + device.firmwareVersion},
      {str::kCalibrationDate, device.calibrationDate},
      {str::kProgramVersionLabel, ProgramVersionText()},
  };
  // Each label is looked up by its string id and gets a trailing colon; the value goes in the
  // second column of the same row.
  for (const auto& [id, value] : general) {
    out.WriteCell(0, LoadString(id) + ":");
    out.WriteCell(1, value);
    out.NextRow();
  }
  out.NextRow();
  out.HorizontalLine();
  out.NextRow();
  out.TextLine(rfont::kCaption, LoadString(str::kReadoutDatasetsCaption));
  out.NextRow();
  out.DefineTable({{LoadString(str::kSelectionFirstColumn), 6, 2},
                   {LoadString(str::kColumnSub), 8, 2},
                   {LoadString("report.Num"), 8, 2},
                   {LoadString(str::kColumnType), 15, 1},
                   {LoadString(str::kColumnStore), 15, 0},
                   {LoadString(str::kColumnDateTime), 28, 0},
                   {LoadString(str::kColumnComment), 30, 0}},
                  rfont::kText, rfont::kText);
  // With no device, the dataset table is defined but gets no rows.
  if (store.DeviceCount() == 0) return;
  const CDeviceNode& node = *store.DeviceAt(0);
  // Row numbers are i + 1, so a dataset without a header leaves a gap in the numbering: if the
  // second dataset has none, the rows read 1, 3.
  for (std::size_t i = 0; i < node.DatasetCount(); ++i) {
    const CDatasetHeader* h = node.DatasetAt(i)->Header();
    if (!h) continue;
    out.WriteCell(0, std::to_string(i + 1));
    out.WriteCell(1, std::to_string(h->SubCount()));
    out.WriteCell(2, std::to_string(h->EntryCount()));
    out.WriteCell(3, h->TypeText());
    out.WriteCell(4, h->StoreModeText());
    out.WriteCell(5, h->DateTimeText());
    out.WriteCell(6, h->Comment());
    out.NextRow();
  }
}

}  // namespace zep
