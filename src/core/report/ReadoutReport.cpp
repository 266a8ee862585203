#include "report/ReadoutReport.h"

#include "app/Strings.h"
#include "app/Version.h"
#include "datalog/DatasetTree.h"

namespace zep {

std::string ReadoutReportTitle() { return LoadString(622); }

void WriteReadoutReport(const CDatasetTree& store, const ReadoutReportDevice& device, ReportWriter& out) {
  out.TextLine(rfont::kCaption, LoadString(623));
  out.DefineTable({{"", 30, 0}, {"", 40, 0}}, rfont::kText, rfont::kText);
  const std::pair<int, std::string> general[] = {
      {234, device.deviceType},
      {235, device.serialNumber},
      {236, LoadString("report.FirmwarePrefix") + device.firmwareVersion},
      {237, device.calibrationDate},
      {611, ProgramVersionText()},
  };
  for (const auto& [id, value] : general) {
    out.WriteCell(0, LoadString(id) + ":");
    out.WriteCell(1, value);
    out.NextRow();
  }
  out.NextRow();
  out.HorizontalLine();
  out.NextRow();
  out.TextLine(rfont::kCaption, LoadString(624));
  out.NextRow();
  out.DefineTable({{LoadString(166), 6, 2},
                   {LoadString(167), 8, 2},
                   {LoadString("report.Num"), 8, 2},
                   {LoadString(168), 15, 1},
                   {LoadString(169), 15, 0},
                   {LoadString(170), 28, 0},
                   {LoadString(171), 30, 0}},
                  rfont::kText, rfont::kText);
  if (store.DeviceCount() == 0) return;
  const CDeviceNode& node = *store.DeviceAt(0);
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
