/*
 * Converts a configuration document to and from JSON text. Writing walks the six tables in
 * TableKind order and emits one object per item through ItemJson, under the keys of kTableKeys.
 * Reading bounds the text's size first, then parses it through LimitedJsonBuilder, which stops at
 * depth, list and field limits while the tree is being built. The tree is then read with Fields,
 * which records every key it looks up so that CheckUnknown can refuse any field that nothing read.
 * ReadItem applies the item classes' own row checks before each row is added, and any failure
 * empties the document and throws ConfigJsonError with a path such as cables[2]
 * "Name".points[4].factor.
 */
#include "config/ConfigJson.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Strings.h"
#include "base/TextHelpers.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

using Json = nlohmann::ordered_json;

// Indexed by ToInt(kind), so the order must follow the TableKind values.
constexpr const char* kTableKeys[kTableKindCount] = {"antennas", "cables", "standards",
                                                     "serviceTables", "cellNameTables", "setups"};

// The shortest decimal text of a float, read back as a double, so JSON shows 20.21 and not
// 20.209999084472656.
double FloatForJson(float f) {
  // Non-finite floats are written as 0, because Fields::Number refuses anything that is not a
  // finite number when the text is read back.
  if (!std::isfinite(f)) return 0;
  char buf[32];
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // float; parsing that text as a double gives the double nearest to it, so 20.21f becomes 20.21.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

// ---- writing

Json ReceiverJson(CCableItem& item) {
  // Fields shared by antennas and cables; the antenna case passes its item here through the
  // CCableItem base.
  Json j;
  j["shortName"] = item.Name().Value();
  j["longName"] = item.LongName().Value();
  j["manufacturer"] = item.Manufacturer().Value();
  j["deviceName"] = item.DeviceName().Value();
  j["typeNo"] = item.TypeNo().Value();
  j["serialNo"] = item.SerialNo().Value();
  j["calibrationDate"] = item.CalibrationDate().ToText();
  j["fmin"] = item.Fmin().Value();
  j["fmax"] = item.Fmax().Value();
  return j;
}

Json PointsJson(const CCableItem& item) {
  Json points = Json::array();
  for (const auto& p : item.Points())
    points.push_back(Json{{"frequency", p.frequency.Value()}, {"factor", FloatForJson(p.factor.Value())}});
  return points;
}

Json ItemJson(CConfigItem& item) {
  switch (item.GetTableKind()) {
    case TableKind::Antennas: {
      auto& a = static_cast<CAntennaItem&>(item);
      Json j = ReceiverJson(a);
      j["property"] = a.AntennaProperty().ToText();
      j["mnol"] = FloatForJson(a.Mnol().Value());
      j["channels"] = a.Channels().ToText();
      j["points"] = PointsJson(a);
      return j;
    }
    case TableKind::Cables: {
      auto& c = static_cast<CCableItem&>(item);
      Json j = ReceiverJson(c);
      j["points"] = PointsJson(c);
      return j;
    }
    case TableKind::Standards: {
      auto& s = static_cast<CStandardItem&>(item);
      Json j{{"shortName", s.Name().Value()}, {"longName", s.LongName().Value()}};
      // Standards have two row tables: table 0 is written as "eField" and table 1 as "hField".
      for (int t = 0; t < 2; ++t) {
        Json rows = Json::array();
        for (const auto& r : s.Rows(t))
          rows.push_back(Json{{"frequency", r.frequency.Value()},
                              {"value", FloatForJson(r.value.Value())},
                              {"steepness", FloatForJson(r.steepness.Value())}});
        j[t == 0 ? "eField" : "hField"] = rows;
      }
      return j;
    }
    case TableKind::ServiceTables: {
      auto& s = static_cast<CServiceTableItem&>(item);
      Json j{{"shortName", s.Name().Value()}, {"longName", s.LongName().Value()}};
      Json rows = Json::array();
      for (const auto& r : s.Rows())
        rows.push_back(Json{{"lower", r.lower.Value()}, {"upper", r.upper.Value()}, {"name", r.name.Value()}});
      j["services"] = rows;
      return j;
    }
    case TableKind::CellNameTables: {
      auto& c = static_cast<CCellNameTableItem&>(item);
      Json j{{"shortName", c.Name().Value()}, {"longName", c.LongName().Value()}};
      Json rows = Json::array();
      for (const auto& r : c.Rows()) rows.push_back(Json{{"code", r.code.Value()}, {"name", r.name.Value()}});
      j["cells"] = rows;
      return j;
    }
    case TableKind::Setups: {
      auto& s = static_cast<CSetupItem&>(item);
      // Setups have no row tables; the setup text is written whole as one string.
      return Json{{"name", s.Name().Value()},
                  {"index", s.Index().Value()},
                  {"date", s.Date().ToText()},
                  {"time", s.Time().ToText()},
                  {"text", s.SetupText()}};
    }
  }
  // Reached only for a kind value outside the enumerators handled above.
  return Json::object();
}

// ---- reading

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ConfigJsonError(where + ": " + what); }

// Reads the fields of one JSON object, remembering which were used so unknown ones are reported.
class Fields {
 public:
  // The object check at construction lets every later lookup call find() on it without checking
  // its type again.
  Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) Fail(where_, "an object is expected");
  }
  const std::string& Where() const { return where_; }
  // Once the item's name is known, messages name it too.
  // File texts quoted in messages are shown escaped: they cannot drive a terminal.
  void AddName(const std::string& name) { where_ += " \"" + EscapeControlChars(name) + "\""; }

  // Every key asked for is recorded as used, even when it is absent, so looking up an optional
  // field never makes CheckUnknown flag it.
  const Json* Find(const char* key) {
    used_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  const Json& Need(const char* key) {
    const Json* v = Find(key);
    if (!v) Fail(where_, std::string("\"") + key + "\" is missing");
    return *v;
  }
  // A required key fails when it is absent; an optional one returns empty text. In both cases a
  // value that is present must be a JSON string.
  std::string Text(const char* key, bool required) {
    const Json* v = required ? &Need(key) : Find(key);
    if (!v) return {};
    if (!v->is_string()) Fail(where_ + "." + key, "a text is expected");
    return v->get<std::string>();
  }
  // An absent optional number gives the fallback. A present one must be a JSON number and finite;
  // a string such as "5" is refused.
  double Number(const char* key, bool required, double fallback = 0) {
    const Json* v = required ? &Need(key) : Find(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(where_ + "." + key, "a number is expected");
    double d = v->get<double>();
    if (!std::isfinite(d)) Fail(where_ + "." + key, "a finite number is expected");
    return d;
  }
  // Null means the list is absent, and callers read that as no rows.
  const Json* Array(const char* key) {
    const Json* v = Find(key);
    if (v && !v->is_array()) Fail(where_ + "." + key, "a list is expected");
    return v;
  }
  // Call this after all reads of the object; a key never passed to Find, such as a misspelled
  // "longname", is reported.
  void CheckUnknown() const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!used_.count(it.key())) Fail(where_, "unknown field \"" + EscapeControlChars(it.key()) + "\"");
  }

 private:
  // A reference into the parsed tree, so a Fields must not outlive the root it was built from.
  const Json& object_;
  std::string where_;
  std::set<std::string> used_;
};

// The rules of the editor's text cells: no "," or line breaks (they would break device records),
// within the maximum length; names are trimmed and must not be empty.
void StoreText(CTextProperty& p, std::string text, const std::string& where, bool isName) {
  // The checks run in order: separators, control characters, trimming and emptiness for names, and
  // finally length. Because of this, a name of spaces only fails as empty and not by its length.
  if (text.find_first_of(",\r\n") != std::string::npos)
    Fail(where, "\"" + p.GetCaption() + "\" must not contain \",\" or line breaks");
  if (HasControlChars(text)) Fail(where, "\"" + p.GetCaption() + "\" must not contain control characters");
  if (isName) {
    text = Trim(text);
    if (text.empty()) Fail(where, "\"" + p.GetCaption() + "\" must not be empty");
  }
  // A failure of SetFromText here is reported as a length overrun, using the property's maxLength.
  if (!p.SetFromText(text))
    Fail(where, "\"" + p.GetCaption() + "\" is longer than " + std::to_string(p.Info().maxLength) + " characters");
}

void StoreFromText(CProperty& p, const std::string& text, const std::string& where) {
  // A message is built only when the conversion fails; the refused text is escaped before it is
  // quoted.
  if (p.SetFromText(text)) return;
  // Appended piece by piece: GCC 12 takes "literal" + temporary for an overlapping copy (-Wrestrict).
  std::string message(1, '"');
  message += EscapeControlChars(text);
  message += "\" is not a valid ";
  message += p.GetCaption();
  Fail(where, message);
}

void Check(const RowCheck& message, const std::string& where) {
  if (!message.empty()) Fail(where, message);
}

void CheckRowCount(size_t count, int maxRows, const std::string& where) {
  // The size is checked before any row is read, so an oversized list fails without building rows;
  // the text comes from config.TooManyRows with maxRows substituted.
  if (count > static_cast<size_t>(maxRows))
    Fail(where, Substitute(LoadString("config.TooManyRows"), {std::to_string(maxRows)}));
}

std::string Indexed(const std::string& where, const char* key, size_t i) {
  // For example, a where of cables[0] "X" with key "points" and index 3 gives cables[0]
  // "X".points[3].
  return where + "." + key + "[" + std::to_string(i) + "]";
}

void ReadNames(Fields& f, CTableItem& item) {
  // Both names are required, trimmed and non-empty. The long name is added to the location only
  // after it is stored, so later messages name the item.
  StoreText(item.Name(), f.Text("shortName", true), f.Where(), true);
  StoreText(item.LongName(), f.Text("longName", true), f.Where(), true);
  f.AddName(item.LongName().Value());
}

void ReadReceiver(Fields& f, CCableItem& item, bool antenna) {
  ReadNames(f, item);
  StoreText(item.Manufacturer(), f.Text("manufacturer", false), f.Where(), false);
  StoreText(item.DeviceName(), f.Text("deviceName", false), f.Where(), false);
  StoreText(item.TypeNo(), f.Text("typeNo", false), f.Where(), false);
  StoreText(item.SerialNo(), f.Text("serialNo", false), f.Where(), false);
  // Find runs first because the field is optional, and an absent date keeps the item's default.
  // Text with required set then refuses a value that is not a string.
  if (f.Find("calibrationDate")) StoreFromText(item.CalibrationDate(), f.Text("calibrationDate", true), f.Where());
  if (antenna) {
    auto& a = static_cast<CAntennaItem&>(item);
    if (f.Find("property")) StoreFromText(a.AntennaProperty(), f.Text("property", true), f.Where());
    // An absent mnol gives 0. Mnol holds a float, so a value beyond float range, such as 1e39, is
    // refused before SetValue.
    const double mnol = f.Number("mnol", false, 0);
    if (std::fabs(mnol) > std::numeric_limits<float>::max()) Fail(f.Where() + ".mnol", "the value is out of range");
    a.Mnol().SetValue(mnol);
    if (f.Find("channels")) StoreFromText(a.Channels(), f.Text("channels", true), f.Where());
  }
  if (const Json* points = f.Array("points")) {
    CheckRowCount(points->size(), item.GetMaxRows(), f.Where() + ".points");
    // Each point is checked before it is added, so every earlier point of the list is already in
    // the item when a later one is checked.
    for (size_t i = 0; i < points->size(); ++i) {
      Fields p((*points)[i], Indexed(f.Where(), "points", i));
      double hz = p.Number("frequency", true);
      double factor = p.Number("factor", true);
      // Unknown fields of a point are reported before its values are checked.
      p.CheckUnknown();
      Check(item.CheckFrequency(hz, -1), p.Where() + ".frequency");
      Check(item.CheckFactor(factor), p.Where() + ".factor");
      item.AddPoint(hz, factor);
    }
  }
  // Fmin/Fmax as given (as the file keeps them); derived from the points when left out.
  const Json* fmin = f.Find("fmin");
  const Json* fmax = f.Find("fmax");
  // Giving either field clears both, then stores each from its text; an omitted one stays empty
  // and is not derived.
  if (!fmin && !fmax) {
    item.DeriveFrequencyRange();
  } else {
    item.Fmin().SetValue({});
    item.Fmax().SetValue({});
    StoreText(item.Fmin(), f.Text("fmin", false), f.Where(), false);
    StoreText(item.Fmax(), f.Text("fmax", false), f.Where(), false);
  }
}

// The item-level CheckUnknown at the end runs only after every kind-specific read has marked its
// keys.
std::unique_ptr<CConfigItem> ReadItem(TableKind kind, const Json& j, const std::string& where) {
  Fields f(j, where);
  auto item = CreateConfigItem(kind);
  switch (kind) {
    case TableKind::Antennas:
    case TableKind::Cables:
      ReadReceiver(f, static_cast<CCableItem&>(*item), kind == TableKind::Antennas);
      break;
    case TableKind::Standards: {
      auto& s = static_cast<CStandardItem&>(*item);
      ReadNames(f, s);
      const char* keys[2] = {"eField", "hField"};
      for (int t = 0; t < 2; ++t) {
        const Json* rows = f.Array(keys[t]);
        if (!rows) continue;
        CheckRowCount(rows->size(), s.GetMaxRows(), f.Where() + "." + keys[t]);
        for (size_t i = 0; i < rows->size(); ++i) {
          Fields r((*rows)[i], Indexed(f.Where(), keys[t], i));
          // All three fields are required; the frequency is checked against table t of the
          // standard.
          double hz = r.Number("frequency", true), value = r.Number("value", true), steep = r.Number("steepness", true);
          r.CheckUnknown();
          Check(s.CheckFrequency(t, hz, -1), r.Where() + ".frequency");
          Check(CStandardItem::CheckValue(value), r.Where() + ".value");
          Check(CStandardItem::CheckSteepness(steep), r.Where() + ".steepness");
          s.AddRow(t, hz, value, steep);
        }
      }
      break;
    }
    case TableKind::ServiceTables: {
      auto& s = static_cast<CServiceTableItem&>(*item);
      ReadNames(f, s);
      if (const Json* rows = f.Array("services")) {
        CheckRowCount(rows->size(), s.GetMaxRows(), f.Where() + ".services");
        for (size_t i = 0; i < rows->size(); ++i) {
          Fields r((*rows)[i], Indexed(f.Where(), "services", i));
          double lower = r.Number("lower", true), upper = r.Number("upper", true);
          // A scratch row, used only so that the name column's text rules (its maxLength included)
          // apply before AddRow receives the plain value.
          CServiceRow probe;
          StoreText(probe.name, r.Text("name", false), r.Where(), false);
          r.CheckUnknown();
          // The band is checked as a pair, so the message points at the row and not at either
          // field.
          Check(s.CheckBand(lower, upper, -1), r.Where());
          s.AddRow(lower, upper, probe.name.Value());
        }
      }
      break;
    }
    case TableKind::CellNameTables: {
      auto& c = static_cast<CCellNameTableItem&>(*item);
      ReadNames(f, c);
      if (const Json* rows = f.Array("cells")) {
        CheckRowCount(rows->size(), c.GetMaxRows(), f.Where() + ".cells");
        for (size_t i = 0; i < rows->size(); ++i) {
          Fields r((*rows)[i], Indexed(f.Where(), "cells", i));
          const Json& code = r.Need("code");
          // Only JSON integers pass; 3.0 is parsed as a float and refused.
          if (!code.is_number_integer()) Fail(r.Where() + ".code", "an integer is expected");
          long long value = code.get<long long>();
          CCellRow probe;
          StoreText(probe.name, r.Text("name", false), r.Where(), false);
          r.CheckUnknown();
          // Values outside -1 to 100000 become -1 before the narrowing to int, so a code such as
          // 5000000000 cannot overflow; CheckCode then judges -1.
          int codeValue = value < -1 || value > 100000 ? -1 : static_cast<int>(value);
          Check(c.CheckCode(codeValue, -1), r.Where() + ".code");
          c.AddRow(codeValue, probe.name.Value());
        }
      }
      break;
    }
    case TableKind::Setups: {
      auto& s = static_cast<CSetupItem&>(*item);
      // Setups come from the device, which may leave the name empty.
      StoreText(s.Name(), Trim(f.Text("name", true)), where, false);
      f.AddName(s.Name().Value());
      if (const Json* index = f.Find("index")) {
        if (!index->is_number_integer()) Fail(f.Where() + ".index", "an integer is expected");
        // The integer is passed as text so that the Index property's own text parsing and limits
        // decide.
        StoreFromText(s.Index(), std::to_string(index->get<long long>()), f.Where());
      }
      if (f.Find("date")) StoreFromText(s.Date(), f.Text("date", true), f.Where());
      if (f.Find("time")) StoreFromText(s.Time(), f.Text("time", true), f.Where());
      std::string text = f.Text("text", false);
      // Unlike the other text fields, the setup text may contain line feeds; only commas and
      // carriage returns are refused.
      if (text.find_first_of(",\r") != std::string::npos) Fail(f.Where() + ".text", "the setup text must not contain \",\" or carriage returns");
      if (HasControlChars(text)) Fail(f.Where() + ".text", "the setup text must not contain control characters");
      s.SetSetupText(text);
      break;
    }
  }
  f.CheckUnknown();
  return item;
}

}  // namespace

std::string ConfigToJson(const CAbstractConfigDoc& doc) {
  // The document type is derived from IsConfiguration(); every table key is written, even for an
  // empty table.
  Json root;
  root["format"] = kConfigJsonFormat;
  root["version"] = kConfigJsonVersion;
  root["document"] = doc.IsConfiguration() ? "configuration" : "library";
  for (TableKind kind : kAllTableKinds) {
    Json items = Json::array();
    for (const auto& item : doc.GetTable(kind)) items.push_back(ItemJson(*item));
    root[kTableKeys[ToInt(kind)]] = items;
  }
  // Indented by two spaces and not escaped to ASCII; invalid UTF-8 is replaced instead of making
  // dump throw. A final newline is appended.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

size_t MaxConfigJsonBytes(const CAbstractConfigDoc& doc) {
  // Generous for the largest item (200 points of three numbers, long names) with hand-made layout.
  constexpr size_t kMaxItemJsonBytes = 256u * 1024u;
  const int limit = doc.GetMaxItemsPerTable();
  // A negative item limit gives the fixed maximum. With a limit of 5, the bound is 5 × 6 × 256 KiB
  // + 256 KiB = 7936 KiB.
  if (limit < 0) return kMaxConfigJsonBytes;
  return static_cast<size_t>(limit) * kTableKindCount * kMaxItemJsonBytes + kMaxItemJsonBytes;
}

namespace {

// The layout's own depth: document, table, item, row list, row.
constexpr std::size_t kMaxJsonDepth = 5;
// More entries than any row list or library table can hold; an object with more fields than any
// item has. A text past these is refused where it passes them, before more of it is built.
constexpr std::size_t kMaxJsonRows = 201;
// The table item limit used when the document reports no limit of its own.
constexpr std::size_t kMaxLibraryJsonItems = 100000;
constexpr std::size_t kMaxJsonFields = 64;

// Builds the document as nlohmann's own parser does, but stops at the first structural limit, so
// that a huge list or deep nesting never grows into a document of many times the text's size.
class LimitedJsonBuilder {
 public:
  // The false argument makes the DOM builder record parse errors without throwing, so sax_parse
  // returns false instead.
  LimitedJsonBuilder(Json& root, std::size_t tableItems) : dom_(root, false), tableItems_(tableItems) {}

  // Every value is first counted against the list that holds it, and only then handed to the DOM
  // builder.
  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& text) {
    return Value() && dom_.number_float(v, text);
  }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  // The new object counts as an entry of its parent before its own depth is checked, so both
  // limits apply to it.
  bool start_object(std::size_t n) { return Value() && Open(false) && dom_.start_object(n); }
  bool key(Json::string_t& k) {
    // Counts the keys of the innermost open object; with kMaxJsonFields at 64, the 65th key stops
    // the parse.
    if (++open_.back().count > kMaxJsonFields)
      return Stop("an object has more than " + std::to_string(kMaxJsonFields) + " fields");
    return dom_.key(k);
  }
  bool end_object() {
    // Pairs with the push in Open; the parser calls end_object only after a matching start_object
    // that was accepted.
    open_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Value() && Open(true) && dom_.start_array(n); }
  bool end_array() {
    open_.pop_back();
    return dom_.end_array();
  }
  template <typename Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    // Keeps the first message, so a later error does not replace it.
    if (error_.empty()) error_ = std::string("not valid JSON: ") + e.what();
    return dom_.parse_error(position, token, e);
  }

  const std::string& error() const { return error_; }

 private:
  struct Container {
    bool array;
    std::size_t count;
  };

  bool Value() {
    // Values at the top level or inside an object are not counted; only list entries are.
    if (open_.empty() || !open_.back().array) return true;
    // Tables are the lists right under the document; every deeper list holds rows.
    const std::size_t limit = open_.size() == 2 ? tableItems_ : kMaxJsonRows;
    if (++open_.back().count > limit) return Stop("a list has more than " + std::to_string(limit) + " entries");
    return true;
  }
  bool Open(bool array) {
    // Checked before the push, so at most five containers are ever open at once.
    if (open_.size() >= kMaxJsonDepth) return Stop("nested more than " + std::to_string(kMaxJsonDepth) + " deep");
    open_.push_back({array, 0});
    return true;
  }
  bool Stop(const std::string& why) {
    error_ = "the text is refused: " + why;
    return false;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::size_t tableItems_;
  std::vector<Container> open_;
  std::string error_;
};

}  // namespace

void ConfigFromJson(CAbstractConfigDoc& doc, std::string_view json) {
  // Emptied first, and emptied again in the catch, so no partly read items remain when an
  // exception escapes.
  doc.DeleteContents();
  try {
    // The size is refused before any parsing, since parsing needs several times the text's size in
    // memory.
    if (json.size() > MaxConfigJsonBytes(doc)) throw ConfigJsonError("the text is too large");
    Json root;
    const int tableLimit = doc.GetMaxItemsPerTable();
    // One more than a configuration takes, so that its own message names the table.
    LimitedJsonBuilder builder(root, tableLimit < 0 ? kMaxLibraryJsonItems : static_cast<std::size_t>(tableLimit) + 1);
    bool parsed = false;
    try {
      // sax_parse can still throw for some input errors; these are converted so that callers see
      // only ConfigJsonError.
      parsed = Json::sax_parse(json.begin(), json.end(), &builder);
    } catch (const Json::exception& e) {
      throw ConfigJsonError(std::string("not valid JSON: ") + e.what());
    }
    if (!parsed) throw ConfigJsonError(builder.error().empty() ? std::string("not valid JSON") : builder.error());
    Fields top(root, "configuration");
    // The format must match exactly, and the version must be the integer kConfigJsonVersion; 1.0
    // is refused.
    if (top.Text("format", true) != kConfigJsonFormat) Fail("format", "not a ZEP-Tools configuration");
    const Json& version = top.Need("version");
    if (!version.is_number_integer() || version.get<long long>() != kConfigJsonVersion)
      Fail("version", "only version " + std::to_string(kConfigJsonVersion) + " is known");
    std::string kind = top.Text("document", false);
    // "document" is optional, but when present it must be one of the two words ConfigToJson
    // writes.
    if (!kind.empty() && kind != "configuration" && kind != "library") Fail("document", "\"configuration\" or \"library\" expected");
    const int limit = doc.GetMaxItemsPerTable();
    for (TableKind t : kAllTableKinds) {
      const char* key = kTableKeys[ToInt(t)];
      const Json* items = top.Array(key);
      if (!items) continue;
      // Refuses a table longer than the item limit of a configuration; a library has no limit
      // here.
      if (limit >= 0 && items->size() > static_cast<size_t>(limit))
        Fail(key, Substitute(LoadString("config.InsertLimit"), {std::to_string(limit)}));
      // Uniqueness holds per table and compares the stored name exactly, after trimming; for
      // setups it uses the setup name.
      std::set<std::string> names;
      for (size_t i = 0; i < items->size(); ++i) {
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        auto item = ReadItem(t, (*items)[i], where);
        const std::string& unique = item->UniqueName().Value();
        if (!names.insert(unique).second)
          Fail(where + " \"" + unique + "\"", LoadString("config.LongNameUnique"));
        // An item is appended only after all of its own checks and the name check have passed.
        doc.AppendItem(t, std::move(item));
      }
    }
    // Top-level unknown fields are reported only after all tables have been read, so an error
    // inside a table is reported first.
    top.CheckUnknown();
  } catch (...) {
    doc.DeleteContents();
    throw;
  }
}

}  // namespace zep
