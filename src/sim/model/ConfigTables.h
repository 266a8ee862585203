#pragma once
// The device's configuration memory: five component tables and the setups, 20 slots each. Records
// are kept as the text received; the device only checks their shape (token counts, row counts) the
// way its own reader would, and reads the long names and the setups' component references.
#include <array>
#include <string>

#include "Scenario.h"

namespace zep::sim {

constexpr int kSlotCount = 20;
// A setup reference that is not set (one above the highest slot).
constexpr int kNotSetSlot = 21;

class ConfigTables {
 public:
  explicit ConfigTables(const Scenario& scenario);

  // "noData" for an empty slot; a built-in item's record starts with "default".
  std::string Record(int table, int slot) const;
  // 0 or the device error code (408 for a record of the wrong shape).
  int Store(int table, int slot, const std::string& record);
  // A slot with a built-in item gets that item back.
  void Clear(int table, int slot);
  void ClearAll(int table);
  // "slot,long name," or "20,noData," when nothing is selected.
  std::string Selected(int table) const;
  std::string LongName(int table, int slot) const;  // empty when the slot is empty
  bool HasAny(int table) const;

  std::string SetupRecord(int slot) const;
  int SaveSetup(int slot, const std::string& record);
  void ClearSetup(int slot);
  void ClearAllSetups();
  bool HasSetup(int slot) const { return !setups_[Index(slot)].record.empty(); }
  // The 27-token check reply; empty when the slot holds no setup.
  std::string CheckSetup(int slot) const;
  // "n,KIND,VALUE" five times; 0 or an error code.
  int ChangeSetup(const std::string& parameter);

  // Shape check of a component record (also used for scenario files). 0 or 408.
  static int CheckRecordShape(int table, const std::string& record);

 private:
  struct Slot {
    std::string record;   // empty: no item
    std::string builtIn;  // the built-in item a clear brings back
  };
  struct Reference {
    int slot = 0;  // 0 none, 1..20, 21 not set
    std::string name;
  };
  static std::size_t Index(int slot) { return static_cast<std::size_t>(slot - 1); }
  int FindByLongName(int table, const std::string& name) const;
  static bool ParseReferences(const std::string& setupText, std::array<Reference, kTableCount>& refs);
  static std::string WithReferences(const std::string& setupRecord, const std::array<Reference, kTableCount>& refs);

  std::array<std::array<Slot, kSlotCount>, kTableCount> tables_;
  std::array<Slot, kSlotCount> setups_;
  std::array<int, kTableCount> selected_{};
};

// Setup texts name their components as "|A01:Long name" (A antenna, C cable, S standard, V service
// table, N cell name table; slot 00 none, 21 not set).
std::string SetupReferenceText(int table, int slot, const std::string& longName);

}  // namespace zep::sim
