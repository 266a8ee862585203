/*
 * Builds the page tables of the dataset window from the current dataset: a general page of
 * settings lines and one values page per kind of data. Much of the text comes from the export
 * writers (RecordLines, WriteSettingLine, AppendExportNumber), so these pages read like the
 * exported file. Values are shown in the effective unit, reached through linear values, with "< "
 * marking values below noise. A builder whose dataset is missing or of another class returns its
 * table with headings only. UmtsPageFacts gathers the strip texts that belong to the UMTS page.
 */
#include "dataset_view/DatasetPages.h"

#include "app/NumberText.h"
#include "app/Strings.h"
#include "app/TextHelpers.h"
#include "app/Units.h"
#include "app/ValueFormat.h"
#include "app/DateText.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetType.h"
#include "datalog/ExportFormat.h"
#include "datalog/ExportRecord.h"
#include "datalog/ExportText.h"
#include "dataset_view/CurrentDataset.h"
#include "dataset_view/RecordLines.h"

#include <cmath>

namespace zep {

namespace {

constexpr int kNoiseLow = 1;      // "UNCHECKED,LOW,OK"
constexpr int kAverageOk = 1;     // "AV,OK"
constexpr int kOverdriveOv = 0;   // "OV,OK,MAX_OV" and "OV,OK"
constexpr int kSelectedNo = 1;    // "YES,NO"
// The figure shown when no dB ratio can be computed.
constexpr double kNoQuotientDb = -999;
constexpr int kSpecHeadRows = 6;  // four value lines, an empty line, the headings
// The number of value-export lines the values page of a value dataset shows.
constexpr int kValRows = 5;
constexpr int kTitleDemodAlgorithm = 393;
constexpr int kTitleFcent = 312;

// Looks a string up by its name.
const std::string& S(const char* name) { return LoadString(name); }

// Converts a value from the recorded unit into the shown unit `u` (none: unchanged).
double ToShownUnit(double value, const std::string& recorded, const std::string& u) {
  return u.empty() ? value : FromLinear(ToLinear(value, recorded), u);
}

// 1234000 Hz becomes "1.234 MHz".
std::string FrequencyMhz(double hertz) { return FormatFixed(hertz * 0.000001, 3) + " MHz"; }

PageCell Left(std::string text, bool bold = false) { return PageCell{std::move(text), PageCell::kLeft, bold}; }
PageCell Right(std::string text, bool bold = false) { return PageCell{std::move(text), PageCell::kRight, bold}; }

// Adds at most count lines, and fewer when lines has fewer.
void AddLines(FixedPageTable& table, const std::vector<std::vector<std::string>>& lines, std::size_t count) {
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) table.AddTexts(lines[i]);
}

// The values page of a spectrum dataset: the fixed head lines and one line per spectrum value, made when shown.
class SpecValuesTable : public PageTable {
 public:
  SpecValuesTable(const CSpecData& spec, const ExportFormatParameters& params)
      : PageTable(2), spec_(spec), decimal_(params.DecimalSymbol()), style_(StyleForUnit(spec.UnitKeyword())) {
    // The head lines are the export's own, written from a copy without the values.
    CSpecData head;
    // Assigning through the base reference copies only the CDatasetData members. The head fields
    // that WriteValues needs are then copied one by one.
    static_cast<CDatasetData&>(head) = spec;
    head.savgCount = spec.savgCount;
    head.averageFlag = spec.averageFlag;
    head.overdriveFlag = spec.overdriveFlag;
    head.frequencyResolution = spec.frequencyResolution;
    RecordLines lines;
    head.WriteValues(lines, params);
    head_ = lines.Lines();
    // Exactly six head rows: missing lines become empty lines, and extra lines are dropped.
    head_.resize(kSpecHeadRows);
    // Frequencies add up the resolution in 64-bit floating point, as the export does.
    const DatasetSetting* fmin = spec.Setting(title::kFmin);
    // Frequency i is fmin plus i resolutions, built by repeated addition: fmin 100 with resolution
    // 0.5 gives 100, 100.5, 101.
    double f = fmin ? fmin->Number() : 0.0;
    frequencies_.reserve(spec.values.size());
    for (std::size_t i = 0; i < spec.values.size(); ++i) {
      frequencies_.push_back(f);
      f += spec.frequencyResolution;
    }
  }

  // Six head rows, then one row for each spectrum value.
  int RowCount() const override { return kSpecHeadRows + static_cast<int>(spec_.values.size()); }

  PageCell Cell(int row, int column) const override {
    if (row < 0 || column < 0 || column > 1) return {};
    if (row < kSpecHeadRows) {
      const auto& line = head_[static_cast<std::size_t>(row)];
      // A head line with a single field leaves its second cell empty.
      return static_cast<std::size_t>(column) < line.size() ? Left(line[static_cast<std::size_t>(column)]) : PageCell{};
    }
    const auto i = static_cast<std::size_t>(row - kSpecHeadRows);
    if (i >= spec_.values.size()) return {};
    std::string text;
    if (column == 0)
      AppendExportNumber(text, frequencies_[i], NumberStyle::Hertz, decimal_);
    else
      AppendExportNumber(text, spec_.values[i], style_, decimal_);
    return Left(std::move(text));
  }

 private:
  // The table holds its own copy, so it does not depend on the object held by CurrentDataset.
  CSpecData spec_;
  std::string decimal_;
  NumberStyle style_;
  std::vector<std::vector<std::string>> head_;
  std::vector<double> frequencies_;
};

}  // namespace

std::string MeasuredText(double value, const std::string& unit, bool belowNoise) {
  std::string text = FormatMeasuredValue(value, unit, true);
  // A value below noise reads "< " followed by the value.
  return belowNoise ? "< " + text : text;
}

PageKind ValuesPageKind(int typeCode) {
  const DatasetType* type = FindDatasetType(typeCode);
  // An unknown type code has no values page.
  if (!type) return PageKind::None;
  switch (type->valuesPage) {
    case ValuesPage::Values: return PageKind::Values;
    case ValuesPage::Safety: return PageKind::Safety;
    case ValuesPage::List: return PageKind::List;
    case ValuesPage::Umts: return PageKind::Umts;
  }
  return PageKind::None;
}

std::unique_ptr<PageTable> BuildGeneralPage(const CurrentDataset& current, const ExportFormatParameters& params) {
  auto table = std::make_unique<FixedPageTable>(2);
  const CDatasetData* data = current.Dataset();
  if (!data) return table;
  const int type = data->GetType();
  for (const auto& row : DatasetSettingTable()) {
    // Skips settings that this dataset type does not have (no common bit in typeMask) and settings
    // with a nonzero endGeneration.
    if ((row.typeMask & type) == 0 || row.endGeneration != 0) continue;
    const DatasetSetting* s = data->Setting(row.info->titleId);
    if (!s) continue;
    // The comment shows its plain text under its title rather than a formatted setting line.
    if (s->TitleId() == title::kComment) {
      table->AddTexts({LoadString(title::kComment), s->Text()});
      continue;
    }
    RecordLines lines;
    WriteSettingLine(*data, *s, lines, params);
    // Only the first line that the setting writes is shown.
    AddLines(*table, lines.Lines(), 1);
  }
  return table;
}

std::unique_ptr<PageTable> BuildValuesPage(const CurrentDataset& current, const ExportFormatParameters& params) {
  const CDatasetData* data = current.Dataset();
  // Spectrum data get a table that formats each value as it is shown; every other class gets a
  // fixed table.
  if (const auto* spec = dynamic_cast<const CSpecData*>(data)) return std::make_unique<SpecValuesTable>(*spec, params);
  auto table = std::make_unique<FixedPageTable>(2);
  if (const auto* val = dynamic_cast<const CValData*>(data)) {
    // The history follows in the export; the page shows the five value lines only.
    RecordLines lines;
    val->WriteValues(lines, params);
    AddLines(*table, lines.Lines(), kValRows);
  }
  return table;
}

std::unique_ptr<PageTable> BuildSafetyPage(const CurrentDataset& current) {
  auto table = std::make_unique<FixedPageTable>(
      4, std::vector<std::string>{S("dsv.Service"), S("dsv.Value"), S("dsv.LowerFrequency"), S("dsv.UpperFrequency")});
  const auto* tab = dynamic_cast<const CTabData*>(current.Dataset());
  if (!tab) return table;
  const std::string recorded = tab->UnitKeyword();
  const std::string u = current.EffectiveUnit();
  // An empty effective unit means the recorded unit; ToShownUnit then leaves values unchanged.
  const std::string& shown = u.empty() ? recorded : u;
  double lowest = 0, highest = 0;
  for (const auto& r : tab->rows) {
    // A lower frequency of 0 is ignored for the span: lower frequencies of 0, 900e6 and 800e6 give
    // 800e6. The span starts at 0 only when all of them are 0.
    if (r.lowerFrequency != 0 && (lowest == 0 || r.lowerFrequency < lowest)) lowest = r.lowerFrequency;
    if (r.upperFrequency > highest) highest = r.upperFrequency;
    table->AddRow({Left(r.serviceName),
                   Right(MeasuredText(ToShownUnit(r.value, recorded, u), shown, r.noiseFlag == kNoiseLow)),
                   Right(FrequencyMhz(r.lowerFrequency)), Right(FrequencyMhz(r.upperFrequency))});
  }
  // The Others row appears only when there is more than one service row.
  if (tab->rows.size() > 1)
    table->AddRow({Left(S("dsv.Others")),
                   Right(MeasuredText(ToShownUnit(tab->othersValue, recorded, u), shown,
                                      tab->othersNoiseFlag == kNoiseLow))});
  // Flag value 0 means overdrive, which adds a row with the overdrive text.
  if (tab->overdriveFlag == kOverdriveOv) table->AddRow({Left(S("dsv.OverdriveRow"))});
  // The bold total row spans from the lowest to the highest frequency found above.
  table->AddRow({Left(S("dsv.Total"), true),
                 Right(MeasuredText(ToShownUnit(tab->totalValue, recorded, u), shown, tab->totalNoiseFlag == kNoiseLow),
                       true),
                 Right(FrequencyMhz(lowest), true), Right(FrequencyMhz(highest), true)});
  return table;
}

std::string ListResolutionText(double seconds) {
  // From 60 s on the time shows in minutes: 90 s gives "1.5 min" and 0.5 s gives "0.5 s", after
  // the trailing zeros are stripped.
  const bool minutes = seconds >= 60;
  std::string v = FormatFixed(minutes ? seconds / 60 : seconds, 6);
  StripTrailingZeros(v, false);
  return v + (minutes ? " min" : " s");
}

std::unique_ptr<PageTable> BuildListPage(const CurrentDataset& current) {
  auto table = std::make_unique<FixedPageTable>(
      4, std::vector<std::string>{S("dsv.Time"), S("dsv.Value"), S("dsv.Averaging"), S("dsv.Overdrive")});
  const auto* list = dynamic_cast<const CListData*>(current.Dataset());
  if (!list) return table;
  const std::string recorded = list->UnitKeyword();
  const std::string u = current.EffectiveUnit();
  const std::string& shown = u.empty() ? recorded : u;
  const OleDate start = list->DateTimeOf();
  double offset = 0;
  for (const auto& e : list->entries) {
    table->AddTexts({FormatTimeTenths(start, offset),
                     MeasuredText(ToShownUnit(e.value, recorded, u), shown, e.noiseFlag == kNoiseLow),
                     e.averageFlag == kAverageOk ? S("dsv.Completed") : S("dsv.NotComplete"),
                     e.overdriveFlag == kOverdriveOv ? S("dsv.Yes") : S("dsv.No")});
    // Entry n is shown at the start time plus n time resolutions.
    offset += list->timeResolution;
  }
  return table;
}

std::unique_ptr<PageTable> BuildUmtsPage(const CurrentDataset& current) {
  auto table = std::make_unique<FixedPageTable>(
      6, std::vector<std::string>{S("dsv.Index"), S("dsv.ScramblingCode"), S("dsv.Value"), S("dsv.MaxValue"),
                                  S("dsv.CellName"), S("dsv.ValueAnalog")});
  const auto* utab = dynamic_cast<const CUtabData*>(current.Dataset());
  if (!utab) return table;
  const std::string recorded = utab->UnitKeyword();
  const std::string u = current.EffectiveUnit();
  const std::string& shown = u.empty() ? recorded : u;
  std::vector<CUtabData::Row> shownRows, rawRows;
  current.BuildCodeTable(shownRows, false);
  // rawRows[i] is read alongside shownRows[i], so both must end up in the same sorted order.
  current.BuildCodeTable(rawRows, true);
  const UtabSummary summary = current.Summary();
  // The analog value is turned into a linear value once, as the divisor for every row's quotient.
  const double analogLinear = ToLinear(summary.analog, recorded);

  for (std::size_t i = 0; i < shownRows.size(); ++i) {
    const auto& r = shownRows[i];
    // Rows marked as not selected are skipped, but the Index column still counts them through i +
    // 1.
    if (r.selected == kSelectedNo) continue;
    // The raw value (without the effective factor) is compared with the analog value in linear
    // terms: a row 100 times the analog value gives 20 dB.
    const double quotient = ToLinear(rawRows[i].value, recorded) / analogLinear;
    // No analog value (0) gives no finite quotient either; both show the "none" figure.
    const double ratio = quotient > 0 && std::isfinite(quotient) ? 10 * std::log10(quotient) : kNoQuotientDb;
    table->AddRow({Left(std::to_string(i + 1)), Right(std::to_string(r.scramblingCode)),
                   Right(MeasuredText(ToShownUnit(r.value, recorded, u), shown, false)),
                   Right(MeasuredText(ToShownUnit(r.maxValue, recorded, u), shown, false)), Left(r.cellName),
                   Right(FormatMeasuredValue(ratio, "dB", true))});
  }
  table->AddRow({Left(S("dsv.Total"), true), Right({}, true),
                 Right(MeasuredText(ToShownUnit(summary.total, recorded, u), shown, false), true),
                 Right(MeasuredText(ToShownUnit(summary.totalMax, recorded, u), shown, false), true), Left({}, true),
                 Left({}, true)});
  table->AddRow({Left(S("dsv.Analog")), Right({}),
                 Right(MeasuredText(ToShownUnit(summary.analog, recorded, u), shown, summary.analogNoiseFlag == kNoiseLow)),
                 Right(MeasuredText(ToShownUnit(summary.analogMax, recorded, u), shown,
                                    summary.analogMaxNoiseFlag == kNoiseLow))});
  const int sort = current.SortColumn();
  // CODE and CELL sort ascending, the values descending.
  table->SetSortMark(sort + 1, sort == 1 || sort == 2 ? PageTable::kDescending : PageTable::kAscending);
  return table;
}

UmtsFacts UmtsPageFacts(const CurrentDataset& current) {
  UmtsFacts facts;
  const auto* utab = dynamic_cast<const CUtabData*>(current.Dataset());
  if (!utab) return facts;
  // The no-codes text is set only when the table has no rows.
  if (utab->rows.empty()) facts.noCodes = S("dsv.NoScrCode");
  if (const DatasetSetting* s = utab->Setting(kTitleDemodAlgorithm)) facts.algorithm = s->Keyword();
  facts.tableKind = utab->IsFullTable() ? S("dsv.FullTable") : S("dsv.PartialTable");
  if (current.ExtrapolationOn()) facts.extrapolation = Substitute(S("dsv.ExtrFact"), {current.ExtrapolationFactorText()});
  facts.fcentLabel = S("dsv.Fcent");
  // The label is always set, but the value is set only when the dataset records that setting.
  if (const DatasetSetting* s = utab->Setting(kTitleFcent)) {
    facts.fcentValue = FormatFrequency(s->Number());
    StripTrailingZeros(facts.fcentValue, false);
  }
  return facts;
}

}  // namespace zep
