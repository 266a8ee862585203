/*
 * Decides which information items each content page places in the header and footer strips, and
 * works out the texts of the axis, overdrive, standard and averaging items from the dataset's
 * settings. It also sets the column widths of a strip, where fixed columns take their own widths
 * and stretch columns share the rest. The Keyword helper reads a setting as text and gives an
 * empty string when the setting is absent, so a missing setting falls through every comparison to
 * "nothing".
 */
#include "dataset_view/InfoItems.h"

#include "app/Strings.h"
#include "app/TextHelpers.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetType.h"

namespace zep {

namespace {

constexpr int kTitleResultType = 378;
constexpr int kTitleAverageType = 769;
constexpr int kTitleAverageTimeSteps = 770;
constexpr int kTitleNumberOfAverages = 376;
constexpr int kTitleAverageTimeList = 385;
constexpr int kTitleAxis = 398;
constexpr int kTitleStandardName = 399;
constexpr int kAverageOk = 1;
constexpr int kOverdriveOv = 0;

// An absent setting gives an empty string, which matches none of the keywords that callers compare
// against.
std::string Keyword(const CDatasetData& data, int titleId) {
  const DatasetSetting* s = data.Setting(titleId);
  return s ? s->ToText() : std::string();
}

}  // namespace

std::vector<ItemPlacement> PagePlacements(PageKind page, int typeCode) {
  using K = ItemKind;
  // An unknown type code counts as having no overdrive flag, so the General and Values pages then
  // place no Overdrive item.
  const DatasetType* type = FindDatasetType(typeCode);
  const bool hasOverdrive = type && type->hasOverdriveFlag;
  std::vector<ItemPlacement> items;
  // Header items are pushed first: the List page's label/value item, then Standard. Axis and
  // everything after it go to the footer.
  if (page == PageKind::List) items.push_back({K::LabelValue, 1, 5, true});
  items.push_back({K::Standard, 2, 5, true});
  items.push_back({K::Axis, 0, 0, false});
  // Safety and UMTS pages always place Overdrive. General places it only for types with the flag,
  // Values only for types that show it on values. List and None keep just the common items.
  switch (page) {
    case PageKind::General:
      if (hasOverdrive) items.push_back({K::Overdrive, 0, 2, false});
      items.push_back({K::Averaging, 3, 6, false});
      break;
    case PageKind::Values:
      if (type && type->overdriveOnValues) items.push_back({K::Overdrive, 0, 2, false});
      break;
    case PageKind::Safety:
      items.push_back({K::Overdrive, 0, 2, false});
      items.push_back({K::Averaging, 3, 6, false});
      break;
    // These positions match the cells named in UmtsFacts: three texts down column 0, the bold
    // extrapolation at (0, 3), and the Fcent label and value at (1, 3).
    case PageKind::Umts:
      items.push_back({K::Text, 1, 0, false});
      items.push_back({K::Text, 2, 0, false});
      items.push_back({K::Text, 3, 0, false});
      items.push_back({K::Overdrive, 0, 2, false});
      items.push_back({K::BoldText, 0, 3, false});
      items.push_back({K::LabelValue, 1, 3, false});
      items.push_back({K::Averaging, 3, 6, false});
      break;
    default: break;
  }
  return items;
}

std::string AxisText(const CDatasetData& data) {
  const std::string axis = Keyword(data, kTitleAxis);
  // Any other axis keyword, including a missing setting, gives an empty text.
  if (axis == "X") return LoadString("dsv.XAxis");
  if (axis == "Y") return LoadString("dsv.YAxis");
  if (axis == "Z") return LoadString("dsv.ZAxis");
  if (axis == "RSS") return LoadString("dsv.Isotropic");
  return {};
}

std::string OverdriveText(const CDatasetData& data) {
  return data.OverdriveFlag() == kOverdriveOv ? LoadString("dsv.OverdriveRow") : std::string();
}

LabelValue StandardTexts(const CDatasetData& data) {
  // Only datasets recorded in "%" show a standard; a name that is blank after trimming counts as
  // none.
  if (data.UnitKeyword() != "%") return {};
  const DatasetSetting* s = data.Setting(kTitleStandardName);
  const std::string name = s ? Trim(s->Text()) : std::string();
  if (name.empty()) return {};
  return {LoadString("dsv.Standard"), name};
}

LabelValue AveragingTexts(const CDatasetData& data) {
  const DatasetType* type = FindDatasetType(data.GetType());
  const std::string result = Keyword(data, kTitleResultType);
  // For AVG and MAX_AVG, the label names the averaging amount. Types averaging in seconds read the
  // list time setting; others choose by the average type. An average type other than NUMBER or
  // TIME leaves the label empty.
  if (result == "AVG" || result == "MAX_AVG") {
    LabelValue out;
    int amountTitle = 0;
    if (type && type->averagingInSeconds) {
      amountTitle = kTitleAverageTimeList;
    } else {
      const std::string averageType = Keyword(data, kTitleAverageType);
      if (averageType == "NUMBER") amountTitle = kTitleNumberOfAverages;
      else if (averageType == "TIME") amountTitle = kTitleAverageTimeSteps;
    }
    if (amountTitle != 0) out.label = Substitute(LoadString("dsv.Avg"), {Keyword(data, amountTitle)});
    // The completion value is shown only for types that record it, and it is "complete" only when
    // the flag equals kAverageOk.
    if (type && type->averageCompletion)
      out.value = data.AverageFlag() == kAverageOk ? LoadString("dsv.AvgComplete") : LoadString("dsv.AvgUncompleted");
    return out;
  }
  // SAVG shows its count as a plain decimal; every other result type shows no averaging item.
  if (result == "SAVG") return {LoadString("dsv.SavgCount"), std::to_string(data.SavgCount())};
  return {};
}

// The header stretches column 1; the footer stretches columns 2 and 5, which sit after its
// label/value pairs.
bool IsStretchColumn(bool header, int column) { return header ? column == 1 : column == 2 || column == 5; }

bool IsValueColumn(bool header, int column) {
  return header ? column == 3 || column == 6 : column == 1 || column == 4 || column == 7;
}

std::vector<int> StripColumnWidths(bool header, const std::vector<int>& fitWidths, const std::vector<bool>& empty,
                                   int clientWidth, int iconWidth) {
  // Example: footer with six fixed columns of 50 and clientWidth 700 leaves 400, so each of the
  // two stretch columns gets 200.
  const int columns = header ? kHeaderColumns : kFooterColumns;
  std::vector<int> widths(static_cast<std::size_t>(columns), 0);
  int used = 0, stretch = 0;
  for (int c = 0; c < columns; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (IsStretchColumn(header, c)) {
      ++stretch;
      continue;
    }
    // The header's icon column takes `iconWidth` whatever its fit width. Elsewhere an empty flag
    // beats the fit width, and missing fit entries count as 0.
    if (header && c == 0) widths[i] = iconWidth;
    else if (i < empty.size() && empty[i]) widths[i] = kEmptyColumnWidth;
    else widths[i] = i < fitWidths.size() ? fitWidths[i] : 0;
    used += widths[i];
  }
  // When the fixed columns already fill or exceed the client width, stretch columns get 0. Integer
  // division drops any remainder pixel, e.g. 401 over two columns gives 200 each.
  const int share = stretch > 0 && clientWidth > used ? (clientWidth - used) / stretch : 0;
  for (int c = 0; c < columns; ++c)
    if (IsStretchColumn(header, c)) widths[static_cast<std::size_t>(c)] = share;
  return widths;
}

}  // namespace zep
