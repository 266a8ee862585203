/*
 * Declares the cell-name table item and its row type: one row list of code and name pairs, holding
 * between one and fifty rows. The dialog calls CheckCode before AddRow or ChangeRow, and those
 * answer the row's index after sorting. Copies are made only through Clone, because the copy
 * constructor is private.
 */
#pragma once
// Cell name tables: UMTS scrambling codes with cell names.
#include "config/ConfigItem.h"

namespace zep {

struct CCellRow {
  // The defaults of code 0 and an empty name make the placeholder rows that Serialize and
  // ReadDeviceRecord fill in afterwards.
  CCellRow(int code = 0, std::string name = {});
  CIntegerProperty code;
  CTextProperty name;
};

class CCellNameTableItem final : public CTableItem {
 public:
  CCellNameTableItem();
  TableKind GetTableKind() const override { return TableKind::CellNameTables; }
  std::unique_ptr<CConfigItem> Clone() const override { return std::unique_ptr<CConfigItem>(new CCellNameTableItem(*this)); }
  bool ReadDeviceRecord(const std::vector<std::string>& tokens) override;
  void Serialize(BinaryStream& ar) override;
  std::string WriteDeviceRecord() const override;
  void GetRowListLayout(bool& hasRowList, bool& hasSecondRowList) const override {
    hasRowList = true;
    hasSecondRowList = false;
  }
  // Only the two names are item properties; the rows are reached through RowFields.
  std::vector<CProperty*> Properties() override { return {&name_, &longName_}; }
  int RowTableCount() const override { return 1; }
  int RowCount(int table) const override { return table == 0 ? static_cast<int>(rows_.size()) : 0; }
  std::vector<const CProperty*> RowFields(int table, int row) const override;
  std::vector<const CPropertyInfo*> RowFieldInfos(int table) const override;
  std::string RowTableCaption(int table) const override;

  // CheckMinRows enforces this limit. GetMaxRows bounds loading, device records and import.
  int GetMinRows() const override { return 1; }
  int GetMaxRows() const override { return 50; }
  void DeleteRows(const std::vector<int>& rows, int table = 0) override;
  bool CheckMinRows(std::vector<StatusLine>& status) const override;
  std::vector<std::string> GetImportColumns() const override;
  int ImportRows(const std::vector<std::string>& tokens, int table = 0, ImportReport* report = nullptr) override;

  const std::vector<CCellRow>& Rows() const { return rows_; }
  RowCheck CheckCode(int code, int excludeIndex) const;
  int AddRow(int code, std::string name);
  int ChangeRow(int index, int code, std::string name);
  void SetRows(std::vector<CCellRow> rows);

 private:
  // Clone uses this default copy, which duplicates rows_.
  CCellNameTableItem(const CCellNameTableItem&) = default;
  std::vector<CCellRow> rows_;
};

}  // namespace zep
