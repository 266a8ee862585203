#pragma once
// Service tables: frequency bands with service names.
#include <optional>

#include "config/ConfigItem.h"

namespace zep {

struct CServiceRow {
  CServiceRow(double lowerHz = 0, double upperHz = 0, std::string name = {});
  CFrequencyProperty lower;
  CFrequencyProperty upper;
  CTextProperty name;
};

// A band filled from a GSM channel number.
struct GsmBand {
  double lowerHz = 0;
  double upperHz = 0;
  std::string name;  // "GSM Ch. [n]"
};

class CServiceTableItem final : public CTableItem {
 public:
  CServiceTableItem();
  TableKind GetTableKind() const override { return TableKind::ServiceTables; }
  std::unique_ptr<CConfigItem> Clone() const override { return std::unique_ptr<CConfigItem>(new CServiceTableItem(*this)); }
  bool ReadDeviceRecord(const std::vector<std::string>& tokens) override;
  void Serialize(BinaryStream& ar) override;
  std::string WriteDeviceRecord() const override;
  void GetRowListLayout(bool& hasRowList, bool& hasSecondRowList) const override {
    hasRowList = true;
    hasSecondRowList = false;
  }
  std::vector<CProperty*> Properties() override { return {&name_, &longName_}; }
  int RowTableCount() const override { return 1; }
  int RowCount(int table) const override { return table == 0 ? static_cast<int>(rows_.size()) : 0; }
  std::vector<const CProperty*> RowFields(int table, int row) const override;
  std::vector<const CPropertyInfo*> RowFieldInfos(int table) const override;
  std::string RowTableCaption(int table) const override;

  int GetMinRows() const override { return 1; }
  int GetMaxRows() const override { return 50; }
  void DeleteRows(const std::vector<int>& rows, int table = 0) override;
  bool CheckMinRows(std::vector<StatusLine>& status) const override;
  std::vector<std::string> GetImportColumns() const override;
  int ImportRows(const std::vector<std::string>& tokens, int table = 0, ImportReport* report = nullptr) override;

  const std::vector<CServiceRow>& Rows() const { return rows_; }
  // The band rules: both frequencies in range, swapped when reversed (the arguments are
  // updated), at least 4 kHz wide, no overlap with another row (excludeIndex: the row edited).
  RowCheck CheckBand(double& lowerHz, double& upperHz, int excludeIndex) const;
  // Channels 1-124 and 512-885; nothing for other channels.
  static std::optional<GsmBand> GsmChannelBand(int channel);
  int AddRow(double lowerHz, double upperHz, std::string name);
  int ChangeRow(int index, double lowerHz, double upperHz, std::string name);
  void SetRows(std::vector<CServiceRow> rows);

 private:
  CServiceTableItem(const CServiceTableItem&) = default;
  std::vector<CServiceRow> rows_;
};

}  // namespace zep
