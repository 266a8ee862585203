#pragma once
// Cables and antennas/sensors: receiver data and calibration points.
#include <optional>
#include <utility>

#include "config/ConfigItem.h"

namespace zep {

struct CCalibrationPoint {
  explicit CCalibrationPoint(const CPropertyInfo* factorInfo, double hz = 0, double factorValue = 0);
  CFrequencyProperty frequency;
  CRealProperty factor;
};

class CCableItem : public CTableItem {
 public:
  CCableItem();
  TableKind GetTableKind() const override { return TableKind::Cables; }
  std::unique_ptr<CConfigItem> Clone() const override { return std::unique_ptr<CConfigItem>(new CCableItem(*this)); }
  bool ReadDeviceRecord(const std::vector<std::string>& tokens) override;
  void Serialize(BinaryStream& ar) override;
  std::string WriteDeviceRecord() const override;
  void GetRowListLayout(bool& hasRowList, bool& hasSecondRowList) const override {
    hasRowList = true;
    hasSecondRowList = false;
  }
  std::vector<CProperty*> Properties() override;
  int RowTableCount() const override { return 1; }
  int RowCount(int table) const override { return table == 0 ? static_cast<int>(points_.size()) : 0; }
  std::vector<const CProperty*> RowFields(int table, int row) const override;
  std::vector<const CPropertyInfo*> RowFieldInfos(int table) const override;
  std::string RowTableCaption(int table) const override;

  int GetMinRows() const override { return 2; }
  int GetMaxRows() const override { return 200; }
  void DeleteRows(const std::vector<int>& rows, int table = 0) override;
  bool CheckMinRows(std::vector<StatusLine>& status) const override;
  std::vector<std::string> GetImportColumns() const override;
  int ImportRows(const std::vector<std::string>& tokens, int table = 0, ImportReport* report = nullptr) override;

  CTextProperty& Manufacturer() { return manufacturer_; }
  CTextProperty& DeviceName() { return deviceName_; }
  CTextProperty& TypeNo() { return typeNo_; }
  CTextProperty& SerialNo() { return serialNo_; }
  CDateProperty& CalibrationDate() { return calibrationDate_; }
  CTextProperty& Fmin() { return fmin_; }
  CTextProperty& Fmax() { return fmax_; }
  const CTextProperty& Fmin() const { return fmin_; }
  const CTextProperty& Fmax() const { return fmax_; }

  const std::vector<CCalibrationPoint>& Points() const { return points_; }
  // The row rules of the point dialog; excludeIndex is the row being edited (-1 for a new row).
  RowCheck CheckFrequency(double hz, int excludeIndex) const;
  virtual RowCheck CheckFactor(double factor) const;
  // Appends a point (no checks) and keeps the order; answers the point's index.
  int AddPoint(double hz, double factor);
  // Changes a point (no checks); answers its new index.
  int ChangePoint(int index, double hz, double factor);
  // After a point was appended or changed: re-sorts, re-derives Fmin/Fmax; answers the new index
  // of the row that was at `index`.
  int RowChanged(int index);
  // Sets Fmin/Fmax from the lowest and highest point (empty without points).
  void DeriveFrequencyRange();
  // Replaces all points (used by the file readers; no checks, sorted afterwards).
  void SetPoints(std::vector<std::pair<double, double>> points);

 protected:
  CCableItem(const CPropertyInfo* shortInfo, const CPropertyInfo* longInfo, const CPropertyInfo* factorInfo);
  CCableItem(const CCableItem&) = default;
  void SerializeReceiver(BinaryStream& ar);
  void WriteReceiverFields(std::string& record) const;
  // Reads the receiver fields from tokens[pos...]; false when refused.
  bool ReadReceiverFields(const std::vector<std::string>& tokens, size_t& pos);
  bool ReadPoints(const std::vector<std::string>& tokens, size_t pos);
  void WritePoints(std::string& record) const;
  virtual std::string_view StatusTypeName() const;

  const CPropertyInfo* factorInfo_;
  CTextProperty manufacturer_, deviceName_, typeNo_, serialNo_;
  CDateProperty calibrationDate_;
  CTextProperty fmin_, fmax_;
  std::vector<CCalibrationPoint> points_;
};

class CAntennaItem final : public CCableItem {
 public:
  enum Property { EField = 0, HField = 1, Current = 2 };

  CAntennaItem();
  TableKind GetTableKind() const override { return TableKind::Antennas; }
  std::unique_ptr<CConfigItem> Clone() const override { return std::unique_ptr<CConfigItem>(new CAntennaItem(*this)); }
  bool ReadDeviceRecord(const std::vector<std::string>& tokens) override;
  void Serialize(BinaryStream& ar) override;
  std::string WriteDeviceRecord() const override;
  std::vector<CProperty*> Properties() override;
  std::vector<std::string> GetImportColumns() const override;
  int ImportRows(const std::vector<std::string>& tokens, int table = 0, ImportReport* report = nullptr) override;
  RowCheck CheckFactor(double factor) const override;

  CChoiceProperty& AntennaProperty() { return property_; }
  const CChoiceProperty& AntennaProperty() const { return property_; }
  CRealProperty& Mnol() { return mnol_; }
  CChoiceProperty& Channels() { return channels_; }

  // Import and the row list use the explicit viewing type (0 factor form, 1 gain form).
  std::vector<std::string> GetImportColumns(int viewingType) const;
  int ImportRowsAs(const std::vector<std::string>& tokens, int viewingType, ImportReport* report = nullptr);
  // Gain form applies to E-field and H-field antennas with the viewing type 1.
  bool UsesGainForm(int viewingType) const;
  // The factor column: caption name and unit ("dB(1/m)", "dBi", "dBA/V").
  std::string FactorCaption(int viewingType) const;
  std::string_view FactorUnit(int viewingType) const;

  // value_out = 20 log10(f) - K - value_in, one formula for both directions.
  double GainConstant() const;
  double ConvertGainFactor(double hz, double value) const;
  // The legal gain range at a frequency (smaller bound first).
  std::pair<double, double> GainBounds(double hz) const;
  RowCheck CheckGain(double hz, double gain) const;
  // The factor to store for a value typed or imported in the given form (a gain is converted at
  // the frequency); the broken rule when the value is missing or out of range.
  struct StoredFactor {
    double value = 0;
    RowCheck error;
  };
  StoredFactor ToStoredFactor(double hz, std::optional<double> value, bool gainForm) const;

 private:
  CAntennaItem(const CAntennaItem&) = default;
  std::string_view StatusTypeName() const override;

  CChoiceProperty property_;
  CRealProperty mnol_;
  CChoiceProperty channels_;
};

}  // namespace zep
