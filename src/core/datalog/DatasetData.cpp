/*
 * Turns one device reply into a typed sub-dataset object and writes that object back out as the
 * type section of an export record. ParseRecord reads the shared setting section by walking
 * DatasetSettingTable, then hands the same FieldReader to the subclass's ParseValues. Each
 * ParseValues checks the field count against Remaining before it resizes its vectors. Equals,
 * RowCount and AnyValueAbove serve comparison and display. WriteValues builds the section through
 * the local Writer, which takes its captions from the string table and formats numbers with the
 * export parameters' decimal symbol.
 */
#include "datalog/DatasetData.h"

#include <algorithm>
#include <charconv>

#include "app/Strings.h"
#include "app/Units.h"
#include "base/Text.h"
#include "datalog/DatasetHeader.h"
#include "datalog/DatasetType.h"
#include "datalog/ExportFormat.h"
#include "datalog/ExportText.h"
#include "datalog/RecordFields.h"
#include "datalog/RecordSink.h"

namespace zep {

// ---- parsing ----------------------------------------------------------------------------------

bool CDatasetData::ParseRecord(std::string_view reply, std::string_view comment, int datasetVersion) {
  // Versions outside 1 to kNewestDatasetVersion are refused before anything is touched. After this
  // point a false return can leave version_ and settings_ holding what was read so far.
  if (datasetVersion < 1 || datasetVersion > kNewestDatasetVersion) return false;
  version_ = datasetVersion;
  settings_.clear();
  FieldReader in(reply);
  // Replies of generation 2 and later start with three fields that this object does not keep, so
  // they are skipped unread.
  if (datasetVersion >= 2 && !in.Skip(3)) return false;

  const auto& table = DatasetSettingTable();
  // The first table row is the type setting. Its choice index i gives the type code 1 << i, so
  // index 2 stands for code 4, and that code must equal the subclass's GetType.
  DatasetSetting type(table[0].info);
  std::string_view field;
  if (!in.Next(field) || !type.SetFromText(field)) return false;
  const int typeCode = 1 << type.Index();
  // A record of another type than the header announced cannot fill this object.
  if (typeCode != GetType()) return false;
  settings_.push_back(type);

  // A row counts only for types whose bit is in typeMask. A row with endGeneration set is retired:
  // it is read only from replies of generations firstGeneration up to endGeneration minus one,
  // handed to AcceptLegacyField and never stored. A current row that is newer than the reply gets
  // its default text, so on success settings_ holds every current row of the type, whatever
  // generation the reply had.
  for (std::size_t r = 1; r < table.size(); ++r) {
    const DatasetSettingRow& row = table[r];
    if ((row.typeMask & typeCode) == 0) continue;
    if (row.endGeneration != 0) {
      if (version_ >= row.firstGeneration && version_ < row.endGeneration) {
        DatasetSetting legacy(row.info);
        if (!in.Next(field) || !legacy.SetFromText(field)) return false;
        AcceptLegacyField(legacy, row.info->titleId);
      }
      continue;
    }
    DatasetSetting s(row.info);
    if (row.firstGeneration > version_) {
      // A missing default counts as empty text, and whether SetFromText accepts it decides if the
      // whole record fails.
      if (!s.SetFromText(row.defaultText ? row.defaultText : "")) return false;
    } else {
      if (!in.Next(field) || !s.SetFromText(field)) return false;
      // The field is still read so the reader stays aligned, but the header's comment replaces its
      // text.
      if (row.info->titleId == title::kComment) s.SetText(std::string(comment));
    }
    settings_.push_back(std::move(s));
  }

  // The reader now stands at the type section, whose count checks make ParseValues account for
  // every remaining field.
  return ParseValues(in, version_);
}

// The base ignores retired fields; the subclasses that keep dataset-wide flags take them over.
void CDatasetData::AcceptLegacyField(const DatasetSetting&, int) {}

// Linear search in table order. A title the type lacks gives null.
const DatasetSetting* CDatasetData::Setting(int titleId) const {
  for (const auto& s : settings_)
    if (s.TitleId() == titleId) return &s;
  return nullptr;
}

std::string CDatasetData::UnitKeyword() const {
  const DatasetSetting* s = Setting(title::kUnit);
  return s ? s->Keyword() : std::string();
}

// Both date and time must exist; otherwise the default OleDate is returned.
OleDate CDatasetData::DateTimeOf() const {
  const DatasetSetting* d = Setting(title::kDate);
  const DatasetSetting* t = Setting(title::kTime);
  if (!d || !t) return OleDate();
  return DateTimeFrom(*d, *t);
}

// The type is compared first, so each ValuesEqual can treat the other object as its own class.
bool CDatasetData::Equals(const CDatasetData& other) const {
  return GetType() == other.GetType() && version_ == other.version_ && settings_ == other.settings_ &&
         ValuesEqual(other);
}

// Depends only on the table and the type, not on any record's content, so two objects of one type
// give the same number.
int CDatasetData::SettingRowCount() const {
  int n = 0;
  for (const auto& row : DatasetSettingTable())
    if ((row.typeMask & GetType()) && row.endGeneration == 0) ++n;
  return n;
}

std::unique_ptr<CDatasetData> CreateDatasetData(int typeCode) {
  const DatasetType* type = FindDatasetType(typeCode);
  return type ? type->create() : nullptr;
}

namespace {

// A field longer than maxLength, as Utf8Length measures it, fails the whole record instead of
// being cut.
bool ReadText(FieldReader& in, std::size_t maxLength, std::string& out) {
  std::string_view f;
  if (!in.Next(f)) return false;
  if (Utf8Length(f) > maxLength) return false;
  out.assign(f);
  return true;
}

// M records of `perRecord` fields each, exactly.
bool ReadHistory(FieldReader& in, bool withNoise, std::vector<HistoryRecord>& history) {
  // History is the last part of a record, so exactly per × m fields must remain. With noise flags
  // and m = 3 that is 15, and one field more or less rejects the record.
  int m = 0;
  if (!in.Count(m)) return false;
  const std::size_t per = withNoise ? 5 : 4;
  if (in.Remaining() != per * static_cast<std::size_t>(m)) return false;
  history.resize(static_cast<std::size_t>(m));
  for (auto& h : history) {
    if (!in.Real(h.time) || !in.Real(h.value) || !in.Choice(flag::kAverage, h.averageFlag) ||
        !in.Choice(flag::kListOverdrive, h.overdriveFlag))
      return false;
    if (withNoise && !in.Choice(flag::kNoise, h.noiseFlag)) return false;
  }
  return true;
}

// Only the two flag titles are taken; any other retired field is dropped.
void TakeLegacyFlags(const DatasetSetting& value, int titleId, int& averageFlag, int& overdriveFlag) {
  if (titleId == title::kAverageFlag) averageFlag = value.Index();
  if (titleId == title::kOverdriveFlag) overdriveFlag = value.Index();
}

}  // namespace

bool CSpecData::ParseValues(FieldReader& in, int version) {
  // Generation 1 has no SAVG count here, so savgCount keeps the value it had, and its flags arrive
  // earlier through AcceptLegacyField.
  if (version >= 2) {
    if (!in.Int(savgCount) || !in.Choice(flag::kAverage, averageFlag) || !in.Choice(flag::kOverdrive, overdriveFlag))
      return false;
  }
  int n = 0;
  if (!in.Real(frequencyResolution) || !in.Count(n)) return false;
  // The spectrum points end the record, so exactly n fields must remain, one per point.
  if (in.Remaining() != static_cast<std::size_t>(n)) return false;
  values.resize(static_cast<std::size_t>(n));
  for (auto& v : values)
    if (!in.Real(v)) return false;
  return true;
}

void CSpecData::AcceptLegacyField(const DatasetSetting& value, int titleId) {
  TakeLegacyFlags(value, titleId, averageFlag, overdriveFlag);
}

bool CTabData::ParseValues(FieldReader& in, int version) {
  // Generation 1 rows hold value, service name and two frequencies (4 fields), and later rows add
  // a noise flag after the value (5). For example, r = 10 in generation 2 needs 50 remaining
  // fields.
  const bool gen1 = version < 2;
  if (!gen1) {
    if (!in.Int(savgCount) || !in.Choice(flag::kAverage, averageFlag) || !in.Choice(flag::kOverdrive, overdriveFlag))
      return false;
    if (!in.Real(totalValue) || !in.Choice(flag::kNoise, totalNoiseFlag) || !in.Real(othersValue) ||
        !in.Choice(flag::kNoise, othersNoiseFlag))
      return false;
  } else {
    if (!in.Real(totalValue) || !in.Real(othersValue)) return false;
  }
  int r = 0;
  if (!in.Count(r)) return false;
  if (in.Remaining() != static_cast<std::size_t>(r) * (gen1 ? 4u : 5u)) return false;
  rows.resize(static_cast<std::size_t>(r));
  for (auto& row : rows) {
    if (!in.Real(row.value)) return false;
    if (!gen1 && !in.Choice(flag::kNoise, row.noiseFlag)) return false;
    if (!ReadText(in, 15, row.serviceName) || !in.Real(row.lowerFrequency) || !in.Real(row.upperFrequency))
      return false;
  }
  return true;
}

void CTabData::AcceptLegacyField(const DatasetSetting& value, int titleId) {
  TakeLegacyFlags(value, titleId, averageFlag, overdriveFlag);
}

bool CListData::ParseValues(FieldReader& in, int version) {
  const bool gen1 = version < 2;
  int n = 0;
  if (!in.Real(timeResolution) || !in.Count(n)) return false;
  // Entries take 3 fields in generation 1 and 4 later, so n = 4 in generation 2 needs exactly 16.
  if (in.Remaining() != static_cast<std::size_t>(n) * (gen1 ? 3u : 4u)) return false;
  entries.resize(static_cast<std::size_t>(n));
  for (auto& e : entries) {
    if (!in.Real(e.value)) return false;
    // Generation 1 stores overdrive before average and has no noise flag, so noiseFlag keeps the
    // value the entry had.
    if (gen1) {
      if (!in.Choice(flag::kListOverdrive, e.overdriveFlag) || !in.Choice(flag::kAverage, e.averageFlag)) return false;
    } else {
      if (!in.Choice(flag::kAverage, e.averageFlag) || !in.Choice(flag::kListOverdrive, e.overdriveFlag) ||
          !in.Choice(flag::kNoise, e.noiseFlag))
        return false;
    }
  }
  return true;
}

bool CValData::ParseValues(FieldReader& in, int version) {
  if (version >= 2) {
    if (!in.Int(savgCount) || !in.Choice(flag::kAverage, averageFlag) ||
        !in.Choice(flag::kOverdrive, overdriveFlag) || !in.Real(value) || !in.Choice(flag::kNoise, valueNoiseFlag))
      return false;
  } else {
    if (!in.Real(value)) return false;
  }
  // The history follows the value and carries a noise flag in each record, so each record takes 5
  // fields.
  return ReadHistory(in, true, history);
}

void CValData::AcceptLegacyField(const DatasetSetting& v, int titleId) {
  TakeLegacyFlags(v, titleId, averageFlag, overdriveFlag);
}

bool FirmwareNeedsUtabHistoryCorrection(std::string_view text) {
  // Only the first "1.5." counts. Example: "V1.5.3" gives patch 3 and true, "1.5.10" gives 10 and
  // false, and "1.5.3b" fails because the number must run to the end of the text. "1.5." alone
  // fails on the empty rest.
  std::size_t at = text.find("1.5.");
  if (at == std::string_view::npos) return false;
  std::string_view rest = text.substr(at + 4);
  if (rest.empty()) return false;
  int patch = 0;
  auto r = std::from_chars(rest.data(), rest.data() + rest.size(), patch);
  return r.ec == std::errc() && r.ptr == rest.data() + rest.size() && patch >= 0 && patch <= 6;
}

bool CUtabData::ParseValues(FieldReader& in, int version) {
  if (version >= 2) {
    if (!in.Choice(flag::kAverage, averageFlag) || !in.Choice(flag::kOverdrive, overdriveFlag) || !in.Real(total) ||
        !in.Real(totalMax) || !in.Real(analog) || !in.Choice(flag::kNoise, analogNoiseFlag) ||
        !in.Real(analogMax) || !in.Choice(flag::kNoise, analogMaxNoiseFlag))
      return false;
  } else {
    if (!in.Real(total) || !in.Real(totalMax) || !in.Real(analog) || !in.Real(analogMax)) return false;
  }
  int r = 0;
  if (!in.Count(r)) return false;
  // This is only a lower bound, because the history follows the rows and ReadHistory checks the
  // exact total afterwards.
  if (in.Remaining() < static_cast<std::size_t>(r) * 5u) return false;
  rows.resize(static_cast<std::size_t>(r));
  for (auto& row : rows) {
    if (!in.Int(row.scramblingCode) || !in.Real(row.value) || !in.Real(row.maxValue) ||
        !ReadText(in, 15, row.cellName) || !in.Choice(flag::kSelected, row.selected))
      return false;
  }
  if (!ReadHistory(in, false, history)) return false;

  const DatasetSetting* firmware = Setting(title::kFirmwareVersion);
  // Only generation-2 records from the matching firmware are converted. When the ExtrPol setting
  // has choice index 0, each history value is first multiplied by ExtrPolFactor (1.0 when that
  // setting is absent) and then converted from W/m^2 into the record's unit keyword.
  if (version == 2 && firmware && FirmwareNeedsUtabHistoryCorrection(firmware->Text())) {
    const DatasetSetting* extr = Setting(title::kExtrPol);
    const DatasetSetting* factor = Setting(title::kExtrPolFactor);
    const bool extrOn = extr && extr->Index() == 0;
    const double f = factor ? factor->Number() : 1.0;
    const std::string unit = UnitKeyword();
    for (auto& h : history) {
      double v = h.value;
      if (extrOn) v *= f;
      h.value = static_cast<float>(FromLinear(ToLinear(v, "W/m^2"), unit));
    }
    // version_ 3 marks the record as converted, so Version() and Equals tell it apart from an
    // unconverted generation-2 record.
    version_ = 3;
  }
  return true;
}

void CUtabData::AcceptLegacyField(const DatasetSetting& v, int titleId) {
  TakeLegacyFlags(v, titleId, averageFlag, overdriveFlag);
}

// selected 1 is the NO choice. An empty table counts as full.
bool CUtabData::IsFullTable() const {
  for (const auto& r : rows)
    if (r.selected == 1) return false;
  return true;
}

// ---- comparison, rows, limits -----------------------------------------------------------------

bool CSpecData::ValuesEqual(const CDatasetData& o) const {
  // Equals checked GetType first, so o is a CSpecData here; the other ValuesEqual overrides rely
  // on the same check.
  const auto& b = static_cast<const CSpecData&>(o);
  return savgCount == b.savgCount && averageFlag == b.averageFlag && overdriveFlag == b.overdriveFlag &&
         frequencyResolution == b.frequencyResolution && values == b.values;
}
bool CTabData::ValuesEqual(const CDatasetData& o) const {
  const auto& b = static_cast<const CTabData&>(o);
  return savgCount == b.savgCount && averageFlag == b.averageFlag && overdriveFlag == b.overdriveFlag &&
         totalValue == b.totalValue && totalNoiseFlag == b.totalNoiseFlag && othersValue == b.othersValue &&
         othersNoiseFlag == b.othersNoiseFlag && rows == b.rows;
}
bool CListData::ValuesEqual(const CDatasetData& o) const {
  const auto& b = static_cast<const CListData&>(o);
  return timeResolution == b.timeResolution && entries == b.entries;
}
bool CValData::ValuesEqual(const CDatasetData& o) const {
  const auto& b = static_cast<const CValData&>(o);
  return savgCount == b.savgCount && averageFlag == b.averageFlag && overdriveFlag == b.overdriveFlag &&
         value == b.value && valueNoiseFlag == b.valueNoiseFlag && history == b.history;
}
bool CUtabData::ValuesEqual(const CDatasetData& o) const {
  const auto& b = static_cast<const CUtabData&>(o);
  return averageFlag == b.averageFlag && overdriveFlag == b.overdriveFlag && total == b.total &&
         totalMax == b.totalMax && analog == b.analog && analogNoiseFlag == b.analogNoiseFlag &&
         analogMax == b.analogMax && analogMaxNoiseFlag == b.analogMaxNoiseFlag && rows == b.rows &&
         history == b.history;
}

// Fixed rows per type: the single values of the type section and its heading lines.
int CSpecData::RowCount() const { return SettingRowCount() + 5 + static_cast<int>(values.size()); }
int CTabData::RowCount() const { return SettingRowCount() + 8 + static_cast<int>(rows.size()); }
int CListData::RowCount() const { return SettingRowCount() + 2 + static_cast<int>(entries.size()); }
int CValData::RowCount() const { return SettingRowCount() + 6 + static_cast<int>(history.size()); }
int CUtabData::RowCount() const {
  return SettingRowCount() + 10 + static_cast<int>(rows.size()) + static_cast<int>(history.size());
}

// A strict comparison of the stored floats against limit, so a value equal to limit is not above
// it.
bool CSpecData::AnyValueAbove(double limit) const {
  for (float v : values)
    if (v > limit) return true;
  return false;
}
bool CTabData::AnyValueAbove(double limit) const {
  for (const auto& r : rows)
    if (r.value > limit) return true;
  return false;
}
bool CListData::AnyValueAbove(double limit) const {
  for (const auto& e : entries)
    if (e.value > limit) return true;
  return false;
}
// Both the single value and each history value count.
bool CValData::AnyValueAbove(double limit) const {
  if (value > limit) return true;
  for (const auto& h : history)
    if (h.value > limit) return true;
  return false;
}
// Only the rows count here; total, analog values and the history are not looked at.
bool CUtabData::AnyValueAbove(double limit) const {
  for (const auto& r : rows)
    if (r.value > limit) return true;
  return false;
}

// ---- export -----------------------------------------------------------------------------------

namespace {

// The lists line up with the flag choice strings. kAverage is the fallback for any list not named
// below, and kListOverdrive shares the three-keyword overdrive list because its two choices match
// the first two. An index outside the list gives an empty string.
const std::string& Keyword(const char* list, int index) {
  static const std::vector<std::string> lists[] = {{"AV", "OK"}, {"OV", "OK", "MAX_OV"}, {"UNCHECKED", "LOW", "OK"},
                                                   {"YES", "NO"}};
  static const std::string unknown;
  std::string_view l(list);
  const std::vector<std::string>* v = &lists[0];
  if (l == flag::kOverdrive || l == flag::kListOverdrive) v = &lists[1];
  else if (l == flag::kNoise) v = &lists[2];
  else if (l == flag::kSelected) v = &lists[3];
  if (index < 0 || static_cast<std::size_t>(index) >= v->size()) return unknown;
  return (*v)[static_cast<std::size_t>(index)];
}

// The pieces every type section uses.
// start + step added i times, summed as a loop over the lines sums it (the order of the additions
// decides the last digits). Lines may be asked out of order, so each run of lines keeps its own sum.
class RunningSum {
 public:
  RunningSum(double start, double step) : start_(start), step_(step) {}
  // Example with start 100 and step 0.5: At(0) makes a run and returns 100, which leaves next 1
  // and sum 100.5. At(1) then continues that run with 100.5. At(5) finds no run waiting at 5, so a
  // new run adds the step five times from start and returns 102.5. Runs are never removed, so each
  // out-of-order jump adds one.
  double At(std::size_t i) {
    auto run = std::find_if(runs_.begin(), runs_.end(), [i](const Run& r) { return r.next == i; });
    if (run == runs_.end()) {
      Run fresh{0, start_};
      for (; fresh.next < i; ++fresh.next) fresh.sum += step_;
      runs_.push_back(fresh);
      run = runs_.end() - 1;
    }
    const double value = run->sum;
    run->sum += step_;
    ++run->next;
    return value;
  }

 private:
  struct Run {
    std::size_t next;
    double sum;
  };
  double start_, step_;
  std::vector<Run> runs_;
};

struct Writer {
  RecordSink& sink;
  const ExportFormatParameters& params;
  std::string unit;         // record unit keyword
  std::string unitDisplay;  // its shown name
  NumberStyle valueStyle;
  std::string buf;

  Writer(RecordSink& s, const ExportFormatParameters& p, std::string u)
      : sink(s), params(p), unit(std::move(u)), unitDisplay(UnitDisplayName(unit)), valueStyle(StyleForUnit(unit)) {}

  // A caption without %s is returned as it is. Otherwise %s becomes fixedUnit, or the record's
  // shown unit name when fixedUnit is empty.
  std::string Caption(int id, std::string_view fixedUnit = {}) const {
    const std::string& c = LoadString(id);
    if (c.find("%s") == std::string::npos) return c;
    return Substitute(c, {fixedUnit.empty() ? std::string_view(unitDisplay) : fixedUnit});
  }
  std::string NamedCaption(const char* name, std::string_view u) const { return Substitute(LoadString(name), {u}); }

  // buf is reused, so each call overwrites the text of the previous cell.
  void Num(double v, NumberStyle style, CellKind kind) {
    buf.clear();
    AppendExportNumber(buf, v, style, params.DecimalSymbol());
    sink.Number(buf, kind);
  }
  void Value(double v) { Num(v, valueStyle, CellKind::Real); }
  void Freq(double v) { Num(v, NumberStyle::Hertz, CellKind::Frequency); }
  void Seconds(double v, CellKind kind) { Num(v, NumberStyle::Seconds, kind); }
  void Int(int v) {
    char b[16];
    auto r = std::to_chars(b, b + sizeof b, v);
    sink.Number(std::string_view(b, static_cast<std::size_t>(r.ptr - b)), CellKind::Integer);
  }
  void Flag(const char* list, int index) { sink.Text(Keyword(list, index)); }

  void IntLine(int id, int v) { sink.Text(Caption(id)); Int(v); sink.EndLine(); }
  void FlagLine(int id, const char* list, int index) { sink.Text(Caption(id)); Flag(list, index); sink.EndLine(); }
  void ValueLine(int id, double v) { sink.Text(Caption(id)); Value(v); sink.EndLine(); }
  void Headings(std::initializer_list<std::string> titles) {
    for (const auto& t : titles) sink.Text(t);
    sink.EndLine();
  }

  void History(const std::vector<HistoryRecord>& history, bool withNoise) {
    // An empty history writes nothing, not even the blank separator line.
    if (history.empty()) return;
    sink.EndLine();
    sink.Text(Caption(349, "s"));
    sink.Text(Caption(350));
    sink.Text(Caption(351));
    sink.Text(Caption(352));
    if (withNoise) sink.Text(Caption(783));
    sink.EndLine();
    for (const auto& h : history) {
      Seconds(h.time, CellKind::Real);
      Value(h.value);
      Flag(flag::kAverage, h.averageFlag);
      Flag(flag::kListOverdrive, h.overdriveFlag);
      if (withNoise) Flag(flag::kNoise, h.noiseFlag);
      sink.EndLine();
    }
  }
};

}  // namespace

// The single values come first, then the resolution line and a blank separator. The table goes to
// the sink as a heading callback and a per-row callback.
void CSpecData::WriteValues(RecordSink& sink, const ExportFormatParameters& params) const {
  Writer w(sink, params, UnitKeyword());
  w.IntLine(776, savgCount);
  w.FlagLine(386, flag::kAverage, averageFlag);
  w.FlagLine(387, flag::kOverdrive, overdriveFlag);
  sink.Text(w.Caption(353, "Hz"));
  w.Freq(frequencyResolution);
  sink.EndLine();
  sink.EndLine();
  const std::string headings[] = {w.NamedCaption("datalog.ExportFrequency", "Hz"), w.Caption(354)};
  const DatasetSetting* fmin = Setting(title::kFmin);
  // Frequencies are Fmin plus the resolution added once per row index, or start at 0 without an
  // Fmin setting. With Fmin 100 Hz and resolution 0.5 Hz, row 3 shows 101.5 Hz whichever order the
  // sink asks rows in.
  RunningSum frequency(fmin ? fmin->Number() : 0.0, frequencyResolution);
  sink.Table(
      values.size(),
      [&] {
        for (const auto& h : headings) sink.Text(h);
      },
      [&](std::size_t i) {
        w.Freq(frequency.At(i));
        w.Value(values[i]);
      });
}

void CTabData::WriteValues(RecordSink& sink, const ExportFormatParameters& params) const {
  Writer w(sink, params, UnitKeyword());
  w.IntLine(776, savgCount);
  w.FlagLine(386, flag::kAverage, averageFlag);
  w.FlagLine(387, flag::kOverdrive, overdriveFlag);
  w.ValueLine(355, totalValue);
  w.FlagLine(777, flag::kNoise, totalNoiseFlag);
  w.ValueLine(356, othersValue);
  w.FlagLine(778, flag::kNoise, othersNoiseFlag);
  // Without rows the section ends after the single values, with no blank line or headings.
  if (rows.empty()) return;
  sink.EndLine();
  w.Headings({w.Caption(357), w.Caption(779), w.Caption(358), w.Caption(359, "Hz"), w.Caption(360, "Hz")});
  for (const auto& r : rows) {
    w.Value(r.value);
    w.Flag(flag::kNoise, r.noiseFlag);
    sink.Text(r.serviceName);
    w.Freq(r.lowerFrequency);
    w.Freq(r.upperFrequency);
    sink.EndLine();
  }
}

void CListData::WriteValues(RecordSink& sink, const ExportFormatParameters& params) const {
  Writer w(sink, params, UnitKeyword());
  sink.Text(w.Caption(370, "s"));
  // The time resolution is written with the Frequency cell kind, as the spectrum's frequency
  // resolution is.
  w.Seconds(timeResolution, CellKind::Frequency);
  sink.EndLine();
  sink.EndLine();
  const std::string headings[] = {w.Caption(371), w.Caption(373), w.Caption(372), w.Caption(775)};
  sink.Table(
      entries.size(),
      [&] {
        for (const auto& h : headings) sink.Text(h);
      },
      [&](std::size_t i) {
        // Each entry writes its value and three flags; generation-1 entries write whatever noise
        // flag they hold.
        const auto& e = entries[i];
        w.Value(e.value);
        w.Flag(flag::kAverage, e.averageFlag);
        w.Flag(flag::kListOverdrive, e.overdriveFlag);
        w.Flag(flag::kNoise, e.noiseFlag);
      });
}

void CValData::WriteValues(RecordSink& sink, const ExportFormatParameters& params) const {
  Writer w(sink, params, UnitKeyword());
  w.IntLine(776, savgCount);
  w.FlagLine(386, flag::kAverage, averageFlag);
  w.FlagLine(387, flag::kOverdrive, overdriveFlag);
  w.ValueLine(374, value);
  w.FlagLine(782, flag::kNoise, valueNoiseFlag);
  w.History(history, true);
}

void CUtabData::WriteValues(RecordSink& sink, const ExportFormatParameters& params) const {
  Writer w(sink, params, UnitKeyword());
  w.FlagLine(386, flag::kAverage, averageFlag);
  w.FlagLine(387, flag::kOverdrive, overdriveFlag);
  w.ValueLine(366, total);
  w.ValueLine(367, totalMax);
  w.ValueLine(368, analog);
  w.FlagLine(780, flag::kNoise, analogNoiseFlag);
  w.ValueLine(369, analogMax);
  w.FlagLine(781, flag::kNoise, analogMaxNoiseFlag);
  // The row table and its headings appear only when there are rows, and the history follows either
  // way.
  if (!rows.empty()) {
    sink.EndLine();
    w.Headings({w.Caption(361), w.Caption(362), w.Caption(363), w.Caption(364), w.Caption(365)});
    for (const auto& r : rows) {
      w.Int(r.scramblingCode);
      w.Value(r.value);
      w.Value(r.maxValue);
      sink.Text(r.cellName);
      w.Flag(flag::kSelected, r.selected);
      sink.EndLine();
    }
  }
  // UTAB history has no noise column, unlike the VAL history.
  w.History(history, false);
}

}  // namespace zep
