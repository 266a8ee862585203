# Writes the string-table files into one C++ source as raw string literals.
set(body "// Generated from resources/strings/*.tsv; do not edit.\n#include <string_view>\n#include <vector>\nnamespace zep::detail {\nstd::vector<std::string_view> BuiltinStringFiles() {\n  return {\n")
foreach(f IN LISTS INPUTS)
  file(READ ${f} content)
  string(APPEND body "    std::string_view(R\"ZEPSTRINGS(${content})ZEPSTRINGS\"),\n")
endforeach()
string(APPEND body "  };\n}\n}  // namespace zep::detail\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
