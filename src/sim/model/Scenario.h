#pragma once
// Everything the simulated device holds when it is switched on, and what it does wrong: built from a
// profile, then a scenario file, then the command-line options, each overriding the one before.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Faults.h"

namespace zep::sim {

struct Identity {
  std::string info0 = "ZEP";
  std::string deviceType = "ZEP-3000";
  std::string info2 = "HW02";
  std::string serialNumber = "A-0815";
  std::string info4 = "RF0310";
  std::string calibrationDate = "14.03.25";  // DD.MM.YY
  std::string firmware = "V1.5.9";
  std::string deviceId = "ZEP3000-7F3A-0815";
};

// The five component tables in the device's order.
enum TableIndex { kAntennas = 0, kCables, kStandards, kServiceTables, kCellNameTables, kTableCount };

struct SlotRecord {
  int slot = 0;        // 1..20
  std::string record;  // as the device answers it; a record starting "default" is built in
};

struct DatasetSpec {
  std::string type = "SPEC";  // SPEC, TAB, LIST, VAL, UTAB
  std::string storeMode = "MAN";
  std::string date = "12.05.25";  // DD.MM.YY
  std::string time = "10:15:00";  // HH:MM:SS
  std::string comment;
  int subs = 1;    // sub-datasets (LIST always 1; old firmware always 1)
  int points = 0;  // values (SPEC), rows (TAB, UTAB), entries (LIST), history (VAL); 0 typical
  std::string unit;  // empty: the type's usual unit
  bool extrapolation = false;  // UTAB: "Extr. Pol" ON
  unsigned seed = 1;
};

struct Scenario {
  Identity identity;
  std::string mode = "SPECTRUM";
  bool remote = false;
  bool measuring = true;
  std::array<std::vector<SlotRecord>, kTableCount> tables;
  std::vector<SlotRecord> setups;
  std::array<int, kTableCount> selected{};  // selected slot per table; 0 none
  std::vector<DatasetSpec> datasets;
  FaultSchedule faults;
};

}  // namespace zep::sim
