/*
 * Builds the named scenarios that --profile selects. BuildProfile clears the scenario, adds the
 * demo configuration and datasets, then changes only what the named profile differs in; "empty"
 * returns before anything is added. The helpers write component tables and setups as the device's
 * record text, each line ended by a carriage return. The names Profiles lists are the ones
 * BuildProfile recognises.
 */
#include "Profiles.h"

#include "ConfigTables.h"
#include "app/NumberText.h"

namespace zep::sim {

namespace {

// Writes a count line, then one pair line per point: two points give "2" and a carriage return,
// followed by two more lines.
std::string Points(std::initializer_list<std::pair<double, double>> points) {
  std::string text = std::to_string(points.size()) + "\r";
  for (const auto& [f, v] : points) text += FormatG(f) + "," + FormatG(v) + "\r";
  return text;
}

// Writes the head line, a carriage return, the mode and an optional "|extra". Each reference then
// goes to the table at its position in refs, so refs must follow TableIndex order, with {0, ""}
// where a table has nothing.
std::string Setup(const std::string& head, const std::string& mode, const std::string& extra,
                  std::initializer_list<std::pair<int, std::string>> refs) {
  std::string text = head + "\r" + mode;
  if (!extra.empty()) text += "|" + extra;
  int table = 0;
  for (const auto& [slot, name] : refs) text += SetupReferenceText(table++, slot, name);
  return text;
}

// Fills the header fields; points stays 0, the type's typical size.
DatasetSpec Dataset(const char* type, const char* store, const char* date, const char* time, const char* comment,
                    int subs, unsigned seed) {
  DatasetSpec d;
  d.type = type;
  d.storeMode = store;
  d.date = date;
  d.time = time;
  d.comment = comment;
  d.subs = subs;
  d.seed = seed;
  return d;
}

// Keeps only the last two decimal digits of a non-negative n: 5 gives "05", 123 gives "23".
std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

// Built once on the first call and shared by every caller.
const std::vector<ProfileInfo>& Profiles() {
  static const std::vector<ProfileInfo> profiles = {
      {"demo", "firmware V1.5.9, a full configuration, setups and datasets of every type (default)"},
      {"empty", "firmware V1.5.9, nothing stored: no configuration, no setups, no datasets"},
      {"fw-1.4", "firmware V1.4.7: first record generation, DL_DS_INFO?/DL_COMMENT?, no sub-datasets"},
      {"fw-1.5.3", "firmware V1.5.3: second record generation, UMTS history in W/m^2"},
      {"fw-1.3", "firmware V1.3.12: too old for the program"},
      {"fw-2.0", "firmware V2.0.0"},
      {"safety-no-service-table", "demo device in SAFETY mode without a selected service table"},
      {"safety", "demo device in SAFETY mode with service table 1 selected"},
      {"no-datasets", "demo configuration, no datasets"},
      {"bench-spectrum", "one spectrum of 1000000 values (see --spectrum-points)"},
      {"many-datasets", "10000 small datasets (see --dataset-count)"},
  };
  return profiles;
}

// Overwrites all five tables, the setups and the selections; datasets are left to the caller.
void AddDemoConfiguration(Scenario& s) {
  s.tables[kAntennas] = {
      {1, "TriAx 3G,Triaxial E-Field 3 GHz,Velmor,TriAx,TX-3000,T-0456,15.01.24,100 kHz,3 GHz,E-FIELD,0,3CH," +
              Points({{1e5, 20.5}, {1e6, 22.1}, {1e9, 35.4}, {3e9, 41.2}})},
      {2, "Loop H,H-Field Loop 30 MHz,Velmor,Loop,HL-30,H-0021,03.06.23,100 kHz,30 MHz,H-FIELD,-10.5,1CH," +
              Points({{1e5, 40}, {1e7, 30.5}, {3e7, 28}})},
      {4, "Probe I,Current Probe,Velmor,CP,CP-1,C-777,11.11.22,100 kHz,100 MHz,CURRENT,0,1CH," +
              Points({{1e5, 12}, {1e8, 14.5}})},
  };
  s.tables[kCables] = {
      {1, "Cable 2m,Cable 2 m N-SMA,Velmor,RF Cable,CB-2,C-1201,02.02.24,100 kHz,3 GHz," +
              Points({{1e5, 0.1}, {3e9, 1.8}})},
      {2, "Cable 5m,Cable 5 m N-N,Velmor,RF Cable,CB-5,C-1502,02.02.24,100 kHz,3 GHz," +
              Points({{1e5, 0.2}, {1e9, 2.1}, {3e9, 4.4}})},
  };
  s.tables[kStandards] = {
      // Built into the instrument: reported as "default", restored by a clear.
      {1, "default,ICNIRP GP,ICNIRP 1998 General Public"},
      {2, "default,ICNIRP OC,ICNIRP 1998 Occupational"},
      {3, "Site Lim,Site Limit 2024,2\r100000,87,0\r3e+009,61,0\r2\r100000,0.73,0\r3e+009,0.16,0\r"},
  };
  s.tables[kServiceTables] = {
      {1, "Mobile Bands,Mobile Bands DL,4\r" + FormatG(791e6) + "," + FormatG(821e6) + ",LTE 800 DL\r" +
              FormatG(925e6) + "," + FormatG(960e6) + ",GSM 900 DL\r" + FormatG(1805e6) + "," + FormatG(1880e6) +
              ",GSM 1800 DL\r" + FormatG(2110e6) + "," + FormatG(2170e6) + ",UMTS DL\r"},
      {2, "Broadcast,Broadcast Bands,2\r" + FormatG(87.5e6) + "," + FormatG(108e6) + ",FM Radio\r" +
              FormatG(470e6) + "," + FormatG(790e6) + ",DVB-T\r"},
  };
  s.tables[kCellNameTables] = {
      {1, "Cells Berlin,Cells Berlin Mitte,4\r11,Alexanderplatz\r48,Mitte Nord\r85,Spree Ufer\r122,Hbf West\r"},
  };
  // Slot 20 holds a built-in default setup with no references; setup 3 refers only to the cell
  // name table.
  s.setups = {
      {1, Setup("Spectrum Full,12.05.25,09:30:00", "SPECTRUM", "80 MHz-2.7 GHz RBW 1 MHz",
                {{1, "Triaxial E-Field 3 GHz"}, {1, "Cable 2 m N-SMA"}, {3, "Site Limit 2024"},
                 {1, "Mobile Bands DL"}, {0, ""}})},
      {2, Setup("Safety GSM,12.05.25,09:31:00", "SAFETY", "",
                {{1, "Triaxial E-Field 3 GHz"}, {2, "Cable 5 m N-N"}, {1, "ICNIRP 1998 General Public"},
                 {1, "Mobile Bands DL"}, {0, ""}})},
      {3, Setup("UMTS Mitte,13.05.25,08:00:00", "UMTS", "2142.6 MHz",
                {{1, "Triaxial E-Field 3 GHz"}, {0, ""}, {0, ""}, {0, ""}, {1, "Cells Berlin Mitte"}})},
      {20, Setup("default,01.01.00,00:00:00", "SPECTRUM", "", {{0, ""}, {0, ""}, {0, ""}, {0, ""}, {0, ""}})},
  };
  // In TableIndex order: antenna slot 1, cable 1, standard 3, service table 1, no cell name table.
  s.selected = {1, 1, 3, 1, 0};
}

// Eleven datasets covering the five types, with one seed per dataset from 11 to 21.
std::vector<DatasetSpec> DemoDatasets() {
  std::vector<DatasetSpec> d;
  d.push_back(Dataset("SPEC", "MAN", "12.05.25", "10:15:00", "Roof site A", 1, 11));
  d.push_back(Dataset("SPEC", "C_ALL", "12.05.25", "10:20:00", "Sweep three positions", 3, 12));
  d.push_back(Dataset("TAB", "MAN", "12.05.25", "11:02:30", "Safety evaluation GSM", 1, 13));
  d.push_back(Dataset("TAB", "C_FIRST", "12.05.25", "11:10:00", "", 2, 14));
  d.push_back(Dataset("LIST", "AUTO_N", "13.05.25", "07:45:10", "Night watch", 1, 15));
  // The comment holds a byte outside ASCII, since device text is Windows-1252 rather than UTF-8.
  d.push_back(Dataset("VAL", "AUTO_S", "13.05.25", "08:00:00", "B\xFC" "ro 3.14", 2, 16));
  d.push_back(Dataset("UTAB", "AUTO_A", "14.05.25", "12:00:00", "Partial code table", 1, 17));
  // Built separately so extrapolation can be switched on before it is added.
  DatasetSpec umts = Dataset("UTAB", "MAN", "14.05.25", "12:30:00", "Full table extrapolated", 1, 18);
  umts.extrapolation = true;
  d.push_back(umts);
  // Equal type, store mode and date/time: the program tells them apart by copy numbers.
  d.push_back(Dataset("VAL", "MAN", "14.05.25", "09:00:00", "Repeat 1", 1, 19));
  d.push_back(Dataset("VAL", "MAN", "14.05.25", "09:00:00", "Repeat 2", 1, 20));
  d.push_back(Dataset("VAL", "MAN", "14.05.25", "09:00:00", "Repeat 3", 1, 21));
  return d;
}

// Types cycle every 5 and store modes every 6, so the combinations repeat every 30. Each dataset
// is one minute after the last within a day; the day advances every 1440 datasets and the month
// every 40320, wrapping after 12 months. For example, i = 1500 gives SPEC, MAN, "02.01.25",
// "01:00:00". Only spectra get 101 points; the others keep the typical size.
std::vector<DatasetSpec> ManyDatasets(int n) {
  static const char* const kTypes[] = {"SPEC", "TAB", "LIST", "VAL", "UTAB"};
  static const char* const kStores[] = {"MAN", "C_FIRST", "C_ALL", "AUTO_N", "AUTO_S", "AUTO_A"};
  std::vector<DatasetSpec> d;
  d.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    DatasetSpec spec;
    spec.type = kTypes[i % 5];
    spec.storeMode = kStores[i % 6];
    int day = 1 + (i / 1440) % 28;
    int minute = i % 1440;
    spec.date = TwoDigits(day) + "." + TwoDigits(1 + (i / (1440 * 28)) % 12) + ".25";
    spec.time = TwoDigits(minute / 60) + ":" + TwoDigits(minute % 60) + ":00";
    spec.comment = "Dataset " + std::to_string(i + 1);
    spec.points = spec.type == "SPEC" ? 101 : 0;
    spec.seed = static_cast<unsigned>(i + 1);
    d.push_back(spec);
  }
  return d;
}

bool BuildProfile(const std::string& name, Scenario& s) {
  // Reset first, so nothing from an earlier scenario survives a profile.
  s = Scenario{};
  if (name == "empty") return true;
  AddDemoConfiguration(s);
  s.datasets = DemoDatasets();
  if (name == "demo") return true;
  // The firmware profiles keep the demo contents and change only the version text in the identity.
  if (name == "fw-1.4") {
    s.identity.firmware = "V1.4.7";
    return true;
  }
  if (name == "fw-1.5.3") {
    s.identity.firmware = "V1.5.3";
    return true;
  }
  if (name == "fw-1.3") {
    s.identity.firmware = "V1.3.12";
    return true;
  }
  if (name == "fw-2.0") {
    s.identity.firmware = "V2.0.0";
    return true;
  }
  if (name == "safety-no-service-table") {
    s.mode = "SAFETY";
    // Same as "safety" but with no service table selected.
    s.selected[kServiceTables] = 0;
    return true;
  }
  if (name == "safety") {
    s.mode = "SAFETY";
    return true;
  }
  if (name == "no-datasets") {
    s.datasets.clear();
    return true;
  }
  if (name == "bench-spectrum") {
    // Replaces the demo datasets with one spectrum of a million values.
    DatasetSpec spec = Dataset("SPEC", "MAN", "15.05.25", "16:00:00", "Benchmark spectrum", 1, 99);
    spec.points = 1000000;
    s.datasets = {spec};
    return true;
  }
  if (name == "many-datasets") {
    // 10000 generated datasets replace the demo ones; the configuration stays.
    s.datasets = ManyDatasets(10000);
    return true;
  }
  // Reached for an unknown name, with the scenario already reset and holding the demo contents.
  return false;
}

}  // namespace zep::sim
