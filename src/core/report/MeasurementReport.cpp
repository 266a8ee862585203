#include "report/MeasurementReport.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/DateText.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "datalog/DatalogStrings.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetHeader.h"
#include "datalog/DatasetSettingTable.h"
#include "datalog/DatasetTree.h"
#include "datalog/ExportFormat.h"
#include "datalog/ExportRecord.h"
#include "dataset_view/CurrentDataset.h"
#include "dataset_view/PlotGeometry.h"
#include "report/EasyReport.h"
#include "report/ReportMetrics.h"

namespace zep {

namespace {

constexpr const char* kCoverSection = "Measurement Report";
constexpr int kNoiseLow = 1;

struct CoverField {
  const char* key;  // settings name and cover file key
  std::string ReportCover::*field;
};
constexpr CoverField kCoverFields[] = {
    {"company", &ReportCover::company},   {"project", &ReportCover::project},
    {"site", &ReportCover::site},         {"address", &ReportCover::address},
    {"operator", &ReportCover::operatorName}, {"remarks", &ReportCover::remarks},
    {"logo", &ReportCover::logo},
};

const std::string& S(const char* name) { return LoadString(name); }

// Collects a setting line's fields: the caption, then the value and its unit.
class LineSink : public RecordSink {
 public:
  void Text(std::string_view text) override { fields.emplace_back(text); }
  void Number(std::string_view text, CellKind) override { fields.emplace_back(text); }
  void EndLine() override {}
  std::vector<std::string> fields;
};

// Label and value rows in two pairs across the page.
void WritePairs(const std::vector<std::pair<std::string, std::string>>& pairs, ReportWriter& out) {
  out.DefineTable({{"", 30, 0}, {"", 31, 0}, {"", 30, 0}, {"", 31, 0}}, rfont::kText, rfont::kText);
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    for (std::size_t k = 0; k < 2 && i + k < pairs.size(); ++k) {
      out.WriteCell(static_cast<int>(2 * k), pairs[i + k].first + ":");
      out.WriteCell(static_cast<int>(2 * k + 1), pairs[i + k].second);
    }
    out.NextRow();
  }
}

std::string MeasurementDates(const CDeviceNode& device, const std::vector<std::size_t>& chosen) {
  double first = 0, last = 0;
  bool any = false;
  for (std::size_t i : chosen) {
    const CDatasetHeader* h = device.DatasetAt(i)->Header();
    if (!h) continue;
    const OleDate d = h->DateTime();
    if (!d.IsValid()) continue;
    const double day = std::floor(d.days());
    first = any ? std::min(first, day) : day;
    last = any ? std::max(last, day) : day;
    any = true;
  }
  if (!any) return {};
  const std::string a = FormatDate(OleDate(first)), b = FormatDate(OleDate(last));
  return a == b ? a : a + " - " + b;
}

void WriteCover(const MeasurementReportOptions& o, const std::string& dates, ReportWriter& out) {
  if (!o.cover.logo.empty() && ReportLogoFits(o.cover.logo)) {
    out.ImageFile(o.cover.logo, 600, 250);
    out.DefineText(rfont::kText);
    out.NextRow();
  }
  out.TextLine(rfont::kCaption, S("report.CoverCaption"));
  out.DefineTable({{"", 30, 0}, {"", 100, 0}}, rfont::kText, rfont::kText);
  auto row = [&out](const char* label, const std::string& value) {
    // Several lines (an address) become several rows.
    std::size_t start = 0;
    bool firstLine = true;
    do {
      const std::size_t nl = value.find('\n', start);
      const std::string line = value.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      out.WriteCell(0, firstLine ? S(label) + ":" : std::string());
      out.WriteCell(1, line);
      out.NextRow();
      firstLine = false;
      start = nl == std::string::npos ? value.size() + 1 : nl + 1;
    } while (start <= value.size());
  };
  row("report.Company", o.cover.company);
  row("report.Project", o.cover.project);
  row("report.Site", o.cover.site);
  row("report.Address", o.cover.address);
  row("report.Operator", o.cover.operatorName);
  row("report.MeasurementDate", dates);
  row("report.Remarks", o.cover.remarks);
  out.NextRow();
  out.HorizontalLine();
  out.NextRow();
}

std::string FixedText(double v, int decimals) { return std::isfinite(v) ? FormatFixed(v, decimals) : std::string("-"); }

// A measured value without its unit: levels with two decimals, field strengths and powers with
// four significant digits (a field of 0.05 V/m must not read 0.00).
std::string ValueText(double v, const std::string& unit) {
  if (!std::isfinite(v)) return "-";
  if (unit.find("dB") != std::string::npos) return FormatFixed(v, 2);
  return FormatG(v, 4);
}

// Decimals that show a frequency step in MHz: 3 at least, 6 at most.
int MhzDecimals(double stepHz) {
  if (!(stepHz > 0)) return 3;
  const double d = std::ceil(-std::log10(stepHz / 1e6) - 1e-9);
  return static_cast<int>(std::clamp(d, 3.0, 6.0));
}

std::string ValueHeading(const std::string& unit) { return Substitute(S("report.ValueColumn"), {UnitDisplayName(unit)}); }

// TAB: total, others and each service with its band as recorded; the largest service marked.
void WriteTabResults(const CTabData& tab, ReportWriter& out) {
  const std::string unit = tab.UnitKeyword();
  out.TextLine(rfont::kCaption, S("report.ResultsCaption"));
  out.DefineTable({{S("report.Service"), 30, 0}, {S("report.Band"), 30, 0}, {ValueHeading(unit), 18, 2}, {"", 18, 0}},
                  rfont::kCaption, rfont::kText);
  auto value = [&unit](float v, int noise) { return (noise == kNoiseLow ? "< " : "") + ValueText(v, unit); };
  std::size_t largest = tab.rows.size();
  for (std::size_t i = 0; i < tab.rows.size(); ++i)
    if (largest == tab.rows.size() || tab.rows[i].value > tab.rows[largest].value) largest = i;
  out.WriteCell(0, S("report.Total"));
  out.WriteCell(2, value(tab.totalValue, tab.totalNoiseFlag));
  out.NextRow();
  out.WriteCell(0, S("report.Others"));
  out.WriteCell(2, value(tab.othersValue, tab.othersNoiseFlag));
  out.NextRow();
  for (std::size_t i = 0; i < tab.rows.size(); ++i) {
    const auto& r = tab.rows[i];
    out.WriteCell(0, r.serviceName);
    out.WriteCell(1, FixedText(r.lowerFrequency / 1e6, 3) + " - " + FixedText(r.upperFrequency / 1e6, 3));
    out.WriteCell(2, value(r.value, r.noiseFlag));
    if (i == largest) out.WriteCell(3, "   << " + S("report.Largest"));
    out.NextRow();
  }
}

void WriteValues(const CDatasetData& data, const PlotSeries& series, ReportValues mode, ReportWriter& out) {
  if (mode == ReportValues::None) return;
  std::vector<ReportColumn> columns;
  std::vector<std::string> cells;
  const std::string unit = data.UnitKeyword();
  if (const auto* spec = dynamic_cast<const CSpecData*>(&data)) {
    const int decimals = MhzDecimals(spec->frequencyResolution);
    columns = {{S("report.FrequencyColumn"), 12, 2}, {ValueHeading(unit), 10, 2}};
    cells.reserve(series.x.size() * 2);
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      cells.push_back(FixedText(series.x[i] / 1e6, decimals));
      cells.push_back(ValueText(series.y[i], unit));
    }
  } else if (const auto* utab = dynamic_cast<const CUtabData*>(&data)) {
    // The cell name first: a left-aligned text after right-aligned numbers would touch them.
    columns = {{S("report.Cell"), 18, 0},
               {S("report.Code"), 6, 2},
               {ValueHeading(unit), 10, 2},
               {Substitute(S("report.MaxColumn"), {UnitDisplayName(unit)}), 10, 2}};
    for (const auto& r : utab->rows) {
      cells.push_back(r.cellName);
      cells.push_back(std::to_string(r.scramblingCode));
      cells.push_back(ValueText(r.value, unit));
      cells.push_back(ValueText(r.maxValue, unit));
    }
  } else if (series.kind == PlotKind::TimeSeries || series.kind == PlotKind::History) {
    columns = {{S("report.TimeColumn"), 10, 2}, {ValueHeading(series.unit), 10, 2}};
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      const bool low = i < series.marked.size() && series.marked[i];
      cells.push_back(FixedText(series.x[i], 1));
      cells.push_back((low ? "< " : "") + ValueText(series.y[i], series.unit));
    }
  }
  if (columns.empty() || cells.empty()) return;
  out.BandTable(S("report.ValuesCaption"), columns, cells, mode == ReportValues::Page);
}

void WriteSection(const CDeviceNode& device, std::size_t index, std::size_t sub, const ReadoutReportDevice& dev,
                  const MeasurementReportOptions& o, ReportWriter& out) {
  const CDatasetNode& node = *device.DatasetAt(index);
  const CDatasetHeader& h = *node.Header();
  const CDatasetData& data = *node.DataAt(sub);
  out.Section(Substitute(S("report.SectionName"), {std::to_string(index + 1), std::to_string(sub + 1), h.TypeText(),
                                                   h.Comment()}));
  std::vector<std::pair<std::string, std::string>> pairs = {
      {S("report.Index"), std::to_string(index + 1) + " / " + std::to_string(sub + 1)},
      {LoadString(title::kDatasetType), h.TypeText()},
      {LoadString(title::kStoreMode), h.StoreModeText()},
      {LoadString(str::kColumnDateTime), FormatDateTime(data.DateTimeOf())},
      {LoadString(title::kComment), h.Comment()},
      {S("report.DeviceTypeSerial"), dev.deviceType + " " + dev.serialNumber},
  };
  const ExportFormatParameters params;
  for (const DatasetSetting& s : data.Settings()) {
    const int id = s.TitleId();
    if (id == title::kDatasetType || id == title::kStoreMode || id == title::kDate || id == title::kTime ||
        id == title::kComment)
      continue;
    LineSink sink;
    WriteSettingLine(data, s, sink, params);
    if (sink.fields.empty()) continue;
    std::string value;
    for (std::size_t f = 1; f < sink.fields.size(); ++f) value += (f > 1 ? " " : "") + sink.fields[f];
    std::string label = sink.fields[0];
    if (!label.empty() && label.back() == ':') label.pop_back();
    pairs.emplace_back(std::move(label), std::move(value));
  }
  WritePairs(pairs, out);
  out.NextRow();

  if (const auto* tab = dynamic_cast<const CTabData*>(&data)) {
    WriteTabResults(*tab, out);
    out.NextRow();
  }
  CurrentDataset current;
  current.Select(data.Clone(), &node, static_cast<int>(sub));
  const PlotSeries series = BuildPlotSeries(current);
  if (o.plots && series.kind != PlotKind::None && !series.x.empty()) {
    PlotStyle style;
    style.font = rfont::kSmall;
    style.textHeight = static_cast<float>(ReportFontEmHeight(rfont::kSmall) * 1.25);
    style.charWidth = static_cast<float>(ReportFontEmHeight(rfont::kSmall) * 0.5);
    out.Picture(BuildPlotDrawing(series, PlotDataBounds(series), kReportPlotWidth, kReportPlotHeight, style));
    out.DefineText(rfont::kText);
    out.NextRow();
  }
  if (!dynamic_cast<const CTabData*>(&data)) WriteValues(data, series, o.values, out);
}

}  // namespace

ReportCover LoadReportCover() {
  ReportCover cover;
  for (const CoverField& f : kCoverFields) cover.*f.field = GetSettingText(kCoverSection, f.key);
  return cover;
}

bool SaveReportCover(const ReportCover& cover) {
  SettingsWriteBatch batch;
  for (const CoverField& f : kCoverFields) batch.Text(kCoverSection, f.key, cover.*f.field);
  return batch.Commit();
}

bool BoundCoverLogo(ReportCover& cover, std::string& warning) {
  if (cover.logo.empty() || ReportLogoFits(cover.logo, &warning)) return true;
  cover.logo.clear();
  return false;
}

bool ParseReportCover(std::string_view json, ReportCover& cover, std::string& error) {
  try {
    const nlohmann::json doc = nlohmann::json::parse(json);
    if (!doc.is_object()) {
      error = "not a JSON object";
      return false;
    }
    ReportCover parsed = cover;
    for (const CoverField& f : kCoverFields) {
      const auto it = doc.find(f.key);
      if (it == doc.end()) continue;
      if (!it->is_string()) {
        error = std::string("\"") + f.key + "\" is not a text";
        return false;
      }
      parsed.*f.field = it->get<std::string>();
    }
    cover = std::move(parsed);
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
}

std::string MeasurementReportTitle() { return S("report.MeasurementTitle"); }

void WriteMeasurementReport(const CDatasetTree& store, const ReadoutReportDevice& device,
                            const MeasurementReportOptions& options, ReportWriter& out) {
  out.PageNumberFormat("report.PageOf");
  std::vector<std::size_t> chosen;
  const CDeviceNode* node = store.DeviceCount() > 0 ? store.DeviceAt(0) : nullptr;
  if (node) {
    for (std::size_t i = 0; i < node->DatasetCount(); ++i)
      if (node->DatasetAt(i)->Header() &&
          (options.datasets.empty() ||
           std::find(options.datasets.begin(), options.datasets.end(), i) != options.datasets.end()))
        chosen.push_back(i);
  }
  WriteCover(options, node ? MeasurementDates(*node, chosen) : std::string(), out);
  WriteReadoutReport(store, device, out);
  if (!node) return;
  for (std::size_t i : chosen)
    for (std::size_t k = 0; k < node->DatasetAt(i)->DataCount(); ++k)
      if (node->DatasetAt(i)->DataAt(k)) WriteSection(*node, i, k, device, options, out);
  out.Section({});
}

}  // namespace zep
