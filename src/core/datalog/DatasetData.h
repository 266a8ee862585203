#pragma once
// One sub-dataset record: the settings in force and the measured values, one class per dataset type.
#include "base/OleDate.h"
#include "datalog/DatasetSetting.h"
#include "datalog/DatasetSettingTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class FieldReader;
class RecordSink;
struct ExportFormatParameters;

// Choice indexes of the flags: "AV,OK", "OV,OK,MAX_OV", "UNCHECKED,LOW,OK", "YES,NO".
namespace flag {
constexpr const char* kAverage = "AV,OK";
constexpr const char* kOverdrive = "OV,OK,MAX_OV";
constexpr const char* kListOverdrive = "OV,OK";
constexpr const char* kNoise = "UNCHECKED,LOW,OK";
constexpr const char* kSelected = "YES,NO";
}  // namespace flag

struct HistoryRecord {
  float time = 0;  // s
  float value = 0;
  int averageFlag = 0;
  int overdriveFlag = 0;
  int noiseFlag = 0;  // VAL only
  bool operator==(const HistoryRecord&) const = default;
};

class CDatasetData {
 public:
  virtual ~CDatasetData() = default;

  virtual bool Equals(const CDatasetData& other) const;
  virtual std::unique_ptr<CDatasetData> Clone() const = 0;
  // Display rows of the value pages: the settings of the newest layout, the values and the fixed
  // rows of the type section.
  virtual int RowCount() const = 0;
  // Measured values the record holds (spectrum points, table rows, list entries, the value and
  // its history), for summaries.
  virtual std::size_t ValueCount() const = 0;
  virtual bool AnyValueAbove(double limit) const = 0;
  virtual int GetType() const = 0;
  virtual bool HasHistory() const { return false; }
  // The dataset-wide flags and the SAVG count; -1 (0 for the count) where the type has none.
  virtual int OverdriveFlag() const { return -1; }
  virtual int AverageFlag() const { return -1; }
  virtual int SavgCount() const { return 0; }
  // Generation 1 carries the average and overdrive flags in the setting section.
  virtual void AcceptLegacyField(const DatasetSetting& value, int titleId);
  // The type section of the export record (after the "Comment" line).
  virtual void WriteValues(RecordSink& sink, const ExportFormatParameters& params) const = 0;

  // One "DL_DATA?" reply read in layout generation `datasetVersion` (DatasetVersion); the header's
  // comment replaces the record's. False on any failure; never throws for bad text.
  bool ParseRecord(std::string_view reply, std::string_view comment, int datasetVersion);

  int Version() const { return version_; }
  // The settings in table order; one per title.
  const std::vector<DatasetSetting>& Settings() const { return settings_; }
  const DatasetSetting* Setting(int titleId) const;
  // The "Unit" keyword ("dBm" ... "A"); empty when the record has none.
  std::string UnitKeyword() const;
  OleDate DateTimeOf() const;

 protected:
  virtual bool ParseValues(FieldReader& in, int version) = 0;
  virtual bool ValuesEqual(const CDatasetData& other) const = 0;
  // Number of settings shown for this type in the newest layout.
  int SettingRowCount() const;

  int version_ = 0;
  std::vector<DatasetSetting> settings_;
};

// A new data object for a type code (from its DatasetType entry); none for unknown codes.
std::unique_ptr<CDatasetData> CreateDatasetData(int typeCode);

class CSpecData : public CDatasetData {
 public:
  int savgCount = 0;
  int averageFlag = 0;
  int overdriveFlag = 0;
  double frequencyResolution = 0;  // Hz
  std::vector<float> values;

  std::unique_ptr<CDatasetData> Clone() const override { return std::make_unique<CSpecData>(*this); }
  int RowCount() const override;
  std::size_t ValueCount() const override { return values.size(); }
  bool AnyValueAbove(double limit) const override;
  int GetType() const override { return dstype::kSpec; }
  int OverdriveFlag() const override { return overdriveFlag; }
  int AverageFlag() const override { return averageFlag; }
  int SavgCount() const override { return savgCount; }
  void AcceptLegacyField(const DatasetSetting& value, int titleId) override;
  void WriteValues(RecordSink& sink, const ExportFormatParameters& params) const override;

 protected:
  bool ParseValues(FieldReader& in, int version) override;
  bool ValuesEqual(const CDatasetData& other) const override;
};

class CTabData : public CDatasetData {
 public:
  struct Row {
    float value = 0;
    int noiseFlag = 0;
    std::string serviceName;
    double lowerFrequency = 0, upperFrequency = 0;
    bool operator==(const Row&) const = default;
  };
  int savgCount = 0;
  int averageFlag = 0;
  int overdriveFlag = 0;
  float totalValue = 0;
  int totalNoiseFlag = 0;
  float othersValue = 0;
  int othersNoiseFlag = 0;
  std::vector<Row> rows;

  std::unique_ptr<CDatasetData> Clone() const override { return std::make_unique<CTabData>(*this); }
  int RowCount() const override;
  std::size_t ValueCount() const override { return rows.size(); }
  bool AnyValueAbove(double limit) const override;
  int GetType() const override { return dstype::kTab; }
  int OverdriveFlag() const override { return overdriveFlag; }
  int AverageFlag() const override { return averageFlag; }
  int SavgCount() const override { return savgCount; }
  void AcceptLegacyField(const DatasetSetting& value, int titleId) override;
  void WriteValues(RecordSink& sink, const ExportFormatParameters& params) const override;

 protected:
  bool ParseValues(FieldReader& in, int version) override;
  bool ValuesEqual(const CDatasetData& other) const override;
};

class CListData : public CDatasetData {
 public:
  struct Entry {
    float value = 0;
    int averageFlag = 0;
    int overdriveFlag = 0;
    int noiseFlag = 0;
    bool operator==(const Entry&) const = default;
  };
  double timeResolution = 0;  // s
  std::vector<Entry> entries;

  std::unique_ptr<CDatasetData> Clone() const override { return std::make_unique<CListData>(*this); }
  int RowCount() const override;
  std::size_t ValueCount() const override { return entries.size(); }
  bool AnyValueAbove(double limit) const override;
  int GetType() const override { return dstype::kList; }
  void WriteValues(RecordSink& sink, const ExportFormatParameters& params) const override;

 protected:
  bool ParseValues(FieldReader& in, int version) override;
  bool ValuesEqual(const CDatasetData& other) const override;
};

class CValData : public CDatasetData {
 public:
  int savgCount = 0;
  int averageFlag = 0;
  int overdriveFlag = 0;
  float value = 0;
  int valueNoiseFlag = 0;
  std::vector<HistoryRecord> history;

  std::unique_ptr<CDatasetData> Clone() const override { return std::make_unique<CValData>(*this); }
  int RowCount() const override;
  std::size_t ValueCount() const override { return 1 + history.size(); }
  bool AnyValueAbove(double limit) const override;
  int GetType() const override { return dstype::kVal; }
  int OverdriveFlag() const override { return overdriveFlag; }
  int AverageFlag() const override { return averageFlag; }
  int SavgCount() const override { return savgCount; }
  bool HasHistory() const override { return true; }
  virtual bool HistoryHasNoiseFlag() const { return true; }
  void AcceptLegacyField(const DatasetSetting& value, int titleId) override;
  void WriteValues(RecordSink& sink, const ExportFormatParameters& params) const override;

 protected:
  bool ParseValues(FieldReader& in, int version) override;
  bool ValuesEqual(const CDatasetData& other) const override;
};

class CUtabData : public CDatasetData {
 public:
  struct Row {
    int scramblingCode = 0;
    float value = 0;
    float maxValue = 0;
    std::string cellName;
    int selected = 0;  // YES 0, NO 1
    bool operator==(const Row&) const = default;
  };
  int averageFlag = 0;
  int overdriveFlag = 0;
  float total = 0, totalMax = 0, analog = 0;
  int analogNoiseFlag = 0;
  float analogMax = 0;
  int analogMaxNoiseFlag = 0;
  std::vector<Row> rows;
  std::vector<HistoryRecord> history;

  std::unique_ptr<CDatasetData> Clone() const override { return std::make_unique<CUtabData>(*this); }
  int RowCount() const override;
  std::size_t ValueCount() const override { return rows.size(); }
  bool AnyValueAbove(double limit) const override;
  int GetType() const override { return dstype::kUtab; }
  int OverdriveFlag() const override { return overdriveFlag; }
  int AverageFlag() const override { return averageFlag; }
  bool HasHistory() const override { return true; }
  virtual bool HistoryHasNoiseFlag() const { return false; }
  void AcceptLegacyField(const DatasetSetting& value, int titleId) override;
  void WriteValues(RecordSink& sink, const ExportFormatParameters& params) const override;
  // No row is deselected ("Full Table").
  bool IsFullTable() const;

 protected:
  bool ParseValues(FieldReader& in, int version) override;
  bool ValuesEqual(const CDatasetData& other) const override;
};

// Firmware texts 1.5.0 to 1.5.6 deliver UTAB history values as power density in W/m^2.
bool FirmwareNeedsUtabHistoryCorrection(std::string_view firmwareText);

}  // namespace zep
