#pragma once
// Locale-independent number texts for the wire, files and exports. Exponents always carry a sign and
// at least three digits ("9.352e+008"), the form device records and stored files use.
#include <string>

namespace zep {

// printf "%.<precision>g".
std::string FormatG(double value, int precision = 6);
// printf "%.<decimals>f".
std::string FormatFixed(double value, int decimals);
// printf "%.<decimals>e".
std::string FormatScientific(double value, int decimals);

}  // namespace zep
