/*
 * ReportScript records ReportWriter calls so that a report can be replayed later or carried as
 * JSON. Each recording method appends one Call to calls_. Bulky arguments (column sets, drawings,
 * band cells, field lists) go into their own vectors, and the Call keeps only their index, so
 * Replay and ToJson must read them back through those indexes. ToJson writes the title, an
 * optional paper and the call list. FromJson rebuilds a fresh script through the same recording
 * methods and replaces this one only when the whole text has parsed.
 */
#include "report/ReportScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace zep {

using Json = nlohmann::json;

void ReportScript::DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) {
  // The index is taken after the push, so it is the new table's position; Replay and ToJson look
  // the columns up by it.
  tables_.push_back(columns);
  Call c = NewCall(Op::Table);
  c.captionFont = captionFont;
  c.dataFont = dataFont;
  c.columns = tables_.size() - 1;
  calls_.push_back(std::move(c));
}

void ReportScript::WriteCell(int column, std::string_view text) {
  Call c = NewCall(Op::Cell);
  c.column = column;
  c.text.assign(text);
  calls_.push_back(std::move(c));
}

void ReportScript::NextRow() { calls_.push_back(NewCall(Op::Row)); }

void ReportScript::HorizontalLine() { calls_.push_back(NewCall(Op::Line)); }

void ReportScript::PageBreak() { calls_.push_back(NewCall(Op::Page)); }

void ReportScript::Picture(const Drawing& drawing) {
  drawings_.push_back(drawing);
  Call c = NewCall(Op::Picture);
  c.drawing = drawings_.size() - 1;
  calls_.push_back(std::move(c));
}

void ReportScript::ImageFile(std::string_view path, int width, int height) {
  Call c = NewCall(Op::Image);
  c.text.assign(path);
  c.width = width;
  c.height = height;
  calls_.push_back(std::move(c));
}

void ReportScript::Section(std::string_view name) {
  Call c = NewCall(Op::Section);
  c.text.assign(name);
  calls_.push_back(std::move(c));
}

void ReportScript::BandTable(std::string_view caption, const std::vector<ReportColumn>& columns,
                             const std::vector<std::string>& cells, bool onePage) {
  // Band tables share tables_ with DefineTable, so c.columns indexes the same vector, while the
  // cells get a store of their own.
  tables_.push_back(columns);
  bandCells_.push_back(cells);
  Call c = NewCall(Op::Bands);
  c.text.assign(caption);
  c.columns = tables_.size() - 1;
  c.cells = bandCells_.size() - 1;
  c.onePage = onePage;
  calls_.push_back(std::move(c));
}

void ReportScript::Fields(const std::vector<ReportField>& fields, int perRow) {
  fields_.push_back(fields);
  Call c = NewCall(Op::Fields);
  // The Call's cells slot here indexes fields_ rather than bandCells_; the op decides which vector
  // the slot refers to.
  c.cells = fields_.size() - 1;
  c.perRow = perRow;
  calls_.push_back(std::move(c));
}

void ReportScript::HeaderNote(std::string_view text) {
  Call c = NewCall(Op::HeaderNote);
  c.text.assign(text);
  calls_.push_back(std::move(c));
}

void ReportScript::PageNumberFormat(std::string_view id) {
  Call c = NewCall(Op::PageFormat);
  c.text.assign(id);
  calls_.push_back(std::move(c));
}

// Calls reach the target writer in the order they were recorded, each with its stored arguments.
void ReportScript::Replay(ReportWriter& out) const {
  for (const Call& c : calls_) {
    switch (c.op) {
      case Op::Table: out.DefineTable(tables_[c.columns], c.captionFont, c.dataFont); break;
      case Op::Cell: out.WriteCell(c.column, c.text); break;
      case Op::Row: out.NextRow(); break;
      case Op::Line: out.HorizontalLine(); break;
      case Op::Page: out.PageBreak(); break;
      case Op::Picture: out.Picture(drawings_[c.drawing]); break;
      case Op::Image: out.ImageFile(c.text, c.width, c.height); break;
      case Op::Section: out.Section(c.text); break;
      case Op::Bands: out.BandTable(c.text, tables_[c.columns], bandCells_[c.cells], c.onePage); break;
      case Op::Fields: out.Fields(fields_[c.cells], c.perRow); break;
      case Op::HeaderNote: out.HeaderNote(c.text); break;
      case Op::PageFormat: out.PageNumberFormat(c.text); break;
    }
  }
}

namespace {

// A script comes from another process's file: a number that does not fit its field refuses the
// script instead of being converted (a double too large for an int is undefined behaviour).
struct BadNumber {};

// Only JSON integers that fit an int are accepted. An unsigned value above the int maximum is
// refused first, because reading it as int64_t would not give its value. Floating-point numbers,
// even whole ones such as 3.0, throw BadNumber.
int IntOf(const Json& j) {
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      throw BadNumber{};
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
  }
  throw BadNumber{};
}

// Either JSON integer form is accepted within 0 to the uint32 maximum; negative or fractional
// numbers throw.
std::uint32_t ColorOf(const Json& j) {
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max())
    return static_cast<std::uint32_t>(j.get<std::uint64_t>());
  if (j.is_number_integer() && j.get<std::int64_t>() >= 0 &&
      j.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max()))
    return static_cast<std::uint32_t>(j.get<std::int64_t>());
  throw BadNumber{};
}

// Non-finite values and magnitudes beyond the float range throw; any other double is narrowed to
// float.
float FloatOf(const Json& j) {
  if (!j.is_number()) throw BadNumber{};
  const double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) throw BadNumber{};
  return static_cast<float>(v);
}

std::vector<float> FloatsOf(const Json& j) {
  if (!j.is_array()) throw BadNumber{};
  std::vector<float> out;
  out.reserve(j.size());
  for (const Json& v : j) out.push_back(FloatOf(v));
  return out;
}

Json ColumnsJson(const std::vector<ReportColumn>& columns) {
  Json out = Json::array();
  // Each column becomes a three-element array [caption, width, align], the same order in which
  // ColumnsFrom reads it back.
  for (const ReportColumn& col : columns) out.push_back({col.caption, col.width, col.align});
  return out;
}

std::vector<ReportColumn> ColumnsFrom(const Json& json) {
  std::vector<ReportColumn> columns;
  for (const Json& col : json)
    columns.push_back({col.at(0).get<std::string>(), IntOf(col.at(1)), IntOf(col.at(2))});
  return columns;
}

// A shape: [kind, color, pen, style, font, hAlign, vAlign, flags, text, [points]].
Json ShapeJson(const DrawShape& s) {
  Json points = Json::array();
  // Points are rounded to two decimals, so 12.3456 is written as 12.35 and a round trip need not
  // give back the exact coordinates.
  for (float p : s.points) points.push_back(std::round(p * 100.0f) / 100.0f);
  // Two booleans are packed into one number, bit 1 for upwards and bit 2 for elide, and ShapeFrom
  // unpacks the same bits.
  const int flags = (s.upwards ? 1 : 0) | (s.elide ? 2 : 0);
  return {static_cast<int>(s.kind), s.color, s.pen, static_cast<int>(s.style), s.font, s.hAlign, s.vAlign, flags,
          s.text, std::move(points)};
}

std::optional<DrawShape> ShapeFrom(const Json& j) {
  DrawShape s;
  const int kind = IntOf(j.at(0));
  // A kind outside the enum rejects the whole script (FromJson returns false), while the style and
  // both alignments below are clamped into 0..2 instead.
  if (kind < 0 || kind > static_cast<int>(ShapeKind::Text)) return std::nullopt;
  s.kind = static_cast<ShapeKind>(kind);
  s.color = ColorOf(j.at(1));
  s.pen = FloatOf(j.at(2));
  s.style = static_cast<LineStyle>(std::clamp(IntOf(j.at(3)), 0, 2));
  s.font = IntOf(j.at(4));
  s.hAlign = static_cast<std::uint8_t>(std::clamp(IntOf(j.at(5)), 0, 2));
  s.vAlign = static_cast<std::uint8_t>(std::clamp(IntOf(j.at(6)), 0, 2));
  const int flags = IntOf(j.at(7));
  s.upwards = (flags & 1) != 0;
  s.elide = (flags & 2) != 0;
  s.text = j.at(8).get<std::string>();
  s.points = FloatsOf(j.at(9));
  return s;
}

}  // namespace

// Calls are arrays: ["T", captionFont, dataFont, [[caption, width, align], ...]], ["C", column, text],
// ["R"], ["L"], ["P"], ["F", perRow, [[label, value], ...]], ["H", note].
std::string ReportScript::ToJson() const {
  Json calls = Json::array();
  for (const Call& c : calls_) {
    switch (c.op) {
      case Op::Table: calls.push_back({"T", c.captionFont, c.dataFont, ColumnsJson(tables_[c.columns])}); break;
      case Op::Cell: calls.push_back({"C", c.column, c.text}); break;
      case Op::Row: calls.push_back({"R"}); break;
      case Op::Line: calls.push_back({"L"}); break;
      case Op::Page: calls.push_back({"P"}); break;
      // A drawing is written as ["D", width, height, [shapes]], each shape in the ten-element form
      // that ShapeJson writes.
      case Op::Picture: {
        const Drawing& d = drawings_[c.drawing];
        Json shapes = Json::array();
        for (const DrawShape& shape : d.shapes) shapes.push_back(ShapeJson(shape));
        calls.push_back({"D", d.width, d.height, std::move(shapes)});
        break;
      }
      // The remaining calls are written as ["I", path, width, height], ["S", name], ["B", onePage
      // as 0 or 1, columns, cells, caption] and ["N", id], and FromJson reads each one back by the
      // same positions.
      case Op::Image: calls.push_back({"I", c.text, c.width, c.height}); break;
      case Op::Section: calls.push_back({"S", c.text}); break;
      case Op::Bands:
        calls.push_back({"B", c.onePage ? 1 : 0, ColumnsJson(tables_[c.columns]), bandCells_[c.cells], c.text});
        break;
      case Op::Fields: {
        Json fields = Json::array();
        for (const ReportField& f : fields_[c.cells]) fields.push_back({f.label, f.value});
        calls.push_back({"F", c.perRow, std::move(fields)});
        break;
      }
      case Op::HeaderNote: calls.push_back({"H", c.text}); break;
      case Op::PageFormat: calls.push_back({"N", c.text}); break;
    }
  }
  Json doc{{"title", title}, {"calls", std::move(calls)}};
  // The paper is written only when it is set and read only when it is present, so an empty paper
  // round-trips as an absent key.
  if (!paper.empty()) doc["paper"] = paper;
  // dump(-1) writes one line with no indentation, ensure_ascii false keeps non-ASCII text as it
  // is, and the replace handler stops invalid UTF-8 in any text from making dump throw.
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ReportScript::FromJson(std::string_view text) {
  // Parsing fills a separate script, and every failure returns before the assignment at the end,
  // so this script is left as it was.
  ReportScript parsed;
  try {
    const Json doc = Json::parse(text);
    // A missing title or calls key, or an element of the wrong type, throws a JSON exception that
    // ends in false.
    parsed.title = doc.at("title").get<std::string>();
    if (doc.contains("paper")) parsed.paper = doc.at("paper").get<std::string>();
    for (const Json& call : doc.at("calls")) {
      // The first element of each call names the op; an op not listed below rejects the script.
      const std::string op = call.at(0).get<std::string>();
      if (op == "T") {
        parsed.DefineTable(ColumnsFrom(call.at(3)), IntOf(call.at(1)), IntOf(call.at(2)));
      } else if (op == "C") {
        parsed.WriteCell(IntOf(call.at(1)), call.at(2).get<std::string>());
      } else if (op == "R") {
        parsed.NextRow();
      } else if (op == "L") {
        parsed.HorizontalLine();
      } else if (op == "P") {
        parsed.PageBreak();
      } else if (op == "D") {
        Drawing d;
        d.width = FloatOf(call.at(1));
        d.height = FloatOf(call.at(2));
        // A single invalid shape rejects the whole script.
        for (const Json& shape : call.at(3)) {
          auto parsedShape = ShapeFrom(shape);
          if (!parsedShape) return false;
          d.shapes.push_back(std::move(*parsedShape));
        }
        parsed.Picture(d);
      } else if (op == "I") {
        parsed.ImageFile(call.at(1).get<std::string>(), IntOf(call.at(2)), IntOf(call.at(3)));
      } else if (op == "S") {
        parsed.Section(call.at(1).get<std::string>());
      } else if (op == "B") {
        // The argument positions mirror ToJson's "B" layout: onePage at 1, columns at 2, cells at
        // 3 and caption at 4.
        parsed.BandTable(call.at(4).get<std::string>(), ColumnsFrom(call.at(2)), call.at(3).get<std::vector<std::string>>(), IntOf(call.at(1)) != 0);
      } else if (op == "F") {
        std::vector<ReportField> fields;
        for (const Json& f : call.at(2)) fields.push_back({f.at(0).get<std::string>(), f.at(1).get<std::string>()});
        parsed.Fields(fields, IntOf(call.at(1)));
      } else if (op == "H") {
        parsed.HeaderNote(call.at(1).get<std::string>());
      } else if (op == "N") {
        parsed.PageNumberFormat(call.at(1).get<std::string>());
      } else {
        return false;
      }
    }
  } catch (const Json::exception&) {
    return false;
  } catch (const BadNumber&) {
    return false;
  }
  *this = std::move(parsed);
  return true;
}

}  // namespace zep
