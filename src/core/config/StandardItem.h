/*
 * Declares the standard item: a table item with two row tables of limit rows, E-field and H-field,
 * each of 1 to 10 rows. Rows and RowsOf map table 1 to the H-field and every other number to the
 * E-field, unlike RowCount, RowFields and DeleteRows, which ignore table numbers other than 0 and
 * 1. Validation lives in the Check functions and is separate from AddRow and ChangeRow, so callers
 * check first and then add.
 */
#pragma once
// Standards: field-strength limit curves, one table for the E-field and one for the H-field.
#include "config/ConfigItem.h"

namespace zep {

// One point of a limit curve; the default arguments give an all-zero row, used to size a table
// before it is filled.
struct CLimitRow {
  CLimitRow(double hz = 0, double value = 0, double steepness = 0);
  CFrequencyProperty frequency;
  CRealProperty value;      // V/m
  CRealProperty steepness;
};

class CStandardItem final : public CTableItem {
 public:
  // These values are the table numbers passed to every row method and also the indices into rows_.
  enum Table { EFieldTable = 0, HFieldTable = 1 };

  CStandardItem();
  TableKind GetTableKind() const override { return TableKind::Standards; }
  std::unique_ptr<CConfigItem> Clone() const override { return std::unique_ptr<CConfigItem>(new CStandardItem(*this)); }
  bool ReadDeviceRecord(const std::vector<std::string>& tokens) override;
  void Serialize(BinaryStream& ar) override;
  std::string WriteDeviceRecord() const override;
  // Both row lists are shown, one per field table.
  void GetRowListLayout(bool& hasRowList, bool& hasSecondRowList) const override {
    hasRowList = true;
    hasSecondRowList = true;
  }
  std::vector<CProperty*> Properties() override { return {&name_, &longName_}; }
  int RowTableCount() const override { return 2; }
  int RowCount(int table) const override;
  std::vector<const CProperty*> RowFields(int table, int row) const override;
  std::vector<const CPropertyInfo*> RowFieldInfos(int table) const override;
  std::string RowTableCaption(int table) const override;

  int GetMinRows() const override { return 1; }
  int GetMaxRows() const override { return 10; }
  void DeleteRows(const std::vector<int>& rows, int table = 0) override;
  bool CheckMinRows(std::vector<StatusLine>& status) const override;
  std::vector<std::string> GetImportColumns() const override;
  int ImportRows(const std::vector<std::string>& tokens, int table = 0, ImportReport* report = nullptr) override;

  // Any number other than HFieldTable reads the E-field table, so an invalid table number does not
  // go out of bounds here.
  const std::vector<CLimitRow>& Rows(int table) const { return rows_[table == HFieldTable ? 1 : 0]; }
  // Frequency must be legal and not already in the table; excludeIndex names the row being edited,
  // -1 when adding.
  RowCheck CheckFrequency(int table, double hz, int excludeIndex) const;
  static RowCheck CheckValue(double voltsPerMetre);
  static RowCheck CheckSteepness(double steepness);
  // Adds or changes a row (no checks) and keeps the order; answers the row's index.
  int AddRow(int table, double hz, double value, double steepness);
  // Answers -1, changing nothing, when the index is outside the table.
  int ChangeRow(int table, int index, double hz, double value, double steepness);
  // Replaces the table's rows and sorts them by frequency.
  void SetRows(int table, std::vector<CLimitRow> rows);

 private:
  CStandardItem(const CStandardItem&) = default;
  // Same mapping as Rows: table 1 is the H-field, anything else the E-field.
  std::vector<CLimitRow>& RowsOf(int table) { return rows_[table == HFieldTable ? 1 : 0]; }

  // Index 0 is the E-field table, index 1 the H-field table.
  std::vector<CLimitRow> rows_[2];
};

}  // namespace zep
