/*
 * Holds calibration data for a cable and, in the subclass, for an antenna: named text properties
 * plus one table of points, each a frequency with a factor. The points are sorted by frequency
 * after every add, change, load and import. fmin_ and fmax_ are derived from the first and last
 * point when rows are added, changed, deleted or imported. The same property order drives the
 * binary Serialize, the comma-separated device record and its reader, so these must change
 * together. The antenna adds a property kind, MNOL and a channel count, and can show and import
 * factors in a gain form that is converted to the stored factor.
 */
#include "config/CableItem.h"

#include <cmath>
#include <limits>

#include "base/OleDate.h"
#include "app/Strings.h"
#include "config/BinaryStream.h"
#include "config/ConfigNumbers.h"
#include "config/ItemHelpers.h"
#include "config/TableImport.h"

namespace zep {
namespace {

using namespace itemdetail;

// Field descriptions shared by all items of a kind. Properties are built with their addresses, so
// these must outlive every item.
const CPropertyInfo kCblShort{.kind = PropertyKind::Text, .captionName = "config.ShortName", .maxLength = 10};
const CPropertyInfo kLongName{.kind = PropertyKind::Text, .captionName = "config.LongName", .maxLength = kLongNameLength};
const CPropertyInfo kManufacturer{.kind = PropertyKind::Text, .captionName = "config.Manufacturer", .maxLength = 15};
const CPropertyInfo kDeviceName{.kind = PropertyKind::Text, .captionName = "config.DeviceName", .maxLength = 15};
const CPropertyInfo kTypeNo{.kind = PropertyKind::Text, .captionName = "config.TypeNo", .maxLength = 15};
const CPropertyInfo kSerialNo{.kind = PropertyKind::Text, .captionName = "config.SerialNo", .maxLength = 15};
const CPropertyInfo kCalDate{.kind = PropertyKind::Date, .captionName = "config.CalibrationDate"};
const CPropertyInfo kFmin{.kind = PropertyKind::Text, .captionName = "config.Fmin", .maxLength = 15};
const CPropertyInfo kFmax{.kind = PropertyKind::Text, .captionName = "config.Fmax", .maxLength = 15};
const CPropertyInfo kAntProperty{.kind = PropertyKind::Choice, .captionName = "config.Property",
                                 .keywords = "E-FIELD,H-FIELD,CURRENT", .displayListName = "config.PropertyList"};
const CPropertyInfo kMnol{.kind = PropertyKind::Real, .captionName = "config.MNOL", .decimals = 1, .unit = "dBm"};
const CPropertyInfo kChannels{.kind = PropertyKind::Choice, .captionName = "config.Channels", .keywords = "1CH,3CH",
                              .displayListName = "config.ChannelsList"};
const CPropertyInfo kPointFrequency{.kind = PropertyKind::Frequency, .captionName = "config.Frequency", .unit = "Hz"};
const CPropertyInfo kCableFactor{.kind = PropertyKind::Real, .captionName = "config.AttenuationFactor", .decimals = 2,
                                 .unit = "dB"};
const CPropertyInfo kAntennaFactor{.kind = PropertyKind::Real, .captionName = "config.ElectricAntennaFactor",
                                   .decimals = 2, .unit = "dB(1/m)"};

// Upper bound of a stored factor for cable and antenna alike; the antenna's gain bounds are
// derived from 0..kMaxFactor.
constexpr double kMaxFactor = 999.0;
constexpr double kEFieldGainConstant = 149.79;
constexpr double kHFieldGainConstant = 98.26;

// Parts() may give nothing, and the date then stays as constructed. The year is passed as an
// offset from 2000, so a year Y goes in as Y − 2000.
void SetToday(CDateProperty& date) {
  if (auto parts = OleDate::Now().Parts()) date.Set(parts->day, parts->month, parts->year - 2000);
}

}  // namespace

CCalibrationPoint::CCalibrationPoint(const CPropertyInfo* factorInfo, double hz, double factorValue)
    : frequency(&kPointFrequency, hz), factor(factorInfo) {
  factor.SetValue(factorValue);
}

// ---- cable

CCableItem::CCableItem() : CCableItem(&kCblShort, &kLongName, &kCableFactor) {
  // The delegated constructor has already set today's date; only the default names are set here.
  name_.SetValue(LoadString("config.DefaultCblShort"));
  longName_.SetValue(LoadString("config.DefaultCblLong"));
}

// factorInfo describes the factor column and differs by kind: the cable passes kCableFactor (dB)
// and the antenna kAntennaFactor (dB(1/m)). Every new point takes it.
CCableItem::CCableItem(const CPropertyInfo* shortInfo, const CPropertyInfo* longInfo, const CPropertyInfo* factorInfo)
    : CTableItem(shortInfo, longInfo),
      factorInfo_(factorInfo),
      manufacturer_(&kManufacturer),
      deviceName_(&kDeviceName),
      typeNo_(&kTypeNo),
      serialNo_(&kSerialNo),
      calibrationDate_(&kCalDate),
      fmin_(&kFmin),
      fmax_(&kFmax) {
  SetToday(calibrationDate_);
}

// This order is the binary and record order: SerializeReceiver, WriteReceiverFields and
// ReadReceiverFields all walk this list, and its first entry is the record's first field.
std::vector<CProperty*> CCableItem::Properties() {
  return {&name_, &longName_, &manufacturer_, &deviceName_, &typeNo_, &serialNo_, &calibrationDate_, &fmin_, &fmax_};
}

std::vector<const CProperty*> CCableItem::RowFields(int table, int row) const {
  // Only table 0 exists; any other table, or a row out of range, gives no fields.
  if (table != 0 || row < 0 || static_cast<size_t>(row) >= points_.size()) return {};
  const auto& p = points_[static_cast<size_t>(row)];
  return {&p.frequency, &p.factor};
}

std::vector<const CPropertyInfo*> CCableItem::RowFieldInfos(int table) const {
  if (table != 0) return {};
  return {&kPointFrequency, factorInfo_};
}

std::string CCableItem::RowTableCaption(int table) const {
  return table == 0 ? LoadString("config.CalibrationPoints") : std::string();
}

void CCableItem::DeleteRows(const std::vector<int>& rows, int table) {
  if (table != 0) return;
  EraseRows(points_, rows);
  DeriveFrequencyRange();
}

std::string_view CCableItem::StatusTypeName() const { return "config.StatusCable"; }

bool CCableItem::CheckMinRows(std::vector<StatusLine>& status) const {
  // With too few points, a status line names the kind and the long name with the count found and
  // the minimum.
  if (static_cast<int>(points_.size()) >= GetMinRows()) return true;
  status.push_back({LoadString(StatusTypeName()), longName_.Value(), static_cast<int>(points_.size()), GetMinRows()});
  return false;
}

RowCheck CCableItem::CheckFrequency(double hz, int excludeIndex) const {
  if (!IsLegalFrequency(hz)) return Message("config.FrequencyRange");
  // excludeIndex skips one row so that a changed row does not clash with itself; -1, as the
  // imports pass, checks every row. Frequencies clash only when exactly equal.
  for (size_t i = 0; i < points_.size(); ++i)
    if (static_cast<int>(i) != excludeIndex && points_[i].frequency.Value() == hz) return Message("config.FrequencyExists");
  return {};
}

RowCheck CCableItem::CheckFactor(double factor) const {
  // The range test is negated so that NaN fails too; 0 and 999 pass, 999.01 does not.
  if (!(factor >= 0 && factor <= kMaxFactor)) return Message("config.CblFactorRange");
  return {};
}

int CCableItem::AddPoint(double hz, double factor) {
  points_.emplace_back(factorInfo_, hz, factor);
  // Returns where the new point ended up after sorting, not the end of the table.
  return RowChanged(static_cast<int>(points_.size()) - 1);
}

int CCableItem::ChangePoint(int index, double hz, double factor) {
  // An index out of range changes nothing and answers -1.
  if (index < 0 || static_cast<size_t>(index) >= points_.size()) return -1;
  points_[static_cast<size_t>(index)].frequency.SetValue(hz);
  points_[static_cast<size_t>(index)].factor.SetValue(factor);
  return RowChanged(index);
}

int CCableItem::RowChanged(int index) {
  // SortRows gets the changed row's old index, and its result is handed back as that row's index
  // after sorting. The range is derived after the sort so that front and back are the extremes.
  int newIndex = SortRows(points_, [](const CCalibrationPoint& p) { return p.frequency.Value(); }, index);
  DeriveFrequencyRange();
  return newIndex;
}

void CCableItem::DeriveFrequencyRange() {
  if (points_.empty()) {
    fmin_.SetValue({});
    fmax_.SetValue({});
    return;
  }
  // Sorted points make front the lowest frequency and back the highest.
  fmin_.SetValue(CompactFrequency(points_.front().frequency.Value(), true));
  fmax_.SetValue(CompactFrequency(points_.back().frequency.Value(), true));
}

void CCableItem::SetPoints(std::vector<std::pair<double, double>> points) {
  points_.clear();
  points_.reserve(points.size());
  for (auto& [hz, factor] : points) points_.emplace_back(factorInfo_, hz, factor);
  SortRows(points_, [](const CCalibrationPoint& p) { return p.frequency.Value(); });
}

void CCableItem::SerializeReceiver(BinaryStream& ar) {
  // The qualified call lists only the nine cable properties, even for an antenna;
  // CAntennaItem::Serialize writes the antenna's other three after the points.
  for (CProperty* p : CCableItem::Properties()) p->Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteDword(static_cast<std::uint32_t>(points_.size()));
    for (auto& p : points_) {
      p.frequency.Serialize(ar);
      p.factor.Serialize(ar);
    }
  } else {
    // The count is read as signed, so 0x80000000 and above show as negative. They are refused
    // along with counts above GetMaxRows, before any row is allocated.
    auto n = static_cast<std::int32_t>(ar.ReadDword());
    if (n < 0 || n > GetMaxRows()) throw FileFormatError(FileFormatCause::BadIndex, "too many calibration points");
    points_.assign(static_cast<size_t>(n), CCalibrationPoint(factorInfo_));
    for (auto& p : points_) {
      p.frequency.Serialize(ar);
      p.factor.Serialize(ar);
    }
    // Stored order is not relied on: loaded points are sorted like added ones. fmin_ and fmax_
    // come from the file as properties.
    SortRows(points_, [](const CCalibrationPoint& p) { return p.frequency.Value(); });
  }
}

void CCableItem::Serialize(BinaryStream& ar) { SerializeReceiver(ar); }

void CCableItem::WriteReceiverFields(std::string& record) const {
  // Properties() is not const, hence the cast; the fields are only read here. i == 0 marks the
  // first field for AppendField.
  auto props = const_cast<CCableItem*>(this)->CCableItem::Properties();
  for (size_t i = 0; i < props.size(); ++i) AppendField(record, props[i]->ToText(), i == 0);
}

void CCableItem::WritePoints(std::string& record) const {
  // The table follows as ",<count>\r" and then one "<frequency>,<factor>\r" line per point, in
  // sorted order.
  record += ',';
  record += std::to_string(points_.size());
  record += '\r';
  for (const auto& p : points_) {
    record += p.frequency.ToText();
    record += ',';
    record += p.factor.ToText();
    record += '\r';
  }
}

bool CCableItem::ReadReceiverFields(const std::vector<std::string>& tokens, size_t& pos) {
  // A record shorter than 12 tokens is refused before any field is set.
  if (tokens.size() < 2 + 10) return false;
  for (CProperty* p : CCableItem::Properties())
    if (!p->SetFromText(tokens[pos++])) return false;
  return true;
}

bool CCableItem::ReadPoints(const std::vector<std::string>& tokens, size_t pos) {
  if (pos >= tokens.size()) return false;
  int n = 0;
  if (!ReadRowCount(tokens[pos++], GetMaxRows(), n)) return false;
  // Exactly two tokens per point must remain after the count: a count of 3 needs 6, and extra or
  // missing tokens refuse the record.
  if (tokens.size() - pos != 2 * static_cast<size_t>(n)) return false;
  // The rows are replaced before they are parsed, so a bad value leaves the table holding the new,
  // partly set rows.
  points_.assign(static_cast<size_t>(n), CCalibrationPoint(factorInfo_));
  for (auto& p : points_) {
    if (!p.frequency.SetFromText(tokens[pos++])) return false;
    if (!p.factor.SetFromText(tokens[pos++])) return false;
  }
  SortRows(points_, [](const CCalibrationPoint& p) { return p.frequency.Value(); });
  return true;
}

bool CCableItem::ReadDeviceRecord(const std::vector<std::string>& tokens) {
  size_t pos = 0;
  // && stops at the first failure, so points are read only after all fields; pos carries the
  // position from one step to the next.
  return ReadReceiverFields(tokens, pos) && ReadPoints(tokens, pos);
}

std::string CCableItem::WriteDeviceRecord() const {
  std::string record;
  WriteReceiverFields(record);
  WritePoints(record);
  return record;
}

std::vector<std::string> CCableItem::GetImportColumns() const {
  return {LoadString("config.Frequency"), LoadString("config.AttenuationFactor")};
}

int CCableItem::ImportRows(const std::vector<std::string>& tokens, int table, ImportReport* report) {
  if (table != 0) return 0;
  // Two fields make a row. The first lambda stops the import once the table holds GetMaxRows rows,
  // and the second checks and adds one row.
  int added = ImportTokenRows(
      tokens, 2, [this] { return RowCount(0) >= GetMaxRows(); },
      [this](const std::string* fields) -> RowCheck {
        auto hz = ParseImportNumber(fields[0], "Hz");
        if (!hz) return Message("config.FrequencyRange");
        if (RowCheck e = CheckFrequency(*hz, -1); !e.empty()) return e;
        auto factor = ParseImportNumber(fields[1], "dB");
        if (!factor) return Message("config.CblFactorRange");
        if (RowCheck e = CheckFactor(*factor); !e.empty()) return e;
        points_.emplace_back(factorInfo_, *hz, *factor);
        // Each accepted point is added and sorted at once, so CheckFrequency on the next row sees
        // it and a repeated frequency within one import is refused.
        SortRows(points_, [](const CCalibrationPoint& p) { return p.frequency.Value(); });
        return {};
      },
      report);
  // The range is derived once, after the whole import.
  DeriveFrequencyRange();
  return added;
}

// ---- antenna

CAntennaItem::CAntennaItem()
    : CCableItem(&kCblShort, &kLongName, &kAntennaFactor), property_(&kAntProperty), mnol_(&kMnol), channels_(&kChannels) {
  // Mirrors the cable default constructor with antenna factors and names; the base constructor has
  // set today's date.
  name_.SetValue(LoadString("config.DefaultAntShort"));
  longName_.SetValue(LoadString("config.DefaultAntLong"));
}

std::vector<CProperty*> CAntennaItem::Properties() {
  auto props = CCableItem::Properties();
  // The antenna's three fields follow the nine cable ones, in the same order that Serialize and
  // the device record use.
  props.insert(props.end(), {&property_, &mnol_, &channels_});
  return props;
}

void CAntennaItem::Serialize(BinaryStream& ar) {
  // The binary layout is the nine cable properties, then the points, then property_, mnol_ and
  // channels_.
  SerializeReceiver(ar);
  property_.Serialize(ar);
  mnol_.Serialize(ar);
  channels_.Serialize(ar);
}

std::string CAntennaItem::WriteDeviceRecord() const {
  std::string record;
  WriteReceiverFields(record);
  // In the text record the three antenna fields sit between the cable fields and the table, unlike
  // in the binary layout.
  AppendField(record, property_.ToText());
  AppendField(record, mnol_.ToText());
  AppendField(record, channels_.ToText());
  WritePoints(record);
  return record;
}

bool CAntennaItem::ReadDeviceRecord(const std::vector<std::string>& tokens) {
  size_t pos = 0;
  if (!ReadReceiverFields(tokens, pos)) return false;
  // pos is at most tokens.size() here, so the subtraction cannot wrap.
  if (tokens.size() - pos < 3) return false;
  if (!property_.SetFromText(tokens[pos++]) || !mnol_.SetFromText(tokens[pos++]) || !channels_.SetFromText(tokens[pos++]))
    return false;
  return ReadPoints(tokens, pos);
}

std::string_view CAntennaItem::StatusTypeName() const { return "config.StatusAntenna"; }

// Only viewing type 1 shows gain, and never for Current, whose factor is a conversion factor in
// dBA/V.
bool CAntennaItem::UsesGainForm(int viewingType) const { return viewingType == 1 && property_.Index() != Current; }

std::string CAntennaItem::FactorCaption(int viewingType) const {
  if (property_.Index() == Current) return LoadString("config.ConversionFactor");
  return LoadString(UsesGainForm(viewingType) ? "config.Gain" : "config.ElectricAntennaFactor");
}

std::string_view CAntennaItem::FactorUnit(int viewingType) const {
  if (property_.Index() == Current) return "dBA/V";
  return UsesGainForm(viewingType) ? "dBi" : "dB(1/m)";
}

double CAntennaItem::GainConstant() const {
  // Every property index other than HField, Current included, uses the E-field constant.
  return property_.Index() == HField ? kHFieldGainConstant : kEFieldGainConstant;
}

double CAntennaItem::ConvertGainFactor(double hz, double value) const {
  // One formula serves both directions: gain = 20·log10(f) − C − factor and factor = 20·log10(f) −
  // C − gain. At 1 MHz with the E-field constant, a factor of 0 gives 120 − 149.79 = −29.79 dBi.
  return 20.0 * std::log10(hz) - GainConstant() - value;
}

std::pair<double, double> CAntennaItem::GainBounds(double hz) const {
  // The conversion falls as the factor rises, so the pair is put in order. At 1 MHz E-field,
  // factors 0 and 999 give −29.79 and −1028.79, returned as (−1028.79, −29.79).
  double a = ConvertGainFactor(hz, 0), b = ConvertGainFactor(hz, kMaxFactor);
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

RowCheck CAntennaItem::CheckGain(double hz, double gain) const {
  auto [low, high] = GainBounds(hz);
  // A NaN gain fails both tests and gets the same range message, which ToStoredFactor relies on
  // for a missing value.
  if (!(gain >= low && gain <= high)) return FormatFixedMessage("config.GainRange", {low, high});
  return {};
}

RowCheck CAntennaItem::CheckFactor(double factor) const {
  if (!(factor >= 0 && factor <= kMaxFactor)) return Message("config.AntFactorRange");
  return {};
}

// Uses the viewing type that AntennaViewingType() reports, so the column captions follow the
// current view.
std::vector<std::string> CAntennaItem::GetImportColumns() const { return GetImportColumns(AntennaViewingType()); }

std::vector<std::string> CAntennaItem::GetImportColumns(int viewingType) const {
  return {LoadString("config.Frequency"), FactorCaption(viewingType)};
}

int CAntennaItem::ImportRows(const std::vector<std::string>& tokens, int table, ImportReport* report) {
  if (table != 0) return 0;
  return ImportRowsAs(tokens, AntennaViewingType(), report);
}

int CAntennaItem::ImportRowsAs(const std::vector<std::string>& tokens, int viewingType, ImportReport* report) {
  // The gain form and the unit are fixed once for the whole import; the unit is what
  // ParseImportNumber gets for the factor column.
  const bool gainForm = UsesGainForm(viewingType);
  const std::string unit(FactorUnit(viewingType));
  int added = ImportTokenRows(
      tokens, 2, [this] { return RowCount(0) >= GetMaxRows(); },
      [&](const std::string* fields) -> RowCheck {
        auto hz = ParseImportNumber(fields[0], "Hz");
        if (!hz) return Message("config.FrequencyRange");
        if (RowCheck e = CheckFrequency(*hz, -1); !e.empty()) return e;
        auto value = ParseImportNumber(fields[1], unit);
        // A missing value is not refused here: ToStoredFactor answers it with the range message of
        // the form in use.
        auto factor = ToStoredFactor(*hz, value, gainForm);
        if (!factor.error.empty()) return factor.error;
        points_.emplace_back(factorInfo_, *hz, factor.value);
        SortRows(points_, [](const CCalibrationPoint& p) { return p.frequency.Value(); });
        return {};
      },
      report);
  DeriveFrequencyRange();
  return added;
}

CAntennaItem::StoredFactor CAntennaItem::ToStoredFactor(double hz, std::optional<double> value, bool gainForm) const {
  if (gainForm) {
    // A missing gain is checked as NaN, so the message shows the gain range for this frequency.
    if (!value) return {0, CheckGain(hz, std::numeric_limits<double>::quiet_NaN())};
    if (RowCheck e = CheckGain(hz, *value); !e.empty()) return {0, e};
    // The gain is checked in its own range, then turned into the stored factor. That range is the
    // image of 0..kMaxFactor, so the result lands within it.
    return {ConvertGainFactor(hz, *value), {}};
  }
  if (!value) return {0, Message("config.AntFactorRange")};
  if (RowCheck e = CheckFactor(*value); !e.empty()) return {0, e};
  return {*value, {}};
}

}  // namespace zep
