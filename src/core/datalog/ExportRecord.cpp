/*
 * Writes a dataset data object as a record through a RecordSink. A record has a version line, then
 * one line per setting in table order, a blank line, the comment, and the values. CsvSink is the
 * sink that writes CSV text in Windows-1252 with CRLF line ends. WriteCsvRecord adds an index line
 * before the body.
 */
#include "datalog/ExportRecord.h"

#include "base/Encoding.h"
#include "app/Strings.h"
#include "datalog/DatasetData.h"
#include "datalog/ExportFormat.h"
#include "datalog/ExportText.h"

namespace zep {

namespace {

bool IsNoData(const CDatasetData& data, int titleId) {
  const DatasetSetting* s = data.Setting(titleId);
  // A missing setting counts as having data.
  return s && s->Kind() == SettingKind::Text && s->Text() == "noData";
}

// Every kind other than real, frequency and integer is written as text.
CellKind KindOf(SettingKind k) {
  switch (k) {
    case SettingKind::Real: return CellKind::Real;
    case SettingKind::Frequency: return CellKind::Frequency;
    case SettingKind::Integer: return CellKind::Integer;
    default: return CellKind::Text;
  }
}

}  // namespace

void WriteSettingLine(const CDatasetData& data, const DatasetSetting& s, RecordSink& sink,
                      const ExportFormatParameters& params) {
  const std::string unit = data.UnitKeyword();
  const int id = s.TitleId();
  sink.Text(s.Info().Caption(UnitDisplayName(unit)));
  const CellKind kind = KindOf(s.Kind());
  // A cell is empty when the setting itself says "noData", or when it is a calibration date whose
  // antenna or cable name says "noData".
  bool empty = (s.Kind() == SettingKind::Text && s.Text() == "noData") ||
               (id == title::kAntennaCalDate && IsNoData(data, title::kAntennaName)) ||
               (id == title::kCableCalDate && IsNoData(data, title::kCableName));
  if (empty) {
    // Even an empty cell keeps the setting's kind, so numeric columns stay numeric.
    if (kind == CellKind::Text) sink.Text({});
    else sink.Number({}, kind);
  } else if (id == title::kUnit) {
    sink.Text(UnitLineText(s.Keyword()));
  } else if (s.Kind() == SettingKind::Text) {
    // Text settings go through ForeignText, which quotes them and guards against formulas; other
    // kinds written as text do not.
    sink.ForeignText(SettingExportText(s, unit, params));
  } else if (kind == CellKind::Text) {
    sink.Text(SettingExportText(s, unit, params));
  } else {
    sink.Number(SettingExportText(s, unit, params), kind);
  }
  sink.EndLine();
}

void WriteRecordBody(const CDatasetData& data, RecordSink& sink, const ExportFormatParameters& params) {
  sink.Text(LoadString("datalog.ExportDatasetVersion"));
  // The version written is "3", the same as kNewestDatasetVersion.
  sink.Number("3", CellKind::Integer);
  sink.EndLine();

  const int type = data.GetType();
  for (const auto& row : DatasetSettingTable()) {
    // Only rows for this data's type that have no end generation are written, which means fields
    // still present in the newest layout. The table order sets the line order.
    if ((row.typeMask & type) == 0 || row.endGeneration != 0) continue;
    const int id = row.info->titleId;
    // The comment is skipped here and written last, after a blank line.
    if (id == title::kComment) continue;
    const DatasetSetting* s = data.Setting(id);
    if (!s) continue;
    WriteSettingLine(data, *s, sink, params);
  }

  sink.EndLine();
  sink.Text(LoadString(title::kComment));
  const DatasetSetting* comment = data.Setting(title::kComment);
  sink.ForeignText(comment ? comment->Text() : std::string());
  sink.EndLine();
  // The values follow the comment line, in the layout of the data's own class.
  data.WriteValues(sink, params);
}

void CsvSink::Separate() {
  // The first cell of a line gets no separator in front of it.
  if (lineStarted_) out_ += sep_;
  lineStarted_ = true;
}

void CsvSink::Text(std::string_view text) {
  Separate();
  Append(text);
}

void CsvSink::ForeignText(std::string_view text) {
  Separate();
  std::string field;
  // A leading =, +, - or @ gets an apostrophe so that a spreadsheet does not read the cell as a
  // formula.
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@')) field += '\'';
  field.append(text);
  // The field is quoted when it holds a quote, a CR or LF, or the separator. With separator ",",
  // a"b becomes "a""b" and x,y becomes "x,y".
  const bool quote = field.find_first_of("\"\r\n") != std::string::npos ||
                     (!sep_.empty() && field.find(sep_) != std::string::npos);
  if (!quote) {
    Append(field);
    return;
  }
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  Append(quoted);
}

void CsvSink::Append(std::string_view text) {
  bool ascii = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  // Pure ASCII is appended as it is; anything else is converted from UTF-8 to Windows-1252.
  if (ascii) out_.append(text);
  else out_ += Utf8ToWin1252(text);
}

void CsvSink::Number(std::string_view exportText, CellKind) {
  Separate();
  // Number cells skip both quoting and encoding and are appended exactly as given.
  out_.append(exportText);
}

void CsvSink::EndLine() {
  // CRLF ends the line and resets the state, so the next cell starts without a separator.
  out_ += "\r\n";
  lineStarted_ = false;
}

void WriteCsvRecord(const CDatasetData& data, std::string& out, const ExportFormatParameters& params,
                    int datasetNo, int subNo) {
  CsvSink sink(out, params.Separator());
  sink.Text(LoadString("datalog.ExportIndex"));
  // A single cell holds both numbers joined by a comma, for example 2,1.
  sink.Text(std::to_string(datasetNo) + "," + std::to_string(subNo));
  sink.EndLine();
  WriteRecordBody(data, sink, params);
}

}  // namespace zep
