/*
 * Holds the device's configuration memory as five component tables and one setup table of 20 slots
 * each. Every slot keeps the record text as received, plus an optional built-in record that a
 * clear brings back. The constructor loads both from the scenario. Store admits a component record
 * only after CheckRecordShape has cut it at "," and carriage return and checked its counts. Setups
 * name components through reference parts of their text: ParseReferences reads them, CheckSetup
 * compares them with the current long names, and ChangeSetup rewrites them through WithReferences.
 * Methods that take a table or slot index the arrays directly, so callers pass tables 0 to 4 and
 * slots 1 to 20.
 */
#include "ConfigTables.h"

#include <charconv>

#include "base/TextHelpers.h"

namespace zep::sim {

namespace {

// Reference letters in table order. A setup part's first character is matched against this array
// to find its table, so the order must follow the table indices.
constexpr char kReferenceLetters[kTableCount] = {'A', 'C', 'S', 'V', 'N'};
constexpr int kMaxCalibrationPoints = 200;
constexpr int kMaxStandardRows = 10;
constexpr int kMaxTableRows = 50;
constexpr int kRecordError = 408;
constexpr int kRangeError = 404;
constexpr int kParameterError = 402;
constexpr int kCountError = 403;

// Fields as the device cuts them: at every "," and carriage return; the final line end of a record
// does not open another field.
std::vector<std::string> Tokens(const std::string& record) {
  std::string_view text(record);
  // Only one trailing carriage return is removed, so the record's closing line end does not count
  // as a token while inner ones still separate rows.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return SplitFields(text, ",\r");
}

// Accepts only when the trimmed text is entirely a decimal integer within [minimum, maximum]: " 12
// " passes, while "12a", "" and "+3" fail. value is written whenever the parse succeeds, even if
// the range check then fails, so callers use it only after true.
bool ReadCount(const std::string& text, int minimum, int maximum, int& value) {
  std::string t = Trim(text);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() && value >= minimum && value <= maximum;
}

// The whole trimmed text must parse as a double, so "1e3" and "-0.5" pass while "3 MHz" fails.
bool ReadNumber(const std::string& text) {
  std::string t = Trim(text);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  return ec == std::errc() && end == t.data() + t.size();
}

// Checks count rows of stride tokens starting at first, testing only each row's leading
// numericColumns. A service-table row of three tokens with two numeric columns leaves its third
// token unchecked. It indexes without bounds checks, so the caller must have confirmed the token
// count first.
bool NumbersFrom(const std::vector<std::string>& tokens, std::size_t first, std::size_t count,
                 std::size_t stride, std::size_t numericColumns) {
  for (std::size_t row = 0; row < count; ++row)
    for (std::size_t c = 0; c < numericColumns; ++c)
      if (!ReadNumber(tokens[first + row * stride + c])) return false;
  return true;
}

// True when the record starts with "default"; rfind from position 0 only looks at the start.
bool IsBuiltIn(const std::string& record) { return record.rfind("default", 0) == 0; }

}  // namespace

// Builds one setup reference with the slot padded to two digits: table 1, slot 5, "Cable 2m" gives
// "|C05:Cable 2m", and slot 21 gives "|C21:" followed by the name. The table must be 0 to 4.
std::string SetupReferenceText(int table, int slot, const std::string& longName) {
  std::string text = "|";
  text += kReferenceLetters[table];
  if (slot < 10) text += '0';
  text += std::to_string(slot);
  text += ':';
  text += longName;
  return text;
}

ConfigTables::ConfigTables(const Scenario& scenario) {
  for (int t = 0; t < kTableCount; ++t) {
    for (const auto& item : scenario.tables[static_cast<std::size_t>(t)]) {
      // Scenario items with slots outside 1 to 20 are skipped rather than indexing out of range.
      if (item.slot < 1 || item.slot > kSlotCount) continue;
      Slot& slot = tables_[static_cast<std::size_t>(t)][Index(item.slot)];
      slot.record = item.record;
      // Records starting with "default" are remembered as built-in so Clear and ClearAll can
      // restore them.
      if (IsBuiltIn(item.record)) slot.builtIn = item.record;
    }
    int sel = scenario.selected[static_cast<std::size_t>(t)];
    // An out-of-range selection becomes 0, which Selected reports as nothing selected.
    selected_[static_cast<std::size_t>(t)] = (sel >= 1 && sel <= kSlotCount) ? sel : 0;
  }
  for (const auto& setup : scenario.setups) {
    if (setup.slot < 1 || setup.slot > kSlotCount) continue;
    Slot& slot = setups_[Index(setup.slot)];
    slot.record = setup.record;
    if (IsBuiltIn(setup.record)) slot.builtIn = setup.record;
  }
}

std::string ConfigTables::Record(int table, int slot) const {
  const Slot& s = tables_[static_cast<std::size_t>(table)][Index(slot)];
  return s.record.empty() ? std::string("noData") : s.record;
}

int ConfigTables::CheckRecordShape(int table, const std::string& record) {
  auto tokens = Tokens(record);
  int n = 0;
  // Each case first checks that there are enough tokens to read the row count, then that the total
  // matches exactly, and only then checks numbers, so NumbersFrom never reads past the end.
  switch (table) {
    case kAntennas:
      // Antennas keep n (2 to 200) in token 12 and need exactly 13 + 2n tokens, so n = 3 needs 19.
      if (tokens.size() < 13 || !ReadCount(tokens[12], 2, kMaxCalibrationPoints, n)) return kRecordError;
      if (tokens[9] != "E-FIELD" && tokens[9] != "H-FIELD" && tokens[9] != "CURRENT") return kRecordError;
      if (tokens[11] != "1CH" && tokens[11] != "3CH") return kRecordError;
      if (!ReadNumber(tokens[10])) return kRecordError;
      if (tokens.size() != 13 + 2 * static_cast<std::size_t>(n)) return kRecordError;
      return NumbersFrom(tokens, 13, static_cast<std::size_t>(n), 2, 2) ? 0 : kRecordError;
    case kCables:
      if (tokens.size() < 10 || !ReadCount(tokens[9], 2, kMaxCalibrationPoints, n)) return kRecordError;
      if (tokens.size() != 10 + 2 * static_cast<std::size_t>(n)) return kRecordError;
      return NumbersFrom(tokens, 10, static_cast<std::size_t>(n), 2, 2) ? 0 : kRecordError;
    case kStandards: {
      int nh = 0;
      if (tokens.size() < 3 || !ReadCount(tokens[2], 1, kMaxStandardRows, n)) return kRecordError;
      // Standards hold two groups of three-token rows, with the second count right after the first
      // group: n = 2 puts that count at index 9, and nh = 1 then requires exactly 13 tokens.
      std::size_t h = 3 + 3 * static_cast<std::size_t>(n);
      if (tokens.size() < h + 1 || !ReadCount(tokens[h], 1, kMaxStandardRows, nh)) return kRecordError;
      if (tokens.size() != h + 1 + 3 * static_cast<std::size_t>(nh)) return kRecordError;
      return NumbersFrom(tokens, 3, static_cast<std::size_t>(n), 3, 3) &&
                     NumbersFrom(tokens, h + 1, static_cast<std::size_t>(nh), 3, 3)
                 ? 0
                 : kRecordError;
    }
    // Service tables have three tokens per row, two of them numeric; cell name tables below have
    // two per row, one of them numeric.
    case kServiceTables:
      if (tokens.size() < 3 || !ReadCount(tokens[2], 1, kMaxTableRows, n)) return kRecordError;
      if (tokens.size() != 3 + 3 * static_cast<std::size_t>(n)) return kRecordError;
      return NumbersFrom(tokens, 3, static_cast<std::size_t>(n), 3, 2) ? 0 : kRecordError;
    case kCellNameTables:
      if (tokens.size() < 3 || !ReadCount(tokens[2], 1, kMaxTableRows, n)) return kRecordError;
      if (tokens.size() != 3 + 2 * static_cast<std::size_t>(n)) return kRecordError;
      return NumbersFrom(tokens, 3, static_cast<std::size_t>(n), 2, 1) ? 0 : kRecordError;
    // An unknown table index is reported as a wrong-shaped record.
    default:
      return kRecordError;
  }
}

int ConfigTables::Store(int table, int slot, const std::string& record) {
  // A rejected record leaves the slot untouched. An accepted one replaces the record but changes
  // neither the built-in copy nor the selection.
  if (int error = CheckRecordShape(table, record)) return error;
  Slot& s = tables_[static_cast<std::size_t>(table)][Index(slot)];
  s.record = record;
  return 0;
}

void ConfigTables::Clear(int table, int slot) {
  Slot& s = tables_[static_cast<std::size_t>(table)][Index(slot)];
  // The slot falls back to its built-in record, or to empty when it has none. Only in the empty
  // case does a selection of this slot drop to 0, so a selected built-in item stays selected.
  s.record = s.builtIn;
  if (s.record.empty() && selected_[static_cast<std::size_t>(table)] == slot)
    selected_[static_cast<std::size_t>(table)] = 0;
}

void ConfigTables::ClearAll(int table) {
  for (int slot = 1; slot <= kSlotCount; ++slot) Clear(table, slot);
}

std::string ConfigTables::LongName(int table, int slot) const {
  if (slot < 1 || slot > kSlotCount) return {};
  const std::string& record = tables_[static_cast<std::size_t>(table)][Index(slot)].record;
  if (record.empty()) return {};
  auto tokens = Tokens(record);
  // A built-in record carries its long name one token later than a stored one: in the third token
  // instead of the second.
  std::size_t at = IsBuiltIn(record) ? 2 : 1;
  return tokens.size() > at ? tokens[at] : std::string();
}

bool ConfigTables::HasAny(int table) const {
  for (const auto& s : tables_[static_cast<std::size_t>(table)])
    if (!s.record.empty()) return true;
  return false;
}

std::string ConfigTables::Selected(int table) const {
  int slot = selected_[static_cast<std::size_t>(table)];
  if (slot == 0) return std::to_string(kSlotCount) + ",noData,";
  return std::to_string(slot) + "," + LongName(table, slot) + ",";
}

int ConfigTables::FindByLongName(int table, const std::string& name) const {
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (!name.empty() && LongName(table, slot) == name) return slot;
  return 0;
}

std::string ConfigTables::SetupRecord(int slot) const {
  const Slot& s = setups_[Index(slot)];
  return s.record.empty() ? std::string("noData") : s.record;
}

int ConfigTables::SaveSetup(int slot, const std::string& record) {
  // name,date,time then the setup text; the text holds neither "," nor a line end.
  if (SplitFields(record, ",\r").size() != 4) return kRecordError;
  // Only the field count is checked; the setup text itself is stored as received.
  setups_[Index(slot)].record = record;
  return 0;
}

// Like Clear, this restores the built-in setup or leaves the slot empty.
void ConfigTables::ClearSetup(int slot) { setups_[Index(slot)].record = setups_[Index(slot)].builtIn; }

void ConfigTables::ClearAllSetups() {
  for (int slot = 1; slot <= kSlotCount; ++slot) ClearSetup(slot);
}

bool ConfigTables::ParseReferences(const std::string& setupText, std::array<Reference, kTableCount>& refs) {
  bool any = false;
  // Each "|"-separated part is a candidate. It counts only as letter, two digits, ":" and a name;
  // for example "A03:TriAx 3G" gives slot 3 and that name. Other shapes or letters are ignored,
  // and a later part with the same letter overwrites an earlier one.
  for (const auto& part : SplitFields(setupText, "|")) {
    if (part.size() < 4 || part[3] != ':' || part[1] < '0' || part[1] > '9' || part[2] < '0' || part[2] > '9')
      continue;
    for (int t = 0; t < kTableCount; ++t) {
      if (part[0] != kReferenceLetters[t]) continue;
      refs[static_cast<std::size_t>(t)].slot = (part[1] - '0') * 10 + (part[2] - '0');
      refs[static_cast<std::size_t>(t)].name = part.substr(4);
      any = true;
    }
  }
  // Callers here ignore the result and rely on refs keeping slot 0 for tables the text does not
  // name.
  return any;
}

std::string ConfigTables::WithReferences(const std::string& setupRecord,
                                         const std::array<Reference, kTableCount>& refs) {
  // Keep the head (name,date,time and line end) and every part of the text that is no reference.
  std::size_t cr = setupRecord.find('\r');
  // Without a carriage return, find returns npos and npos + 1 wraps to 0, so the head is empty and
  // the whole record is handled as text.
  std::string head = setupRecord.substr(0, cr + 1);
  std::string text = setupRecord.substr(cr + 1);
  std::string kept;
  auto parts = SplitFields(text, "|");
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& part = parts[i];
    // Uses the same shape test as ParseReferences. Every matching part is dropped because all five
    // references are appended afresh below.
    bool isRef = part.size() >= 4 && part[3] == ':' && std::string_view("ACSVN").find(part[0]) != std::string_view::npos &&
                 part[1] >= '0' && part[1] <= '9' && part[2] >= '0' && part[2] <= '9';
    if (isRef) continue;
    if (i > 0) kept += '|';
    kept += part;
  }
  // All five references are written in table order, including those with slot 0, which are written
  // as "00".
  for (int t = 0; t < kTableCount; ++t)
    kept += SetupReferenceText(t, refs[static_cast<std::size_t>(t)].slot, refs[static_cast<std::size_t>(t)].name);
  return head + kept;
}

std::string ConfigTables::CheckSetup(int slot) const {
  const std::string& record = setups_[Index(slot)].record;
  if (record.empty()) return {};
  auto fields = SplitFields(record, ",\r");
  std::string name = fields.empty() ? std::string() : fields[0];
  std::string text = fields.size() >= 4 ? fields[3] : std::string();
  std::array<Reference, kTableCount> refs{};
  // Tables the text does not name keep slot 0 and are reported as OK.
  ParseReferences(text, refs);
  // The field the program does not use carries the setup's mode.
  auto parts = SplitFields(text, "|");
  std::string mode = parts.empty() ? std::string() : parts[0];
  // The reply is the name and mode, followed by five fields per table: status, stored slot, stored
  // name, actual slot and actual name.
  std::string reply = name + "," + mode;
  for (int t = 0; t < kTableCount; ++t) {
    const Reference& ref = refs[static_cast<std::size_t>(t)];
    std::string status, actualName;
    int actual = 0;
    // The tests run in order. A name found at its own slot is OK even if it also exists elsewhere.
    // MOVED needs the name in another slot, CHANGED needs a different item at the stored slot, and
    // MISSING means the stored slot is empty and the name is nowhere.
    if (ref.slot == 0) {
      status = "OK";
    } else if (ref.slot == kNotSetSlot) {
      status = "NOT_SET";
      actual = kNotSetSlot;
    } else if (LongName(t, ref.slot) == ref.name) {
      status = "OK";
      actual = ref.slot;
      actualName = ref.name;
    } else if (int moved = FindByLongName(t, ref.name)) {
      status = "MOVED";
      actual = moved;
      actualName = ref.name;
    } else if (!LongName(t, ref.slot).empty()) {
      status = "CHANGED";
      actual = ref.slot;
      actualName = LongName(t, ref.slot);
    } else {
      status = "MISSING";
    }
    reply += "," + status + "," + std::to_string(ref.slot) + "," + ref.name + "," + std::to_string(actual) + "," +
             actualName;
  }
  return reply;
}

int ConfigTables::ChangeSetup(const std::string& parameter) {
  auto fields = SplitFields(parameter, ",");
  // Expects the slot followed by a kind and value pair for each of the five tables, eleven fields
  // in all.
  if (fields.size() != 1 + 2 * kTableCount) return kCountError;
  int slot = 0;
  if (!ReadCount(fields[0], 1, kSlotCount, slot)) return kRangeError;
  Slot& setup = setups_[Index(slot)];
  // An empty setup slot cannot be changed and is reported as a range error.
  if (setup.record.empty()) return kRangeError;
  auto recordFields = SplitFields(setup.record, ",\r");
  std::array<Reference, kTableCount> refs{};
  ParseReferences(recordFields.size() >= 4 ? recordFields[3] : std::string(), refs);
  // refs is a local copy and the record is rewritten only after the loop, so an error returned
  // mid-loop leaves the stored setup unchanged.
  for (int t = 0; t < kTableCount; ++t) {
    const std::string& kind = fields[1 + 2 * static_cast<std::size_t>(t)];
    int value = 0;
    if (!ReadCount(fields[2 + 2 * static_cast<std::size_t>(t)], 0, kNotSetSlot, value)) return kRangeError;
    Reference& ref = refs[static_cast<std::size_t>(t)];
    if (kind == "REPLACED") {
      // Slot 0 and the not-set value carry no name. A real slot takes the long name its item has
      // now, and an empty slot is refused.
      if (value == 0 || value == kNotSetSlot) {
        ref = Reference{value, {}};
      } else {
        std::string name = LongName(t, value);
        if (name.empty()) return kRangeError;
        ref = Reference{value, name};
      }
    } else if (kind == "NOT_SET") {
      // Unchanged; a component that moved is followed to its new slot.
      if (ref.slot >= 1 && ref.slot <= kSlotCount && LongName(t, ref.slot) != ref.name)
        if (int moved = FindByLongName(t, ref.name)) ref.slot = moved;
    } else {
      // Any kind other than REPLACED or NOT_SET is a parameter error.
      return kParameterError;
    }
  }
  // The rewritten record keeps the head and the non-reference parts, then ends with all five
  // references.
  setup.record = WithReferences(setup.record, refs);
  return 0;
}

}  // namespace zep::sim
