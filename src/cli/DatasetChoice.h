#pragma once
// The --datasets choice of zep readout: "all" or numbers and ranges ("1,3-5").
#include <cstddef>
#include <string>
#include <vector>

namespace zep::cli {

// Rows (0-based) of the datasets `choice` names, each 1-based number within 1..count. False with
// the message in `error` for a malformed item or a number the device does not hold.
// Whether `choice` is "all" or well-formed numbers and ranges, before the device's datasets are known.
// False with the message in `error`.
bool CheckDatasetChoiceSyntax(const std::string& choice, std::string& error);
bool ParseDatasetChoice(const std::string& choice, std::size_t count, std::vector<std::size_t>& rows,
                        std::string& error);

}  // namespace zep::cli
