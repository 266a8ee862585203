#include "report/ReportScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zep {

using Json = nlohmann::json;

void ReportScript::DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) {
  tables_.push_back(columns);
  calls_.push_back({Op::Table, captionFont, dataFont, {}, tables_.size() - 1});
}

void ReportScript::WriteCell(int column, std::string_view text) {
  calls_.push_back({Op::Cell, column, 0, std::string(text), 0});
}

void ReportScript::NextRow() { calls_.push_back({Op::Row, 0, 0, {}, 0}); }

void ReportScript::HorizontalLine() { calls_.push_back({Op::Line, 0, 0, {}, 0}); }

void ReportScript::PageBreak() { calls_.push_back({Op::Page, 0, 0, {}, 0}); }

void ReportScript::Picture(const Drawing& drawing) {
  drawings_.push_back(drawing);
  calls_.push_back({Op::Picture, 0, 0, {}, drawings_.size() - 1});
}

void ReportScript::ImageFile(std::string_view path, int width, int height) {
  calls_.push_back({Op::Image, width, height, std::string(path), 0});
}

void ReportScript::Section(std::string_view name) { calls_.push_back({Op::Section, 0, 0, std::string(name), 0}); }

void ReportScript::BandTable(std::string_view caption, const std::vector<ReportColumn>& columns, const std::vector<std::string>& cells,
                             bool onePage) {
  tables_.push_back(columns);
  bandCells_.push_back(cells);
  calls_.push_back(
      {Op::Bands, onePage ? 1 : 0, static_cast<int>(tables_.size() - 1), std::string(caption), bandCells_.size() - 1});
}

void ReportScript::PageNumberFormat(std::string_view id) {
  calls_.push_back({Op::PageFormat, 0, 0, std::string(id), 0});
}

void ReportScript::Replay(ReportWriter& out) const {
  for (const Call& c : calls_) {
    switch (c.op) {
      case Op::Table: out.DefineTable(tables_[c.table], c.a, c.b); break;
      case Op::Cell: out.WriteCell(c.a, c.text); break;
      case Op::Row: out.NextRow(); break;
      case Op::Line: out.HorizontalLine(); break;
      case Op::Page: out.PageBreak(); break;
      case Op::Picture: out.Picture(drawings_[c.table]); break;
      case Op::Image: out.ImageFile(c.text, c.a, c.b); break;
      case Op::Section: out.Section(c.text); break;
      case Op::Bands: out.BandTable(c.text, tables_[static_cast<std::size_t>(c.b)], bandCells_[c.table], c.a != 0); break;
      case Op::PageFormat: out.PageNumberFormat(c.text); break;
    }
  }
}

namespace {

Json ColumnsJson(const std::vector<ReportColumn>& columns) {
  Json out = Json::array();
  for (const ReportColumn& col : columns) out.push_back({col.caption, col.width, col.align});
  return out;
}

std::vector<ReportColumn> ColumnsFrom(const Json& json) {
  std::vector<ReportColumn> columns;
  for (const Json& col : json)
    columns.push_back({col.at(0).get<std::string>(), col.at(1).get<int>(), col.at(2).get<int>()});
  return columns;
}

// A shape: [kind, color, pen, style, font, hAlign, vAlign, flags, text, [points]].
Json ShapeJson(const DrawShape& s) {
  Json points = Json::array();
  for (float p : s.points) points.push_back(std::round(p * 100.0f) / 100.0f);
  const int flags = (s.upwards ? 1 : 0) | (s.elide ? 2 : 0);
  return {static_cast<int>(s.kind), s.color, s.pen, static_cast<int>(s.style), s.font, s.hAlign, s.vAlign, flags,
          s.text, std::move(points)};
}

std::optional<DrawShape> ShapeFrom(const Json& j) {
  DrawShape s;
  const int kind = j.at(0).get<int>();
  if (kind < 0 || kind > static_cast<int>(ShapeKind::Text)) return std::nullopt;
  s.kind = static_cast<ShapeKind>(kind);
  s.color = j.at(1).get<std::uint32_t>();
  s.pen = j.at(2).get<float>();
  s.style = static_cast<LineStyle>(std::clamp(j.at(3).get<int>(), 0, 2));
  s.font = j.at(4).get<int>();
  s.hAlign = static_cast<std::uint8_t>(std::clamp(j.at(5).get<int>(), 0, 2));
  s.vAlign = static_cast<std::uint8_t>(std::clamp(j.at(6).get<int>(), 0, 2));
  const int flags = j.at(7).get<int>();
  s.upwards = (flags & 1) != 0;
  s.elide = (flags & 2) != 0;
  s.text = j.at(8).get<std::string>();
  s.points = j.at(9).get<std::vector<float>>();
  return s;
}

}  // namespace

// Calls are arrays: ["T", captionFont, dataFont, [[caption, width, align], ...]], ["C", column, text],
// ["R"], ["L"], ["P"].
std::string ReportScript::ToJson() const {
  Json calls = Json::array();
  for (const Call& c : calls_) {
    switch (c.op) {
      case Op::Table: {
        Json columns = Json::array();
        for (const ReportColumn& col : tables_[c.table]) columns.push_back({col.caption, col.width, col.align});
        calls.push_back({"T", c.a, c.b, std::move(columns)});
        break;
      }
      case Op::Cell: calls.push_back({"C", c.a, c.text}); break;
      case Op::Row: calls.push_back({"R"}); break;
      case Op::Line: calls.push_back({"L"}); break;
      case Op::Page: calls.push_back({"P"}); break;
      case Op::Picture: {
        const Drawing& d = drawings_[c.table];
        Json shapes = Json::array();
        for (const DrawShape& shape : d.shapes) shapes.push_back(ShapeJson(shape));
        calls.push_back({"D", d.width, d.height, std::move(shapes)});
        break;
      }
      case Op::Image: calls.push_back({"I", c.text, c.a, c.b}); break;
      case Op::Section: calls.push_back({"S", c.text}); break;
      case Op::Bands:
        calls.push_back({"B", c.a, ColumnsJson(tables_[static_cast<std::size_t>(c.b)]), bandCells_[c.table], c.text});
        break;
      case Op::PageFormat: calls.push_back({"N", c.text}); break;
    }
  }
  Json doc{{"title", title}, {"calls", std::move(calls)}};
  if (!paper.empty()) doc["paper"] = paper;
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ReportScript::FromJson(std::string_view text) {
  ReportScript parsed;
  try {
    const Json doc = Json::parse(text);
    parsed.title = doc.at("title").get<std::string>();
    if (doc.contains("paper")) parsed.paper = doc.at("paper").get<std::string>();
    for (const Json& call : doc.at("calls")) {
      const std::string op = call.at(0).get<std::string>();
      if (op == "T") {
        std::vector<ReportColumn> columns;
        for (const Json& col : call.at(3))
          columns.push_back({col.at(0).get<std::string>(), col.at(1).get<int>(), col.at(2).get<int>()});
        parsed.DefineTable(columns, call.at(1).get<int>(), call.at(2).get<int>());
      } else if (op == "C") {
        parsed.WriteCell(call.at(1).get<int>(), call.at(2).get<std::string>());
      } else if (op == "R") {
        parsed.NextRow();
      } else if (op == "L") {
        parsed.HorizontalLine();
      } else if (op == "P") {
        parsed.PageBreak();
      } else if (op == "D") {
        Drawing d;
        d.width = call.at(1).get<float>();
        d.height = call.at(2).get<float>();
        for (const Json& shape : call.at(3)) {
          auto parsedShape = ShapeFrom(shape);
          if (!parsedShape) return false;
          d.shapes.push_back(std::move(*parsedShape));
        }
        parsed.Picture(d);
      } else if (op == "I") {
        parsed.ImageFile(call.at(1).get<std::string>(), call.at(2).get<int>(), call.at(3).get<int>());
      } else if (op == "S") {
        parsed.Section(call.at(1).get<std::string>());
      } else if (op == "B") {
        parsed.BandTable(call.at(4).get<std::string>(), ColumnsFrom(call.at(2)), call.at(3).get<std::vector<std::string>>(), call.at(1).get<int>() != 0);
      } else if (op == "N") {
        parsed.PageNumberFormat(call.at(1).get<std::string>());
      } else {
        return false;
      }
    }
  } catch (const Json::exception&) {
    return false;
  }
  *this = std::move(parsed);
  return true;
}

}  // namespace zep
