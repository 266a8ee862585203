/*
 * Lays out a configuration or library document as report rows through a ReportWriter.
 * WriteConfigReport walks every table kind in kAllTableKinds order and writes a rule and a heading
 * for each. It hands each item to PrintItem, which picks a printer by the item's dynamic type. The
 * printers define small tables with Table and fill them with Row, whose cell order must match the
 * columns just defined. The antenna viewing type is read once per report and passed down, so every
 * antenna shows the same factor column.
 */
#include "report/ConfigReport.h"

#include <functional>

#include "app/DateText.h"
#include "app/NumberText.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ConfigDoc.h"
#include "config/ConfigNumbers.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {

namespace {

// Indexed by ToInt(kind), so the order of these names must follow the values of TableKind.
constexpr const char* kHeadings[kTableKindCount] = {
    "report.HeadingAntennas",       "report.HeadingCables",        "report.HeadingStandards",
    "report.HeadingServiceTables",  "report.HeadingCellNameTables", "report.HeadingSetups"};

// The caption is loaded from the named string resource; alignment 0 means left.
ReportColumn Col(std::string_view captionName, int width) { return {LoadString(captionName), width, 0}; }

// Captions use the caption font and cells the text font.
void Table(ReportWriter& out, std::vector<ReportColumn> columns) {
  out.DefineTable(columns, rfont::kCaption, rfont::kText);
}

// Cells go to columns 0, 1, 2, ... in list order; the row itself is ended by the caller's NextRow.
void Row(ReportWriter& out, std::initializer_list<std::string> cells) {
  int column = 0;
  for (const std::string& cell : cells) out.WriteCell(column++, cell);
}

// The value with two decimals as FormatFixed gives it, then a space and the unit.
std::string FactorText(double value, std::string_view unit) {
  return FormatFixed(value, 2) + " " + std::string(unit);
}

void PrintName(const CTableItem& item, ReportWriter& out) {
  out.NextRow();
  out.TextLine(rfont::kSmall, item.LongName().Value());
}

// Prints the device block shared by cables and antennas: one table of identity fields, an empty
// row, then calibration date and frequency range.
void PrintReceiver(const CCableItem& c, ReportWriter& out) {
  auto& item = const_cast<CCableItem&>(c);  // the accessors of the text fields are not const
  out.NextRow();
  Table(out, {Col("config.Manufacturer", 20), Col("config.DeviceName", 20), Col("config.TypeNo", 20),
              Col("config.SerialNo", 20)});
  Row(out, {item.Manufacturer().Value(), item.DeviceName().Value(), item.TypeNo().Value(), item.SerialNo().Value()});
  // Two NextRow calls leave one empty row between the two tables.
  out.NextRow();
  out.NextRow();
  Table(out, {Col("config.CalibrationDate", 20), Col("config.Fmin", 20), Col("config.Fmax", 20)});
  Row(out, {item.CalibrationDate().ToText(), item.Fmin().Value(), item.Fmax().Value()});
}

// An item without points prints nothing here, not even the caption. `factor` formats the second
// column of each point.
void PrintPoints(const CCableItem& item, ReportWriter& out, std::vector<ReportColumn> columns,
                 const std::function<std::string(const CCalibrationPoint&)>& factor) {
  if (item.Points().empty()) return;
  out.NextRow();
  out.TextLine(rfont::kCaption, LoadString("config.CalibrationPoints"));
  Table(out, std::move(columns));
  for (const CCalibrationPoint& p : item.Points()) {
    Row(out, {FormatFrequencyCompact(p.frequency.Value()), factor(p)});
    out.NextRow();
  }
}

// Cable factors are printed as stored, in dB.
void PrintCable(const CCableItem& item, ReportWriter& out) {
  PrintReceiver(item, out);
  out.NextRow();
  PrintPoints(item, out, {Col("config.Frequency", 20), Col("config.AttenuationFactor", 30)},
              [](const CCalibrationPoint& p) { return FactorText(p.factor.Value(), "dB"); });
}

// Antennas get the device block, a property table, then points whose factor column depends on the
// viewing type.
void PrintAntenna(const CAntennaItem& a, ReportWriter& out, int viewingType) {
  auto& item = const_cast<CAntennaItem&>(a);
  PrintReceiver(item, out);
  out.NextRow();
  out.NextRow();
  Table(out, {Col("config.Property", 20), Col("config.MNOL", 20), Col("config.Channels", 20)});
  Row(out, {item.AntennaProperty().ToText(), FactorText(item.Mnol().Value(), "dBm"), item.Channels().ToText()});
  out.NextRow();
  // The gain form and unit are fixed once for all points. In the gain form, each stored factor is
  // converted at its own frequency before printing.
  const bool gain = item.UsesGainForm(viewingType);
  const std::string unit(item.FactorUnit(viewingType));
  // The second caption comes from the item rather than a string resource, so it is built as a
  // ReportColumn in place.
  PrintPoints(item, out, {Col("config.Frequency", 15), {item.FactorCaption(viewingType), 30, 0}},
              [&](const CCalibrationPoint& p) {
                const double hz = p.frequency.Value();
                return FactorText(gain ? item.ConvertGainFactor(hz, p.factor.Value()) : p.factor.Value(), unit);
              });
}

void PrintStandard(const CStandardItem& item, ReportWriter& out) {
  // The E-field table comes first, then the H-field table; an empty one is skipped together with
  // its caption.
  for (int table : {CStandardItem::EFieldTable, CStandardItem::HFieldTable}) {
    const auto& rows = item.Rows(table);
    if (rows.empty()) continue;
    out.NextRow();
    out.TextLine(rfont::kCaption, LoadString(table == CStandardItem::EFieldTable ? "config.EField" : "config.HField"));
    Table(out, {Col("config.Frequency", 15), Col("config.Value", 15), Col("config.Steepness", 15)});
    for (const CLimitRow& r : rows) {
      // Both numbers lose their trailing zeros after formatting; steepness is first formatted with
      // six decimals.
      std::string value = FormatValueWithUnit(r.value.Value(), "V/m", true);
      StripTrailingZeros(value);
      std::string steepness = FormatFixed(r.steepness.Value(), 6);
      StripTrailingZeros(steepness);
      Row(out, {FormatFrequencyCompact(r.frequency.Value()), value, steepness});
      out.NextRow();
    }
  }
}

// An empty service table prints nothing at all.
void PrintServiceTable(const CServiceTableItem& item, ReportWriter& out) {
  if (item.Rows().empty()) return;
  out.NextRow();
  out.TextLine(rfont::kCaption, LoadString("report.Service"));
  Table(out, {Col("config.LowerFrequency", 30), Col("config.UpperFrequency", 30), Col("config.Name", 30)});
  for (const CServiceRow& r : item.Rows()) {
    Row(out, {FormatFrequencyCompact(r.lower.Value()), FormatFrequencyCompact(r.upper.Value()), r.name.Value()});
    out.NextRow();
  }
}

// An empty cell name table prints nothing; the scrambling code is printed as a plain integer.
void PrintCellNameTable(const CCellNameTableItem& item, ReportWriter& out) {
  if (item.Rows().empty()) return;
  out.NextRow();
  out.TextLine(rfont::kCaption, LoadString("report.Cell"));
  Table(out, {Col("config.ScramblingCode", 30), Col("config.CellName", 30)});
  for (const CCellRow& r : item.Rows()) {
    Row(out, {std::to_string(r.code.Value()), r.name.Value()});
    out.NextRow();
  }
}

// A setup prints only one small line: its name and its date and time.
void PrintSetup(const CSetupItem& item, ReportWriter& out) {
  out.NextRow();
  out.TextLine(rfont::kSmall, item.Name().Value() + " " + FormatDateTime(item.DateTime()));
}

}  // namespace

std::string ConfigReportTitle(const CAbstractConfigDoc& doc) {
  return LoadString(doc.IsConfiguration() ? "report.TitleConfiguration" : "report.TitleLibrary");
}

// Any table item gets its long name first; then at most one type printer runs. Antennas are tested
// before cables because an antenna is also passed where a CCableItem is expected, so the cable
// test would catch it first.
void PrintItem(const CConfigItem& item, ReportWriter& out, int viewingType) {
  if (auto* table = dynamic_cast<const CTableItem*>(&item)) PrintName(*table, out);
  if (auto* antenna = dynamic_cast<const CAntennaItem*>(&item)) PrintAntenna(*antenna, out, viewingType);
  else if (auto* cable = dynamic_cast<const CCableItem*>(&item)) PrintCable(*cable, out);
  else if (auto* standard = dynamic_cast<const CStandardItem*>(&item)) PrintStandard(*standard, out);
  else if (auto* service = dynamic_cast<const CServiceTableItem*>(&item)) PrintServiceTable(*service, out);
  else if (auto* cells = dynamic_cast<const CCellNameTableItem*>(&item)) PrintCellNameTable(*cells, out);
  else if (auto* setup = dynamic_cast<const CSetupItem*>(&item)) PrintSetup(*setup, out);
}

// No empty row comes before the Antennas section; every other section is preceded by one. The
// report ends with an empty row and a closing rule.
void WriteConfigReport(const CAbstractConfigDoc& doc, ReportWriter& out) {
  const int viewingType = AntennaViewingType();
  for (TableKind kind : kAllTableKinds) {
    if (kind != TableKind::Antennas) out.NextRow();
    out.HorizontalLine();
    out.NextRow();
    out.TextLine(rfont::kCaption, LoadString(kHeadings[ToInt(kind)]));
    for (const auto& item : doc.GetTable(kind)) PrintItem(*item, out, viewingType);
  }
  out.NextRow();
  out.HorizontalLine();
}

}  // namespace zep
