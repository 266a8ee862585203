#pragma once
// The dataset the Read Out Data window shows: a copy of one picked sub-dataset, with the services the
// content pages and information strips use (effective unit, UMTS sort column, extrapolation, the
// converted scrambling-code table and summary).
#include "datalog/DatasetData.h"

#include <memory>
#include <string>
#include <vector>

namespace zep {

class CDatasetNode;
class CDisplaySettings;

// The summary fields of a UTAB dataset; total and totalMax converted for display.
struct UtabSummary {
  int averageFlag = 0;
  int overdriveFlag = 0;
  double total = 0, totalMax = 0;
  double analog = 0;
  int analogNoiseFlag = 0;
  double analogMax = 0;
  int analogMaxNoiseFlag = 0;
};

class CurrentDataset {
 public:
  enum State { kEmpty = 0, kPicked = 1 };

  State GetState() const { return state_; }
  // The current dataset object, or none when empty.
  const CDatasetData* Dataset() const { return state_ == kPicked ? dataset_.get() : nullptr; }
  const CDatasetNode* Entry() const { return entry_; }
  int SubIndex() const { return subIndex_; }  // 0-based

  void Select(std::unique_ptr<CDatasetData> dataset, const CDatasetNode* node, int subIndex);
  // Back to empty; the object stays until the next Select. The store node may go away after this
  // (a new read-out), so nothing of it is kept.
  void Clear() {
    state_ = kEmpty;
    entry_ = nullptr;
    settings_ = nullptr;
  }
  // Makes a copy of sub-dataset `subNumber` (1-based, the list's "Sub" column) of `node` current.
  // False when it cannot (no such sub-dataset, out of memory): the previous dataset stays; the caller
  // shows str::kInternalError. Either way the caller then announces the change (CurrentDatasetChanged).
  bool SelectRow(const CDatasetNode& node, int subNumber);

  // Display options, each taken from the record when its option says "use recorded".
  std::string EffectiveUnit() const;
  int SortColumn() const;  // index into "CODE,VALUE,MAX_VALUE,CELL"
  bool ExtrapolationOn() const;
  std::string ExtrapolationFactorText() const;

  // A value of the dataset (in its recorded unit) as shown: without the instrument's extrapolation,
  // then with the effective factor unless `raw`.
  double ConvertValue(double x, bool raw) const;
  // The UTAB rows with converted values, sorted by SortColumn.
  void BuildCodeTable(std::vector<CUtabData::Row>& out, bool raw) const;
  UtabSummary Summary() const;

 private:
  const DatasetSetting* Effective(int titleId) const;

  State state_ = kEmpty;
  std::unique_ptr<CDatasetData> dataset_;
  const CDatasetNode* entry_ = nullptr;
  int subIndex_ = 0;
  const CDisplaySettings* settings_ = nullptr;
};

}  // namespace zep
