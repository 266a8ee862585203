/*
 * Writes the measurement report through a ReportWriter. It starts with a cover (logo, fields, date
 * range), then the exposure summary, the readout report, and one section per data of each chosen
 * dataset of the first device. Each section prints fields, TAB or UTAB results, a plot with
 * caption, the exposure part and a values table, in that order. Cover texts are loaded from
 * settings, saved there and parsed from JSON, all through one table of member pointers. Exposure
 * is evaluated once up front, and the sections consume its entries in order.
 */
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
#include "report/ReportNumbers.h"
#include "report/ReportMetrics.h"

namespace zep {

namespace {

// Settings section that holds the cover fields, one key per field.
constexpr const char* kCoverSection = "Measurement Report";
// A noise flag equal to this prints its value with a leading "< ".
constexpr int kNoiseLow = 1;

// Ties a settings and JSON key to a ReportCover member, so loading, saving and parsing all walk
// one table. A new cover field needs only one entry.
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

// Gives the span of calendar days over the chosen datasets' header dates, ignoring missing headers
// and invalid dates. Days are floored, so 45000.3 and 45002.9 give the dates of days 45000 and
// 45002 joined by " - ". A single day gives one date; none gives an empty text.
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

// The logo is printed only when it is set and within the size limit, in a 600 x 250 box. Fields go
// one per row, so each value gets the whole width beside its label.
void WriteCover(const MeasurementReportOptions& o, const std::string& dates, ReportWriter& out) {
  if (!o.cover.logo.empty() && ReportLogoFits(o.cover.logo)) {
    out.ImageFile(o.cover.logo, 600, 250);
    out.DefineText(rfont::kText);
    out.NextRow();
  }
  out.TextLine(rfont::kCaption, S("report.CoverCaption"));
  // Every field wraps within the page: a long remark goes on over further lines and pages.
  out.Fields({{S("report.Company"), o.cover.company},
              {S("report.Project"), o.cover.project},
              {S("report.Site"), o.cover.site},
              {S("report.Address"), o.cover.address},
              {S("report.Operator"), o.cover.operatorName},
              {S("report.MeasurementDate"), dates},
              {S("report.Remarks"), o.cover.remarks}},
             1);
  out.DefineText(rfont::kText);
  out.NextRow();
  out.HorizontalLine();
  out.NextRow();
}

// Project and site name every page; either alone when the other is empty.
std::string HeaderNoteText(const ReportCover& cover) {
  // When both are empty the note is empty, and WriteMeasurementReport then does not set it.
  if (cover.project.empty() || cover.site.empty()) return cover.project + cover.site;
  return Substitute(S("report.HeaderNote"), {cover.project, cover.site});
}

std::string ValueHeading(const std::string& unit) { return Substitute(S("report.ValueColumn"), {UnitDisplayName(unit)}); }

// TAB: total, others and each service with its band as recorded; the largest service marked.
void WriteTabResults(const CTabData& tab, ReportWriter& out) {
  // One decimal count over total, others and every row keeps the value column aligned. Band limits
  // in Hz print in MHz with at least 3 decimals, so 935e6 to 960e6 gives "935.000 - 960.000".
  const std::string unit = tab.UnitKeyword();
  std::vector<double> all = {tab.totalValue, tab.othersValue};
  int bandDecimals = 3;
  for (const auto& r : tab.rows) {
    all.push_back(r.value);
    bandDecimals = std::max({bandDecimals, FrequencyDecimals(r.lowerFrequency, kMegahertz),
                             FrequencyDecimals(r.upperFrequency, kMegahertz)});
  }
  const int decimals = ValueDecimals(all, unit);
  out.TextLine(rfont::kCaption, S("report.ResultsCaption"));
  out.DefineTable({{S("report.Service"), 30, 0}, {S("report.Band"), 30, 0}, {ValueHeading(unit), 18, 2}, {"", 18, 0}},
                  rfont::kCaption, rfont::kText);
  auto value = [decimals](float v, int noise) { return (noise == kNoiseLow ? "< " : "") + ReportFixed(v, decimals); };
  // rows.size() means none yet. The first row seeds it and only a strictly larger value replaces
  // it, so a tie marks the earlier row and no rows mark nothing.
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
    out.WriteCell(1, ReportFixed(r.lowerFrequency / 1e6, bandDecimals) + " - " +
                         ReportFixed(r.upperFrequency / 1e6, bandDecimals));
    out.WriteCell(2, value(r.value, r.noiseFlag));
    if (i == largest) out.WriteCell(3, "   << " + S("report.Largest"));
    out.NextRow();
  }
}

// UTAB: each cell's value and maximum, converted as the window shows them (the extrapolation the
// user chose, as the plot of the total is). Results, not values: printed whatever the values option.
void WriteUtabResults(const CurrentDataset& current, const std::string& unit, ReportWriter& out) {
  // No rows prints nothing, not even the caption. Decimals are chosen over values and maxima
  // together. The cells form a flat list, four per row in column order.
  std::vector<CUtabData::Row> rows;
  current.BuildCodeTable(rows, false);
  if (rows.empty()) return;
  std::vector<double> all;
  for (const auto& r : rows) {
    all.push_back(r.value);
    all.push_back(r.maxValue);
  }
  const int decimals = ValueDecimals(all, unit);
  // The cell name first: a left-aligned text after right-aligned numbers would touch them.
  const std::vector<ReportColumn> columns = {{S("report.Cell"), 18, 0},
                                             {S("report.Code"), 6, 2},
                                             {ValueHeading(unit), 10, 2},
                                             {Substitute(S("report.MaxColumn"), {UnitDisplayName(unit)}), 10, 2}};
  std::vector<std::string> cells;
  for (const auto& r : rows) {
    cells.push_back(r.cellName);
    cells.push_back(std::to_string(r.scramblingCode));
    cells.push_back(ReportFixed(r.value, decimals));
    cells.push_back(ReportFixed(r.maxValue, decimals));
  }
  out.BandTable(S("report.ResultsCaption"), columns, cells, false);
}

// Only spectrum data and time or history series list values. Anything else, None mode, or an empty
// series prints nothing. Spectrum frequencies are divided by the axis unit's divisor; times get
// one decimal and marked points a leading "< ". Page mode passes onePage.
void WriteValues(const CDatasetData& data, const PlotSeries& series, const AxisScale& frequencyUnit, ReportValues mode,
                 ReportWriter& out) {
  if (mode == ReportValues::None) return;
  std::vector<ReportColumn> columns;
  std::vector<std::string> cells;
  if (const auto* spec = dynamic_cast<const CSpecData*>(&data)) {
    const std::string unit = data.UnitKeyword();
    // Uses enough decimals for both the frequency resolution and the first frequency; the latter
    // counts as 3 when the series is empty.
    const int decimals = std::max(FrequencyDecimals(spec->frequencyResolution, frequencyUnit),
                                  series.x.empty() ? 3 : FrequencyDecimals(series.x.front(), frequencyUnit));
    const int valueDecimals = ValueDecimals(series.y, unit);
    columns = {{Substitute(S("report.FrequencyIn"), {frequencyUnit.unit}), 12, 2}, {ValueHeading(unit), 10, 2}};
    cells.reserve(series.x.size() * 2);
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      cells.push_back(ReportFixed(series.x[i] / frequencyUnit.divisor, decimals));
      cells.push_back(ReportFixed(series.y[i], valueDecimals));
    }
  } else if (series.kind == PlotKind::TimeSeries || series.kind == PlotKind::History) {
    const int valueDecimals = ValueDecimals(series.y, series.unit);
    columns = {{S("report.TimeColumn"), 10, 2}, {ValueHeading(series.unit), 10, 2}};
    for (std::size_t i = 0; i < series.x.size(); ++i) {
      const bool low = i < series.marked.size() && series.marked[i];
      cells.push_back(ReportFixed(series.x[i], 1));
      cells.push_back((low ? "< " : "") + ReportFixed(series.y[i], valueDecimals));
    }
  }
  if (columns.empty() || cells.empty()) return;
  out.BandTable(S("report.ValuesCaption"), columns, cells, mode == ReportValues::Page);
}

// What a plot shows, under it: a curve over time is not what a table of cells or services holds.
std::string PlotCaption(const CDatasetData& data, const PlotSeries& series) {
  // UTAB data always gets the total's caption, whatever the plot kind. Every kind except spectrum
  // and bars reads as over time.
  const std::string unit = UnitDisplayName(series.unit);
  if (dynamic_cast<const CUtabData*>(&data)) return Substitute(S("report.PlotUtabTotal"), {unit});
  switch (series.kind) {
    case PlotKind::Spectrum: return Substitute(S("report.PlotSpectrum"), {unit});
    case PlotKind::Bars: return Substitute(S("report.PlotServices"), {unit});
    default: return Substitute(S("report.PlotOverTime"), {unit});
  }
}

// Index and sub are shown 1-based. SummaryName below builds the cover summary's entry name from
// the same parts.
std::string SectionName(const CDatasetHeader& h, std::size_t index, std::size_t sub) {
  return Substitute(S("report.SectionName"), {std::to_string(index + 1), std::to_string(sub + 1), h.TypeText(), h.Comment()});
}

std::string SummaryName(const CDatasetHeader& h, std::size_t index, std::size_t sub) {
  return Substitute(S("report.ExposureDatasetName"),
                    {std::to_string(index + 1), std::to_string(sub + 1), h.TypeText(), h.Comment()});
}

// Callers pass only datasets with a header and a present data, which the dereferences here need.
// The limit curve joins the series before the frequency unit is taken from it. The plot's text
// height and character width are 1.25 and 0.5 times the small font's em height.
void WriteSection(const CDeviceNode& device, std::size_t index, std::size_t sub, const ReadoutReportDevice& dev,
                  const MeasurementReportOptions& o, const ExposureView* exposure, ReportWriter& out) {
  const CDatasetNode& node = *device.DatasetAt(index);
  const CDatasetHeader& h = *node.Header();
  const CDatasetData& data = *node.DataAt(sub);
  out.Section(SectionName(h, index, sub));
  CurrentDataset current;
  current.Select(data.Clone(), &node, static_cast<int>(sub));
  PlotSeries series = BuildPlotSeries(current);
  if (exposure) AddLimitCurve(data, *exposure, series);
  // A spectrum's frequencies in the unit of its axis, the others' in MHz.
  const AxisScale frequencyUnit = series.kind == PlotKind::Spectrum ? PlotXScale(series) : kMegahertz;
  std::vector<ReportField> fields = {
      {S("report.Index"), std::to_string(index + 1) + " / " + std::to_string(sub + 1)},
      {LoadString(title::kDatasetType), h.TypeText()},
      {LoadString(title::kStoreMode), h.StoreModeText()},
      {LoadString(str::kColumnDateTime), FormatDateTime(data.DateTimeOf())},
      {LoadString(title::kComment), h.Comment()},
      {S("report.DeviceTypeSerial"), dev.deviceType + " " + dev.serialNumber},
  };
  for (ReportField& f : DatasetSettingFields(data, frequencyUnit)) fields.push_back(std::move(f));
  out.Fields(fields, 2);
  out.DefineText(rfont::kText);
  out.NextRow();

  if (const auto* tab = dynamic_cast<const CTabData*>(&data)) {
    WriteTabResults(*tab, out);
    out.NextRow();
  }
  if (dynamic_cast<const CUtabData*>(&data)) {
    WriteUtabResults(current, data.UnitKeyword(), out);
    out.DefineText(rfont::kText);
    out.NextRow();
  }
  if (o.plots && series.kind != PlotKind::None && !series.x.empty()) {
    PlotStyle style;
    style.font = rfont::kSmall;
    style.textHeight = static_cast<float>(ReportFontEmHeight(rfont::kSmall) * 1.25);
    style.charWidth = static_cast<float>(ReportFontEmHeight(rfont::kSmall) * 0.5);
    // Bars need less height than a curve: the chart stays on the page of its table more often.
    const int height = series.kind == PlotKind::Bars ? kReportBarsHeight : kReportPlotHeight;
    const PlotView view = ReportPlotView(series);
    out.Picture(BuildPlotDrawing(series, view, kReportPlotWidth, height, style));
    // Under the plot, where it goes wherever the plot goes.
    out.TextLine(rfont::kCaption, PlotCaption(data, series));
    out.DefineText(rfont::kText);
    out.NextRow();
  }
  if (exposure) WriteExposureSection(*exposure, out);
  // TAB results already list every value, so no values table follows.
  if (!dynamic_cast<const CTabData*>(&data)) WriteValues(data, series, frequencyUnit, o.values, out);
}

}  // namespace

// Reads each field from its key in the cover's settings section.
ReportCover LoadReportCover() {
  ReportCover cover;
  for (const CoverField& f : kCoverFields) cover.*f.field = GetSettingText(kCoverSection, f.key);
  return cover;
}

// All fields are written in one batch; the answer is whether its commit succeeded.
bool SaveReportCover(const ReportCover& cover) {
  SettingsWriteBatch batch;
  for (const CoverField& f : kCoverFields) batch.Text(kCoverSection, f.key, cover.*f.field);
  return batch.Commit();
}

// No logo, or one within the limit, keeps the cover. A too large logo is cleared, the warning from
// ReportLogoFits explains why, and the answer is false.
bool BoundCoverLogo(ReportCover& cover, std::string& warning) {
  if (cover.logo.empty() || ReportLogoFits(cover.logo, &warning)) return true;
  cover.logo.clear();
  return false;
}

// Keys present overwrite their fields, absent keys keep current values, and unknown keys are
// ignored. Fields are set on a copy, so a non-text value or a parse error leaves cover untouched
// and puts the reason in error.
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
  if (const std::string note = HeaderNoteText(options.cover); !note.empty()) out.HeaderNote(note);
  std::vector<std::size_t> chosen;
  const CDeviceNode* node = store.DeviceCount() > 0 ? store.DeviceAt(0) : nullptr;
  if (node) {
    for (std::size_t i = 0; i < node->DatasetCount(); ++i)
      if (node->DatasetAt(i)->Header() &&
          (options.datasets.empty() ||
           std::find(options.datasets.begin(), options.datasets.end(), i) != options.datasets.end()))
        chosen.push_back(i);
  }
  // Evaluated once: the cover's summary and the sections show the same figures.
  std::vector<ReportExposureEntry> exposure;
  // Entries are made in the same order the section loop below walks datasets and data, and they
  // skip the same absent data.
  if (node && options.exposure.enabled)
    for (std::size_t i : chosen)
      for (std::size_t k = 0; k < node->DatasetAt(i)->DataCount(); ++k)
        if (const CDatasetData* data = node->DatasetAt(i)->DataAt(k))
          exposure.push_back({i, k, SummaryName(*node->DatasetAt(i)->Header(), i, k),
                              EvaluateForReport(*data, options.exposure)});
  WriteCover(options, node ? MeasurementDates(*node, chosen) : std::string(), out);
  WriteExposureSummary(exposure, out);
  WriteReadoutReport(store, device, out);
  if (!node) return;
  auto next = exposure.begin();
  for (std::size_t i : chosen)
    for (std::size_t k = 0; k < node->DatasetAt(i)->DataCount(); ++k) {
      if (!node->DatasetAt(i)->DataAt(k)) continue;
      const ExposureView* view = nullptr;
      // Because of that shared order, one forward iterator matches each entry to its section. Data
      // without an entry, as when exposure is off, gets no exposure part.
      if (next != exposure.end() && next->index == i && next->sub == k) view = &(next++)->view;
      WriteSection(*node, i, k, device, options, view, out);
    }
  out.Section({});
}

}  // namespace zep
