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
// empty). Texts larger than MaxConfigJsonBytes(doc) are refused before they are parsed.
void ConfigFromJson(CAbstractConfigDoc& doc, std::string_view json);

constexpr size_t kMaxConfigJsonBytes = 256u * 1024u * 1024u;
// The largest text a document of this kind can come from: a configuration holds a few items per
// table, each of bounded size, so a larger text is refused before parsing (which takes several
// times the text's size in memory). A library has no item limit.
size_t MaxConfigJsonBytes(const CAbstractConfigDoc& doc);

}  // namespace zep
