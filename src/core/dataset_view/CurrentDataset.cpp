/*
 * Holds a private copy of the picked sub-dataset and derives display values from it. Select stores
 * the object, the tree node and a pointer to the node header's display settings. Clear drops the
 * node and settings pointers but keeps the object. Effective lets a display-settings entry
 * override the recorded setting unless that entry says "use recorded". ConvertValue undoes the
 * extrapolation factor recorded in the data and applies the effective factor, and the UTAB table
 * and summary both use it.
 */
#include "dataset_view/CurrentDataset.h"

#include "app/NumberText.h"
#include "app/Units.h"
#include "app/ValueFormat.h"
#include "datalog/DatasetTree.h"
#include "datalog/DisplaySettings.h"

#include <new>

namespace zep {

void CurrentDataset::Select(std::unique_ptr<CDatasetData> dataset, const CDatasetNode* node, int subIndex) {
  state_ = kPicked;
  if (dataset.get() != dataset_.get()) dataset_ = std::move(dataset);
  entry_ = node;
  subIndex_ = subIndex;
  // The pointer refers into the node's header, so it is only valid while the node exists; this is
  // why Clear resets it.
  settings_ = node && node->Header() ? &node->Header()->DisplaySettings() : nullptr;
}

bool CurrentDataset::SelectRow(const CDatasetNode& node, int subNumber) {
  // subNumber is 1-based: 2 reads DataAt(1) and becomes SubIndex 1. A value of 0 or below finds no
  // source.
  const CDatasetData* source = subNumber >= 1 ? node.DataAt(static_cast<std::size_t>(subNumber - 1)) : nullptr;
  if (!source) return false;
  // If Clone throws, Select is never reached, so the object, node and settings picked before all
  // stay as they were.
  try {
    Select(source->Clone(), &node, subNumber - 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

const DatasetSetting* CurrentDataset::Effective(int titleId) const {
  // This reads dataset_ rather than Dataset(), so after Clear it still answers from the kept
  // object, using recorded settings only because settings_ is null.
  if (!dataset_) return nullptr;
  if (settings_) {
    const CDisplaySettings::Entry* e = settings_->Lookup(titleId);
    // An entry overrides the record only when it exists and does not ask for the recorded value.
    // Otherwise the record's own setting answers, and that may be null.
    if (e && !e->useRecorded) return &e->value;
  }
  return dataset_->Setting(titleId);
}

std::string CurrentDataset::EffectiveUnit() const {
  const DatasetSetting* s = Effective(title::kUnit);
  return s ? s->ToText() : std::string();
}

int CurrentDataset::SortColumn() const {
  const DatasetSetting* s = Effective(title::kColumn);
  return s ? s->Index() : 0;
}

bool CurrentDataset::ExtrapolationOn() const {
  const DatasetSetting* s = Effective(title::kExtrPol);
  // Index 0 of the extrapolation setting means on; a missing setting means off.
  return s && s->Index() == 0;
}

std::string CurrentDataset::ExtrapolationFactorText() const {
  const DatasetSetting* s = Effective(title::kExtrPolFactor);
  // Formats to three decimals, which StripTrailingZeros then trims; a missing factor gives the
  // text for 0.
  std::string text = FormatFixed(s ? s->Number() : 0.0, 3);
  StripTrailingZeros(text, false);
  return text;
}

double CurrentDataset::ConvertValue(double x, bool raw) const {
  if (!dataset_) return x;
  const std::string unit = dataset_->UnitKeyword();
  const DatasetSetting* extr = dataset_->Setting(title::kExtrPol);
  const DatasetSetting* recordedFactor = dataset_->Setting(title::kExtrPolFactor);
  const bool recordedOn = extr && extr->Index() == 0;
  const bool apply = ExtrapolationOn() && !raw;
  const DatasetSetting* factor = Effective(title::kExtrPolFactor);

  // The factors apply to linear values whatever the unit. With a recorded factor of 2 that is on,
  // an effective factor of 4, and linear value 10: 10 / 2 = 5, then 5 * 4 = 20. With raw set the
  // result is 5.
  double y = ToLinear(x, unit);
  // A factor of 0 would only turn every value into infinity; such a factor is taken as "none".
  if (recordedOn && recordedFactor && recordedFactor->Number() != 0) y /= recordedFactor->Number();
  if (apply && factor) y *= factor->Number();
  return FromLinear(y, unit);
}

void CurrentDataset::BuildCodeTable(std::vector<CUtabData::Row>& out, bool raw) const {
  out.clear();
  const auto* utab = dynamic_cast<const CUtabData*>(dataset_.get());
  if (!utab) return;
  for (const auto& r : utab->rows) {
    CUtabData::Row row = r;
    row.value = static_cast<float>(ConvertValue(r.value, raw));
    row.maxValue = static_cast<float>(ConvertValue(r.maxValue, raw));
    out.push_back(std::move(row));
  }
  // Sort keys: 1 sorts by value and 2 by maxValue, both descending; 3 sorts by cellName ascending;
  // any other value sorts by scramblingCode ascending.
  const int column = SortColumn();
  auto before = [column](const CUtabData::Row& a, const CUtabData::Row& b) {
    switch (column) {
      case 1: return a.value > b.value;
      case 2: return a.maxValue > b.maxValue;
      case 3: return a.cellName < b.cellName;
      default: return a.scramblingCode < b.scramblingCode;
    }
  };
  // Selection sort: among equal keys the row the scan meets first wins each position.
  for (std::size_t k = 0; k < out.size(); ++k) {
    std::size_t best = k;
    for (std::size_t i = k + 1; i < out.size(); ++i)
      if (before(out[i], out[best])) best = i;
    if (best != k) std::swap(out[k], out[best]);
  }
}

UtabSummary CurrentDataset::Summary() const {
  UtabSummary s;
  const auto* utab = dynamic_cast<const CUtabData*>(dataset_.get());
  if (!utab) return s;
  s.averageFlag = utab->averageFlag;
  s.overdriveFlag = utab->overdriveFlag;
  // Only the two totals are converted; the analog values are copied as recorded.
  s.total = ConvertValue(utab->total, false);
  s.totalMax = ConvertValue(utab->totalMax, false);
  s.analog = utab->analog;
  s.analogNoiseFlag = utab->analogNoiseFlag;
  s.analogMax = utab->analogMax;
  s.analogMaxNoiseFlag = utab->analogMaxNoiseFlag;
  return s;
}

}  // namespace zep
