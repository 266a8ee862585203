#include "report/ReportScript.h"

#include <nlohmann/json.hpp>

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

void ReportScript::Replay(ReportWriter& out) const {
  for (const Call& c : calls_) {
    switch (c.op) {
      case Op::Table: out.DefineTable(tables_[c.table], c.a, c.b); break;
      case Op::Cell: out.WriteCell(c.a, c.text); break;
      case Op::Row: out.NextRow(); break;
      case Op::Line: out.HorizontalLine(); break;
      case Op::Page: out.PageBreak(); break;
    }
  }
}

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
    }
  }
  Json doc{{"title", title}, {"calls", std::move(calls)}};
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ReportScript::FromJson(std::string_view text) {
  ReportScript parsed;
  try {
    const Json doc = Json::parse(text);
    parsed.title = doc.at("title").get<std::string>();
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
