/*
 * Applies a JSON scenario text on top of an existing Scenario. ApplyScenarioText parses the text
 * and runs Applier on a copy, putting the copy back only when every key was accepted, so a refused
 * file leaves the caller's scenario as it was. Applier takes "profile" first, since it rebuilds
 * the whole scenario, then each other key in sorted order. Values are checked for type and range,
 * and text is converted from UTF-8 to Windows-1252. Tables, setups and datasets given replace what
 * was there, identity keys and scalar faults overwrite one by one, and fault lists add to the
 * schedule.
 */
#include "ScenarioFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ConfigTables.h"
#include "Profiles.h"
#include "base/Encoding.h"

namespace zep::sim {

namespace {

// Keys are read in sorted order (std::map), as before: a file's meaning never depends on key order.
using Json = nlohmann::json;

// In TableIndex order, so a key's position is the table number TableOf returns.
constexpr const char* kTableKeys[kTableCount] = {"antennas", "cables", "standards", "serviceTables",
                                                 "cellNameTables"};

// The table a key names; -1 for none.
int TableOf(const std::string& key) {
  for (int t = 0; t < kTableCount; ++t)
    if (key == kTableKeys[t]) return t;
  return -1;
}

// Writes straight into the scenario it is given and reports through the caller's error text. Each
// check sets the message through Fail and returns false, and every caller returns at once on
// false, so the first problem found is the one reported.
class Applier {
 public:
  Applier(Scenario& s, std::string& error) : s_(s), error_(error) {}

  bool Apply(const Json& root) {
    if (!root.is_object()) return Fail("the scenario must be a JSON object");
    // A separate first pass is needed because BuildProfile resets the scenario. In sorted order,
    // "datasets" or "faults" would be read before "profile" and then wiped.
    for (const auto& [key, value] : root.items()) {
      bool ok = true;
      if (key == "profile") {
        std::string name;
        ok = Text(value, key, name);
        if (ok && !BuildProfile(name, s_)) return Fail("unknown profile \"" + name + "\"");
      }
    }
    for (const auto& [key, value] : root.items()) {
      if (key == "profile") continue;
      // Unknown keys refuse the whole file rather than being skipped.
      bool ok = false;
      if (key == "identity") ok = Identity(value);
      else if (key == "mode") ok = Text(value, key, s_.mode);
      else if (key == "remote") ok = Bool(value, key, s_.remote);
      else if (key == "measuring") ok = Bool(value, key, s_.measuring);
      else if (key == "tables") ok = Tables(value);
      else if (key == "setups") ok = Slots(value, key, s_.setups);
      else if (key == "selected") ok = Selected(value);
      else if (key == "datasets") ok = Datasets(value);
      else if (key == "faults") ok = Faults(value);
      else return Fail("unknown key \"" + key + "\"");
      // A failing helper has already set the message.
      if (!ok) return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }
  // Refuses numbers and other non-strings; an empty string is accepted.
  bool Text(const Json& v, const std::string& key, std::string& out) {
    if (!v.is_string()) return Fail("\"" + key + "\" must be a string");
    // Device bytes are Windows-1252; scenario files are UTF-8.
    out = Utf8ToWin1252(v.get<std::string>());
    return true;
  }
  bool Bool(const Json& v, const std::string& key, bool& out) {
    if (!v.is_boolean()) return Fail("\"" + key + "\" must be true or false");
    out = v.get<bool>();
    return true;
  }
  bool Int(const Json& v, const std::string& key, int& out, int minimum, int maximum) {
    // Non-numbers never reach the range test. 2.0 is accepted as 2 and 2.5 is refused; both limits
    // are inclusive, so "subs": 0 fails with "from 1 to 32767".
    const double number = v.is_number() ? v.get<double>() : NAN;
    if (!v.is_number() || std::floor(number) != number || number < minimum || number > maximum)
      return Fail("\"" + key + "\" must be a whole number from " + std::to_string(minimum) + " to " +
                  std::to_string(maximum));
    out = static_cast<int>(number);
    return true;
  }
  // Appends to out and keeps the items as UTF-8, unlike Text.
  bool StringList(const Json& v, const std::string& key, std::vector<std::string>& out) {
    if (!v.is_array()) return Fail("\"" + key + "\" must be a list of strings");
    for (const auto& item : v) {
      if (!item.is_string()) return Fail("\"" + key + "\" must be a list of strings");
      out.push_back(item.get<std::string>());
    }
    return true;
  }

  // Only the keys given change; the others keep their value from the profile or an earlier source.
  bool Identity(const Json& v) {
    if (!v.is_object()) return Fail("\"identity\" must be an object");
    for (const auto& [key, value] : v.items()) {
      std::string* field = nullptr;
      if (key == "info0") field = &s_.identity.info0;
      else if (key == "deviceType") field = &s_.identity.deviceType;
      else if (key == "info2") field = &s_.identity.info2;
      else if (key == "serialNumber") field = &s_.identity.serialNumber;
      else if (key == "info4") field = &s_.identity.info4;
      else if (key == "calibrationDate") field = &s_.identity.calibrationDate;
      else if (key == "firmware") field = &s_.identity.firmware;
      else if (key == "deviceId") field = &s_.identity.deviceId;
      else return Fail("unknown identity key \"" + key + "\"");
      if (!Text(value, key, *field)) return false;
    }
    return true;
  }

  // The list given replaces the whole table, so an empty list clears it; entries keep their file
  // order.
  bool Slots(const Json& v, const std::string& key, std::vector<SlotRecord>& out) {
    if (!v.is_array()) return Fail("\"" + key + "\" must be a list of {\"slot\", \"record\"}");
    out.clear();
    for (const auto& item : v) {
      SlotRecord r;
      // Checked first because reading a missing key through operator[] on a const nlohmann::json
      // object is undefined behaviour.
      const bool complete = item.is_object() && item.contains("slot") && item.contains("record");
      if (!complete) return Fail("\"" + key + "\" entries need \"slot\" and \"record\"");
      if (!Int(item["slot"], "slot", r.slot, 1, kSlotCount) || !Text(item["record"], "record", r.record)) return false;
      out.push_back(std::move(r));
    }
    return true;
  }

  // Only the tables named are replaced; the others keep what the profile gave.
  bool Tables(const Json& v) {
    if (!v.is_object()) return Fail("\"tables\" must be an object");
    for (const auto& [key, value] : v.items()) {
      const int table = TableOf(key);
      if (table < 0) return Fail("unknown table \"" + key + "\"");
      if (!Slots(value, key, s_.tables[static_cast<std::size_t>(table)])) return false;
    }
    return true;
  }

  // 0 selects nothing; slots are not checked against the tables' contents.
  bool Selected(const Json& v) {
    if (!v.is_object()) return Fail("\"selected\" must be an object");
    for (const auto& [key, value] : v.items()) {
      const int table = TableOf(key);
      if (table < 0) return Fail("unknown table \"" + key + "\"");
      if (!Int(value, key, s_.selected[static_cast<std::size_t>(table)], 0, kSlotCount)) return false;
    }
    return true;
  }

  // Each dataset starts from DatasetSpec's defaults, so an entry without "type" is a SPEC. The
  // type is checked after all its keys are read, since "type" may come anywhere among them.
  bool Datasets(const Json& v) {
    if (!v.is_array()) return Fail("\"datasets\" must be a list");
    s_.datasets.clear();
    for (const auto& item : v) {
      if (!item.is_object()) return Fail("every dataset must be an object");
      DatasetSpec d;
      for (const auto& [key, value] : item.items()) {
        bool ok = true;
        int seed = 1;
        if (key == "type") ok = Text(value, key, d.type);
        else if (key == "storeMode") ok = Text(value, key, d.storeMode);
        else if (key == "date") ok = Text(value, key, d.date);
        else if (key == "time") ok = Text(value, key, d.time);
        else if (key == "comment") ok = Text(value, key, d.comment);
        else if (key == "subs") ok = Int(value, key, d.subs, 1, 32767);
        else if (key == "points") ok = Int(value, key, d.points, 0, 10000000);
        else if (key == "unit") ok = Text(value, key, d.unit);
        else if (key == "extrapolation") ok = Bool(value, key, d.extrapolation);
        else if (key == "seed") {
          // Read through an int so the range check applies, then stored unsigned; the largest
          // value is 2^30.
          ok = Int(value, key, seed, 0, 1 << 30);
          d.seed = static_cast<unsigned>(seed);
        } else return Fail("unknown dataset key \"" + key + "\"");
        if (!ok) return false;
      }
      if (d.type != "SPEC" && d.type != "TAB" && d.type != "LIST" && d.type != "VAL" && d.type != "UTAB")
        return Fail("unknown dataset type \"" + d.type + "\"");
      s_.datasets.push_back(std::move(d));
    }
    return true;
  }

  // Fault lists append to the schedule already there, so a profile or earlier file keeps its
  // entries; the other keys overwrite single settings.
  bool Faults(const Json& v) {
    if (!v.is_object()) return Fail("\"faults\" must be an object");
    FaultSchedule& f = s_.faults;
    for (const auto& [key, value] : v.items()) {
      bool ok = true;
      std::vector<std::string> items;
      if (key == "noAnswer" || key == "errors" || key == "corruptRecords") {
        ok = StringList(value, key, items);
        for (const auto& item : items) {
          // Stops at the first bad item; the parse functions have already written the message into
          // the caller's error text.
          if (!ok) break;
          if (key == "corruptRecords") {
            FaultSchedule::RecordRef ref;
            ok = FaultSchedule::ParseRecordRef(item, ref, error_);
            f.corruptRecords.push_back(ref);
          } else {
            CommandFault fault;
            ok = key == "noAnswer" ? FaultSchedule::ParseNoAnswer(item, fault, error_)
                                   : FaultSchedule::ParseError(item, fault, error_);
            f.commandFaults.push_back(fault);
          }
        }
      } else if (key == "remoteOffAfter") ok = Int(value, key, f.remoteOffAfterCommands, 0, 1 << 30);
      else if (key == "slowBytesMs") ok = Int(value, key, f.slowByteGapMs, 0, 60000);
      else if (key == "dropAfterBytes") {
        int n = 0;
        // Taken as int for the range check, then widened to the 64-bit field, so a file can only
        // set 0 to 2^30.
        ok = Int(value, key, n, 0, 1 << 30);
        f.dropAfterBytes = n;
      } else if (key == "hangUp") ok = Bool(value, key, f.dropHangsUp);
      else if (key == "refuseHighBaud") ok = Bool(value, key, f.refuseHighBaud);
      else if (key == "bootNak") ok = Int(value, key, f.bootNakBlocks, 0, 1 << 20);
      else if (key == "bootCancelAtBlock") ok = Int(value, key, f.bootCancelAtBlock, 1, 1 << 30);
      else if (key == "bootDelayMs") ok = Int(value, key, f.bootAnswerDelayMs, 0, 60000);
      else if (key == "bootNoAnswer") ok = Bool(value, key, f.bootNoAnswer);
      else return Fail("unknown fault \"" + key + "\"");
      if (!ok) return false;
    }
    return true;
  }

  Scenario& s_;
  std::string& error_;
};

}  // namespace

// Parse errors give the byte offset the parser reports; nothing is changed before the text has
// parsed.
bool ApplyScenarioText(const std::string& text, Scenario& scenario, std::string& error) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& e) {
    error = "not valid JSON at offset " + std::to_string(e.byte);
    return false;
  } catch (const Json::exception&) {
    // A number too large for any type is refused by the parser with another exception kind.
    error = "not valid JSON: a number is out of range";
    return false;
  }
  // Applied to a copy, because a key refused halfway would otherwise leave the scenario partly
  // changed.
  Scenario result = scenario;
  if (!Applier(result, error).Apply(root)) return false;
  scenario = std::move(result);
  return true;
}

bool ApplyScenarioFile(const std::string& path, Scenario& scenario, std::string& error) {
  // Read in binary mode so the bytes reach the JSON parser unchanged. The parser's message is
  // prefixed with the path, as in s.json: unknown key "x".
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!ApplyScenarioText(text.str(), scenario, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// The keys listed here are the ones Applier accepts; a key added to one needs adding to the other.
const char* ScenarioFileHelp() {
  return R"(Scenario file (--scenario FILE, JSON; every key optional, applied on top of --profile):
  "profile": "demo"                         start from this profile instead
  "identity": {"info0", "deviceType", "info2", "serialNumber", "info4",
               "calibrationDate" (DD.MM.YY), "firmware" ("V1.5.9"), "deviceId"}
  "mode": "SPECTRUM"|"SAFETY"|"TIME"|"UMTS",  "remote": false,  "measuring": true
  "tables": {"antennas"|"cables"|"standards"|"serviceTables"|"cellNameTables":
             [{"slot": 1, "record": "short,long,...\r..."}]}   (a record starting
             "default" is a built-in item; a table given replaces the profile's)
  "setups": [{"slot": 1, "record": "name,DD.MM.YY,HH:MM:SS\rMODE|A01:antenna long name
             |C01:cable|S01:standard|V00:|N00:"}]  (slot 00 none, 21 not set)
  "selected": {"antennas": 1, "serviceTables": 0, ...}   (0: nothing selected)
  "datasets": [{"type": "SPEC"|"TAB"|"LIST"|"VAL"|"UTAB", "storeMode": "MAN"|"C_FIRST"|
               "C_ALL"|"AUTO_N"|"AUTO_S"|"AUTO_A", "date": "DD.MM.YY", "time": "HH:MM:SS",
               "comment": "", "subs": 1, "points": 0 (0: typical size), "unit": "V/m",
               "extrapolation": false, "seed": 1}]   (replaces the profile's datasets)
  "faults": {"noAnswer": ["DEV_INFO?:once"], "errors": ["MODE:406:1:applied"],
             "remoteOffAfter": 5, "slowBytesMs": 20, "dropAfterBytes": 100, "hangUp": false,
             "corruptRecords": ["2,1"], "refuseHighBaud": false, "bootNak": 3,
             "bootCancelAtBlock": 2, "bootDelayMs": 150, "bootNoAnswer": false}
)";
}

}  // namespace zep::sim
