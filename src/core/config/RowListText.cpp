/*
 * Builds the caption row and the cell texts of an item's row tables for list views and printouts.
 * Both functions switch on the item's table kind and cast the item to the matching class, so the
 * kind must match the concrete type. Setups have no row list and give empty vectors. So do
 * standards tables other than 0 and 1, and rows outside the table.
 */
#include "config/RowListText.h"

#include <cstdio>

#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ServiceTableItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

std::string Printf(const char* format, double value) {
  char buffer[64];
  // snprintf stops at 63 characters plus the terminator, so a very long "%f" text is cut rather
  // than written past the buffer.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Two decimals, a blank, then the unit: 12.3 with "dB" gives "12.30 dB".
std::string WithUnit(double value, std::string_view unit) { return Printf("%.2f", value) + " " + std::string(unit); }

}  // namespace

std::vector<std::string> RowListColumns(const CConfigItem& item, int table, int viewingType) {
  const std::string frequency = LoadString("config.Frequency");
  switch (item.GetTableKind()) {
    case TableKind::Antennas:
      // The second caption follows the viewing type, so an antenna list changes its header when
      // the form is switched.
      return {frequency, static_cast<const CAntennaItem&>(item).FactorCaption(viewingType)};
    case TableKind::Cables: return {frequency, LoadString("config.AttenuationFactor")};
    case TableKind::Standards:
      // Standards have two limit tables, 0 and 1; any other number gives no columns.
      if (table < 0 || table > 1) return {};
      return {frequency, LoadString("config.Value"), LoadString("config.Steepness")};
    case TableKind::ServiceTables:
      return {LoadString("config.LowerFrequency"), LoadString("config.UpperFrequency"), LoadString("config.Name")};
    case TableKind::CellNameTables: return {LoadString("config.ScramblingCode"), LoadString("config.CellName")};
    case TableKind::Setups: break;
  }
  return {};
}

std::vector<std::string> RowListCells(const CConfigItem& item, int table, int row, int viewingType) {
  // RowCount(table) bounds the row, which keeps the Points/Rows index below in range.
  if (row < 0 || row >= item.RowCount(table)) return {};
  const auto at = static_cast<size_t>(row);
  switch (item.GetTableKind()) {
    case TableKind::Antennas: {
      const auto& antenna = static_cast<const CAntennaItem&>(item);
      const CCalibrationPoint& p = antenna.Points()[at];
      const double hz = p.frequency.Value();
      double value = p.factor.Value();
      // Points store the factor; the gain form is computed per row at that row's own frequency.
      if (antenna.UsesGainForm(viewingType)) value = antenna.ConvertGainFactor(hz, value);
      return {FormatFrequencyCompact(hz), WithUnit(value, antenna.FactorUnit(viewingType))};
    }
    case TableKind::Cables: {
      const CCalibrationPoint& p = static_cast<const CCableItem&>(item).Points()[at];
      return {FormatFrequencyCompact(p.frequency.Value()), WithUnit(p.factor.Value(), "dB")};
    }
    case TableKind::Standards: {
      const CLimitRow& r = static_cast<const CStandardItem&>(item).Rows(table)[at];
      std::string value = FormatValueWithUnit(r.value.Value(), "V/m");
      StripTrailingZeros(value);
      // "%f" gives six decimals, for example "2.000000", before the trailing zeros are stripped.
      std::string steepness = Printf("%f", r.steepness.Value());
      StripTrailingZeros(steepness);
      return {FormatFrequencyCompact(r.frequency.Value()), value, steepness};
    }
    case TableKind::ServiceTables: {
      const CServiceRow& r = static_cast<const CServiceTableItem&>(item).Rows()[at];
      return {FormatFrequencyCompact(r.lower.Value()), FormatFrequencyCompact(r.upper.Value()), r.name.Value()};
    }
    case TableKind::CellNameTables: {
      const CCellRow& r = static_cast<const CCellNameTableItem&>(item).Rows()[at];
      return {std::to_string(r.code.Value()), r.name.Value()};
    }
    case TableKind::Setups: break;
  }
  return {};
}

}  // namespace zep
