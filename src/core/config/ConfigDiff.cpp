/*
 * Compares two configuration documents one table kind at a time and collects the changes plus
 * per-table counts into one ConfigComparison, with JSON and text renderings of the result. In each
 * table, items are first paired by unique name, and the items still unpaired are then paired by
 * content with names ignored; a content pair is a rename. A longest increasing subsequence over
 * the paired positions decides which pairs are reported as moved. Every pair is then compared
 * property by property and row by row, yielding readable detail lines.
 */
#include "config/ConfigDiff.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "config/ConfigStrings.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

using Json = nlohmann::ordered_json;

// Both this array and kTableKeys are indexed by ToInt(kind), so their entry order has to follow
// the numbering of TableKind.
constexpr const char* kItemNouns[kTableKindCount] = {str::kDiffItemAntenna,      str::kDiffItemCable,
                                                     str::kDiffItemStandard,     str::kDiffItemServiceTable,
                                                     str::kDiffItemCellNameTable, str::kDiffItemSetup};

std::string Num(int n) { return std::to_string(n); }

// A value as a person reads it; the unit only where asked, so "20.00 -> 21.00 dB(1/m)" names it once.
std::string ValueText(const CProperty& p, bool withUnit) {
  // Text is put in single quotes. A frequency falls back to generic Hz formatting when the compact
  // form is empty. A real value uses the info's decimals; for example, decimals 2 and value 20
  // give "20.00", with " dB(1/m)" appended only when withUnit is set and a unit exists.
  const CPropertyInfo& info = p.Info();
  switch (p.Kind()) {
    case PropertyKind::Text:
    {
      std::string quoted(1, '\'');
      quoted += p.ToText();
      quoted += '\'';
      return quoted;
    }
    case PropertyKind::Choice:
      return static_cast<const CChoiceProperty&>(p).DisplayText();
    case PropertyKind::Frequency: {
      double hz = static_cast<const CFrequencyProperty&>(p).Value();
      std::string text = FormatFrequencyCompact(hz, true);
      return text.empty() ? FormatMeasuredValue(hz, "Hz", true) : text;
    }
    case PropertyKind::Real: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.*f", info.decimals, static_cast<double>(static_cast<const CRealProperty&>(p).Value()));
      std::string text = buf;
      if (withUnit && !info.unit.empty()) text += " " + std::string(info.unit);
      return text;
    }
    case PropertyKind::Date:
    case PropertyKind::Time:
      return p.ToFormattedText(PropertyTextFormat{}, {}, true);
    default:
      return p.ToText();
  }
}

// Field 0 is the row's key, which callers print separately, so only the later fields are joined,
// with single spaces.
std::string FieldsText(const std::vector<const CProperty*>& fields, bool withUnit) {
  std::string text;
  for (size_t i = 1; i < fields.size(); ++i) {
    if (i > 1) text += " ";
    text += ValueText(*fields[i], withUnit);
  }
  return text;
}

// from 0 compares whole rows, and from 1 compares only the non-key fields. Lists of different
// sizes never count as equal.
bool FieldsEqual(const std::vector<const CProperty*>& a, const std::vector<const CProperty*>& b, size_t from) {
  if (a.size() != b.size()) return false;
  for (size_t i = from; i < a.size(); ++i)
    if (!a[i]->Equals(*b[i])) return false;
  return true;
}

// The singular noun of a row ("calibration point", "H-field point").
std::string RowNoun(const CConfigItem& item, int table) {
  // Cables and antennas share one noun. In standards, table 0 gives the E-field noun and any other
  // table the H-field noun.
  switch (item.GetTableKind()) {
    case TableKind::Antennas:
    case TableKind::Cables: return LoadString(str::kDiffRowCalibrationPoint);
    case TableKind::Standards: return LoadString(table == 0 ? str::kDiffRowEField : str::kDiffRowHField);
    case TableKind::ServiceTables: return LoadString(str::kDiffRowService);
    case TableKind::CellNameTables: return LoadString(str::kDiffRowCell);
    default: return {};
  }
}

// Rows are matched by their first field (the frequency, the code), in order among equal keys.
void CompareRows(const CConfigItem& a, const CConfigItem& b, int table, std::vector<std::string>& out) {
  // Fast path: equal counts with all rows equal report nothing.
  int na = a.RowCount(table), nb = b.RowCount(table);
  if (na == nb) {
    bool same = true;
    for (int r = 0; r < na && same; ++r) same = FieldsEqual(a.RowFields(table, r), b.RowFields(table, r), 0);
    if (same) return;
  }
  // If one side has no rows, the whole table is reported in a single added or removed line, using
  // the other side's count and a's caption.
  if (na == 0 || nb == 0) {
    out.push_back(Substitute(LoadString(na == 0 ? str::kDiffRowTableAdded : str::kDiffRowTableRemoved),
                             {a.RowTableCaption(table), Num(na == 0 ? nb : na)}));
    return;
  }
  std::string noun = RowNoun(a, table);
  // Greedy pairing: each row of a takes the first unused row of b with an equal key, so duplicate
  // keys pair in order. Example: keys 1,1 against 1,1,1 pair 0-0 and 1-1, and b's row 2 is
  // reported as added.
  std::vector<bool> usedB(static_cast<size_t>(nb), false);
  std::vector<int> partner(static_cast<size_t>(na), -1);
  for (int r = 0; r < na; ++r) {
    auto x = a.RowFields(table, r);
    for (int s = 0; s < nb; ++s) {
      if (usedB[static_cast<size_t>(s)]) continue;
      auto y = b.RowFields(table, s);
      if (!x.empty() && !y.empty() && x[0]->Equals(*y[0])) {
        usedB[static_cast<size_t>(s)] = true;
        partner[static_cast<size_t>(r)] = s;
        break;
      }
    }
  }
  // Lines in the order of the first document's rows, added rows where they fall in the second.
  int nextB = 0;
  // Emits the unpaired rows of b below upTo. nextB is a cursor shared with the final loop, so each
  // added row is printed only once.
  auto flushAdded = [&](int upTo) {
    for (; nextB < upTo; ++nextB) {
      if (usedB[static_cast<size_t>(nextB)]) continue;
      auto y = b.RowFields(table, nextB);
      out.push_back(Substitute(LoadString(str::kDiffRowAdded), {noun, ValueText(*y[0], true), FieldsText(y, true)}));
    }
  };
  for (int r = 0; r < na; ++r) {
    auto x = a.RowFields(table, r);
    int s = partner[static_cast<size_t>(r)];
    if (s < 0) {
      out.push_back(Substitute(LoadString(str::kDiffRowRemoved), {noun, ValueText(*x[0], true), FieldsText(x, true)}));
      continue;
    }
    // Added rows that lie before this row's partner are printed first; the cursor then moves past
    // the partner. If partners go backwards, meaning s is below nextB, nothing is flushed.
    flushAdded(s);
    nextB = std::max(nextB, s + 1);
    auto y = b.RowFields(table, s);
    // The old values are printed without a unit and the new ones with it, giving the "20.00 ->
    // 21.00 dB(1/m)" form.
    if (!FieldsEqual(x, y, 1))
      out.push_back(Substitute(LoadString(str::kDiffRowChanged),
                               {noun, ValueText(*x[0], true), FieldsText(x, false), FieldsText(y, true)}));
  }
  // Only unpaired rows at or after the cursor are still pending; earlier ones were flushed above.
  for (int s = 0; s < nb; ++s)
    if (!usedB[static_cast<size_t>(s)]) {
      auto y = b.RowFields(table, s);
      if (s >= nextB)
        out.push_back(Substitute(LoadString(str::kDiffRowAdded), {noun, ValueText(*y[0], true), FieldsText(y, true)}));
    }
}

// The changed properties and rows of two matched items, except the unique name (a rename says that).
std::vector<std::string> CompareItems(const CConfigItem& a, const CConfigItem& b) {
  std::vector<std::string> out;
  // Properties are compared by position, up to the shorter list. The unique name is skipped by
  // pointer identity.
  auto pa = a.Properties();
  auto pb = b.Properties();
  const CProperty* uniqueA = &a.UniqueName();
  for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    if (pa[i] == uniqueA || pa[i]->Equals(*pb[i])) continue;
    out.push_back(Substitute(LoadString(str::kDiffProperty),
                             {pa[i]->GetCaption(), ValueText(*pa[i], true), ValueText(*pb[i], true)}));
  }
  // Setup text is compared only when both items are setups, and any difference yields one generic
  // line without the texts.
  auto* sa = dynamic_cast<const CSetupItem*>(&a);
  auto* sb = dynamic_cast<const CSetupItem*>(&b);
  if (sa && sb && sa->SetupText() != sb->SetupText()) out.push_back(LoadString(str::kDiffSetupText));
  for (int t = 0; t < a.RowTableCount() && t < b.RowTableCount(); ++t) CompareRows(a, b, t, out);
  return out;
}

// b's clone takes a's display name and unique name, so Equals compares everything except the
// names, and b itself is left untouched.
bool SameContent(const CConfigItem& a, const CConfigItem& b) {
  auto copy = b.Clone();
  copy->Name().SetValue(a.Name().Value());
  copy->UniqueName().SetValue(a.UniqueName().Value());
  return a.Equals(*copy);
}

// Indices (into `seq`) of a longest increasing subsequence: the matched items that kept their order.
std::vector<bool> KeptOrder(const std::vector<int>& seq) {
  // Patience method: tails[k] is the smallest last value of an increasing run of length k+1,
  // tailIdx[k] is its index, and prev links each index back to its predecessor. lower_bound makes
  // the runs strictly increasing. Example: seq 2,0,1 ends with tailIdx [1,2]; backtracking 2 then
  // 1 keeps those two, so the first entry is moved.
  size_t n = seq.size();
  std::vector<int> tails, tailIdx, prev(n, -1);
  for (size_t i = 0; i < n; ++i) {
    auto it = std::lower_bound(tails.begin(), tails.end(), seq[i]);
    size_t pos = static_cast<size_t>(it - tails.begin());
    if (it == tails.end()) {
      tails.push_back(seq[i]);
      tailIdx.push_back(static_cast<int>(i));
    } else {
      *it = seq[i];
      tailIdx[pos] = static_cast<int>(i);
    }
    prev[i] = pos > 0 ? tailIdx[pos - 1] : -1;
  }
  std::vector<bool> kept(n, false);
  for (int i = tailIdx.empty() ? -1 : tailIdx.back(); i >= 0; i = prev[static_cast<size_t>(i)]) kept[static_cast<size_t>(i)] = true;
  return kept;
}

void CompareTable(const CAbstractConfigDoc& from, const CAbstractConfigDoc& to, TableKind kind, ConfigComparison& result) {
  const auto& ta = from.GetTable(kind);
  const auto& tb = to.GetTable(kind);
  // matchA[i] is the b index paired with a's item i, matchB[j] is the reverse, and -1 means
  // unpaired. Name pairing runs first, so a content pair is used only for items that have no name
  // partner.
  std::vector<int> matchA(ta.size(), -1), matchB(tb.size(), -1);
  std::vector<bool> byContent(ta.size(), false);
  for (size_t i = 0; i < ta.size(); ++i)
    for (size_t j = 0; j < tb.size(); ++j)
      if (matchB[j] < 0 && ta[i]->UniqueName().Value() == tb[j]->UniqueName().Value()) {
        matchA[i] = static_cast<int>(j);
        matchB[j] = static_cast<int>(i);
        break;
      }
  for (size_t i = 0; i < ta.size(); ++i) {
    if (matchA[i] >= 0) continue;
    for (size_t j = 0; j < tb.size(); ++j)
      if (matchB[j] < 0 && SameContent(*ta[i], *tb[j])) {
        matchA[i] = static_cast<int>(j);
        matchB[j] = static_cast<int>(i);
        byContent[i] = true;
        break;
      }
  }
  // seq lists the b index of each paired a item in a's order. Pairs that fall outside the kept
  // subsequence are flagged as moved.
  std::vector<int> seq;
  std::vector<size_t> seqA;
  for (size_t i = 0; i < ta.size(); ++i)
    if (matchA[i] >= 0) {
      seq.push_back(matchA[i]);
      seqA.push_back(i);
    }
  std::vector<bool> kept = KeptOrder(seq);
  std::vector<bool> moved(ta.size(), false);
  for (size_t k = 0; k < seqA.size(); ++k) moved[seqA[k]] = !kept[k];

  const std::string noun = LoadString(kItemNouns[ToInt(kind)]);
  ConfigChangeCounts& counts = result.counts[static_cast<size_t>(ToInt(kind))];
  // Appends a change and returns a reference to it. Each reference is used before the next
  // push_back, which may reallocate result.changes.
  auto add = [&](ConfigChangeKind k, std::string name, int oldPos, int newPos) -> ConfigChange& {
    ConfigChange c;
    c.table = kind;
    c.kind = k;
    c.name = std::move(name);
    c.oldPosition = oldPos;
    c.newPosition = newPos;
    result.changes.push_back(std::move(c));
    return result.changes.back();
  };
  // Removals come first, in a's order; position 0 means the item has no place in that document,
  // and positions otherwise start at 1.
  for (size_t i = 0; i < ta.size(); ++i)
    if (matchA[i] < 0) {
      auto& c = add(ConfigChangeKind::Removed, ta[i]->UniqueName().Value(), static_cast<int>(i) + 1, 0);
      c.text = Substitute(LoadString(str::kDiffRemoved), {noun, c.name});
      ++counts.removed;
    }
  // Then b is walked in order: an unpaired item is added, while a pair may produce rename, move
  // and several change entries. counts.changed counts items, not detail lines.
  for (size_t j = 0; j < tb.size(); ++j) {
    int newPos = static_cast<int>(j) + 1;
    if (matchB[j] < 0) {
      auto& c = add(ConfigChangeKind::Added, tb[j]->UniqueName().Value(), 0, newPos);
      c.text = Substitute(LoadString(str::kDiffAdded), {noun, c.name});
      ++counts.added;
      continue;
    }
    size_t i = static_cast<size_t>(matchB[j]);
    const std::string name = ta[i]->UniqueName().Value();
    int oldPos = static_cast<int>(i) + 1;
    if (byContent[i]) {
      auto& c = add(ConfigChangeKind::Renamed, name, oldPos, newPos);
      c.newName = tb[j]->UniqueName().Value();
      c.text = Substitute(LoadString(str::kDiffRenamed), {noun, c.name, c.newName});
      ++counts.renamed;
    }
    if (moved[i]) {
      auto& c = add(ConfigChangeKind::Moved, name, oldPos, newPos);
      c.text = Substitute(LoadString(str::kDiffMoved), {noun, c.name, Num(oldPos), Num(newPos)});
      ++counts.moved;
    }
    auto details = CompareItems(*ta[i], *tb[j]);
    if (!details.empty()) ++counts.changed;
    for (auto& d : details) {
      auto& c = add(ConfigChangeKind::Changed, name, oldPos, newPos);
      c.detail = std::move(d);
      c.text = Substitute(LoadString(str::kDiffChanged), {noun, c.name, c.detail});
    }
  }
}

const char* KindKey(ConfigChangeKind kind) {
  switch (kind) {
    case ConfigChangeKind::Added: return "added";
    case ConfigChangeKind::Removed: return "removed";
    case ConfigChangeKind::Renamed: return "renamed";
    case ConfigChangeKind::Moved: return "moved";
    default: return "changed";
  }
}

constexpr const char* kTableKeys[kTableKindCount] = {"antennas", "cables", "standards", "serviceTables", "cellNameTables", "setups"};

}  // namespace

// Changes are collected one table kind at a time, in the order of kAllTableKinds.
ConfigComparison CompareConfigurations(const CAbstractConfigDoc& from, const CAbstractConfigDoc& to) {
  ConfigComparison result;
  for (TableKind kind : kAllTableKinds) CompareTable(from, to, kind, result);
  return result;
}

// Positions are written only when above 0, and detail only when it is non-empty. The dump indents
// by 2, keeps non-ASCII unescaped and replaces invalid UTF-8 instead of throwing.
std::string ComparisonToJson(const ConfigComparison& comparison) {
  Json root;
  root["format"] = "zep-tools-configuration-diff";
  root["version"] = 1;
  root["equal"] = comparison.Equal();
  Json tables = Json::object();
  for (TableKind kind : kAllTableKinds) {
    const auto& c = comparison.counts[static_cast<size_t>(ToInt(kind))];
    tables[kTableKeys[ToInt(kind)]] = {{"added", c.added}, {"removed", c.removed}, {"renamed", c.renamed},
                                       {"moved", c.moved},  {"changed", c.changed}};
  }
  root["counts"] = tables;
  Json changes = Json::array();
  for (const auto& c : comparison.changes) {
    Json e;
    e["table"] = kTableKeys[ToInt(c.table)];
    e["kind"] = KindKey(c.kind);
    e["name"] = c.name;
    if (c.kind == ConfigChangeKind::Renamed) e["newName"] = c.newName;
    if (c.oldPosition > 0) e["oldPosition"] = c.oldPosition;
    if (c.newPosition > 0) e["newPosition"] = c.newPosition;
    if (!c.detail.empty()) e["detail"] = c.detail;
    e["text"] = c.text;
    changes.push_back(std::move(e));
  }
  root["changes"] = changes;
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Only non-zero counts appear, in the order changed, added, removed, renamed, moved. When all
// counts are zero the text is empty.
std::string ComparisonCountsText(const ConfigChangeCounts& counts) {
  std::string text;
  auto part = [&](int n, const char* name) {
    if (n == 0) return;
    if (!text.empty()) text += ", ";
    text += Substitute(LoadString(name), {Num(n)});
  };
  part(counts.changed, str::kDiffCountChanged);
  part(counts.added, str::kDiffCountAdded);
  part(counts.removed, str::kDiffCountRemoved);
  part(counts.renamed, str::kDiffCountRenamed);
  part(counts.moved, str::kDiffCountMoved);
  return text;
}

// Every table kind is listed, including kinds with a count of zero.
std::string TableCountsText(const CAbstractConfigDoc& doc) {
  std::string text;
  for (TableKind kind : kAllTableKinds) {
    if (!text.empty()) text += ", ";
    text += TableCaption(kind) + " " + Num(doc.ItemCount(kind));
  }
  return text;
}

}  // namespace zep
