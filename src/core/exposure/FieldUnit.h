#pragma once
// Dataset units as field quantities: the E field in V/m, the H field in A/m.
#include <string_view>

namespace zep {

enum class FieldQuantity { None, E, H };

// E for dBV/m, dBmV/m, dBuV/m, V/m and the power densities W/m^2, W/cm^2 (taken as far-field
// E = sqrt(S * Z0)); H for dBA/m and A/m; None for the rest (dBm, dBV, dBmV, dBuV, %, A).
FieldQuantity QuantityOfUnit(std::string_view unit);

// A value in `unit` as its field (V/m or A/m); 0 for units that are not field strengths.
double ToField(double value, std::string_view unit);
// The inverse: a field (V/m or A/m) in `unit`, for drawing a limit in the dataset's unit.
double FromField(double field, std::string_view unit);

}  // namespace zep
