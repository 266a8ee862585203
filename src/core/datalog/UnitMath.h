#pragma once
// Unit conversions the dataset code needs (to and from the linear quantity of a unit keyword).
#include <string_view>

namespace zep::dsunit {

double ToLinear(double value, std::string_view keyword);
double FromLinear(double linear, std::string_view keyword);

}  // namespace zep::dsunit
