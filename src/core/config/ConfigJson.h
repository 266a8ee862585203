#pragma once
// The configuration as JSON text: a documented, diff-friendly form of a .zep/.zel document.
// Reading it applies the limits and rules of the editor, so every file written from it is one the
// program itself could have produced.
#include <stdexcept>
#include <string>
#include <string_view>

#include "config/ConfigDoc.h"

namespace zep {

// The value of "format" in every configuration JSON text.
constexpr std::string_view kConfigJsonFormat = "zep-tools-configuration";
constexpr int kConfigJsonVersion = 1;

class ConfigJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string ConfigToJson(const CAbstractConfigDoc& doc);
// Fills an empty document; throws ConfigJsonError naming the item and field (the document is then
// empty). Texts larger than kMaxConfigJsonBytes are refused.
void ConfigFromJson(CAbstractConfigDoc& doc, std::string_view json);

constexpr size_t kMaxConfigJsonBytes = 256u * 1024u * 1024u;

}  // namespace zep
