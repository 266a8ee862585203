#include "report/ReportExposure.h"

#include <algorithm>

#include "app/Strings.h"
#include "config/Property.h"
#include "exposure/ExposureText.h"

namespace zep {

namespace {

const std::string& S(const char* name) { return LoadString(name); }

// Widths in average characters: the service (or cell) name, the band's two ends, field, limit,
// % of field limit, exposure %, margin, and the mark of the largest row.
constexpr int kExposureWidths[kExposureColumns] = {18, 12, 12, 15, 13, 12, 10, 8};
constexpr int kMarkWidth = 12;
// A limit that would stretch a level's scale more than this keeps out of the frame.
constexpr double kLimitSpanFactor = 4;

// A heading wider than its column goes on two lines, broken at the blank nearest its middle.
std::string Heading(const std::string& text, int width) {
  if (static_cast<int>(TextLength(text)) + 2 <= width) return text;
  const std::size_t middle = text.size() / 2;
  std::size_t best = std::string::npos;
  for (std::size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1))
    if (best == std::string::npos || (i > middle ? i - middle : middle - i) < (best > middle ? best - middle : middle - best))
      best = i;
  if (best == std::string::npos) return text;
  std::string out = text;
  out[best] = '\n';
  return out;
}

// Right-aligned numbers, left-aligned names.
int AlignOf(int column) { return column == 0 ? 0 : 2; }

}  // namespace

ExposureView EvaluateForReport(const CDatasetData& data, const ReportExposureChoice& choice) {
  return BuildExposureView(data, choice.offered, choice.standard, choice.options);
}

void WriteExposureSummary(const std::vector<ReportExposureEntry>& entries, ReportWriter& out) {
  if (entries.empty()) return;
  std::vector<const ReportExposureEntry*> order;
  for (const auto& e : entries) order.push_back(&e);
  // Highest first; what was not evaluated keeps its place after them.
  std::stable_sort(order.begin(), order.end(), [](const ReportExposureEntry* a, const ReportExposureEntry* b) {
    if (a->view.result.evaluated != b->view.result.evaluated) return a->view.result.evaluated;
    return a->view.result.evaluated && a->view.result.total.quotient > b->view.result.total.quotient;
  });
  // One standard for all is named once above the table; else each line names its own.
  const StandardSet::Entry* one = entries.front().view.standard;
  bool same = true;
  for (const auto& e : entries) same = same && e.view.standard == one;
  const std::vector<std::string> headings = ExposureColumns();
  // About 108 average characters across the page.
  std::vector<ReportColumn> columns = {{S("report.ExposureDataset"), same ? 40 : 32, 0}};
  if (!same) columns.push_back({S("report.ExposureStandard"), 28, 0});
  const int first = static_cast<int>(columns.size());
  columns.push_back({Heading(headings[3], 13), 13, 2});
  columns.push_back({Heading(headings[6], 10), 10, 2});
  columns.push_back({Heading(headings[7], 9), 9, 2});
  columns.push_back({"  " + S("report.ExposureVerdict"), same ? 32 : 22, 0});
  out.TextLine(rfont::kCaption, S("report.ExposureSummary"));
  if (same && one) out.TextLine(rfont::kText, Substitute(S("exposure.StandardFact"), {one->standard.longName, one->source}));
  out.DefineTable(columns, rfont::kCaption, rfont::kText);
  double largest = 0;
  for (const auto& e : entries)
    if (e.view.result.evaluated) largest = std::max(largest, e.view.result.total.field);
  const int decimals = ExposureFieldDecimals(largest);
  for (const ReportExposureEntry* e : order) {
    const ExposureResult& r = e->view.result;
    out.WriteCell(0, e->name);
    if (!same) out.WriteCell(1, e->view.standard ? e->view.standard->standard.longName : std::string());
    if (r.evaluated) {
      const auto cells = ExposureCells(r, {}, 0, 0, r.total.field, 0, r.total.quotient, decimals);
      out.WriteCell(first, cells[3]);
      out.WriteCell(first + 1, cells[6]);
      out.WriteCell(first + 2, cells[7]);
      out.WriteCell(first + 3, "  " + VerdictText(r.verdict));
    } else {
      out.WriteCell(first + 3, "  " + S("report.ExposureNotEvaluated"));
    }
    out.NextRow();
  }
  // Under the table, once per remark: which datasets were not evaluated and why, and where the
  // calibration had expired.
  std::vector<std::pair<std::string, std::string>> remarks;
  auto add = [&remarks](const std::string& remark, const ReportExposureEntry& e) {
    const std::string which = std::to_string(e.index + 1) + "/" + std::to_string(e.sub + 1);
    auto it = std::find_if(remarks.begin(), remarks.end(), [&](const auto& p) { return p.first == remark; });
    if (it == remarks.end()) remarks.emplace_back(remark, which);
    else it->second += ", " + which;
  };
  for (const auto& e : entries) {
    const ExposureResult& r = e.view.result;
    if (!r.evaluated) {
      std::string why = r.reason;
      if (!why.empty() && why.back() == '.') why.pop_back();
      add(Substitute(S("report.ExposureWhyNot"), {why}), e);
    } else if (r.calibrationExpired) {
      add(S("exposure.CalibrationExpired"), e);
    }
  }
  out.DefineText(rfont::kText);
  for (const auto& [remark, which] : remarks) out.WriteCell(0, remark + ": " + which);
  out.NextRow();
}

void WriteExposureSection(const ExposureView& view, ReportWriter& out) {
  const ExposureResult& r = view.result;
  if (r.evaluated) {
    // A band table keeps its caption with its lines and goes with the section's first part when it fits.
    const std::vector<std::string> headings = ExposureColumns();
    std::vector<ReportColumn> columns;
    for (int c = 0; c < kExposureColumns; ++c)
      columns.push_back({Heading(headings[static_cast<std::size_t>(c)], kExposureWidths[c]), kExposureWidths[c], AlignOf(c)});
    columns.push_back({"", kMarkWidth, 0});
    int largest = -1;
    std::vector<std::string> cells;
    const auto lines = ExposureTable(r, &largest);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      for (const std::string& cell : lines[i]) cells.push_back(cell);
      // One row is no comparison: the mark only where there is a choice.
      const bool mark = static_cast<int>(i) == largest && r.rows.size() > 1;
      cells.push_back(mark ? " << " + S("report.Largest") : std::string());
    }
    out.BandTable(S("report.ExposureCaption"), columns, cells, false);
  } else {
    out.TextLine(rfont::kCaption, S("report.ExposureCaption"));
  }
  out.DefineText(rfont::kText);
  for (const std::string& fact : view.facts) out.WriteCell(0, fact);
  for (const std::string& note : view.notes) out.WriteCell(0, note);
  out.NextRow();
}

void AddLimitCurve(const CDatasetData& data, const ExposureView& view, PlotSeries& series) {
  if (!view.standard || series.x.empty() || series.kind == PlotKind::Bars) return;
  const LimitCurve curve = BuildLimitCurve(data, view.standard->standard, series.x.front(), series.x.back(), series.unit);
  if (curve.x.size() < 2) return;
  series.limitX = curve.x;
  series.limitY = curve.y;
  series.limitLabel = S("exposure.LimitCurve") + ": " + view.standard->standard.longName;
}

PlotView ReportPlotView(PlotSeries& series) {
  const PlotView view = PlotDataBounds(series);
  const bool overTime = series.kind == PlotKind::TimeSeries || series.kind == PlotKind::History;
  if (!overTime || series.limitY.empty() || series.unit.rfind("dB", 0) == 0) return view;
  PlotSeries own = series;
  own.limitX.clear();
  own.limitY.clear();
  const PlotView bounds = PlotDataBounds(own);
  const double span = bounds.y1 - bounds.y0;
  if (!(span > 0) || view.y1 - view.y0 <= kLimitSpanFactor * span) return view;
  series.limitLabel += " (" + PlotValueText(series, series.limitY.front()) + ")";
  return bounds;
}

}  // namespace zep
