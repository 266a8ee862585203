/*
 * Builds a record's setting section for the tests: the type picks a bit, and the dataset setting
 * table decides, in its own order, which titles appear for that type and generation; their texts
 * come from the defaults or the overrides, then the caller's values follow.
 */
#pragma once
// Builds "DL_DATA?" reply texts the way the device lays them out, for the record tests.
#include "datalog/DatasetSettingTable.h"

#include <map>
#include <string>
#include <vector>

namespace zep::test {

// Device texts of every setting title.
inline std::map<int, std::string> DefaultSettingTexts(const std::string& type) {
  return {{340, type},         {341, "MAN"},      {342, "07.03.07"}, {343, "14:05:30"}, {344, "100000"},
          {345, "300000"},     {312, "9.352e+008"}, {377, "100000"}, {375, "-20"},      {379, "dBm"},
          {378, "ACT"},        {384, "RMS"},      {769, "TIME"},     {770, "120"},      {376, "16"},
          {385, "0.96"},       {386, "AV"},       {387, "OV"},       {771, "3"},        {785, "ON"},
          {388, "10.5"},       {346, "0"},        {347, "60"},       {389, "120"},      {448, "DETAIL"},
          {391, "NUM"},        {392, "BARS"},     {393, "FAST"},     {394, "VALUE"},    {395, "2"},
          {396, "OFF"},        {397, "VALUE"},    {398, "X"},        {399, "ICNIRP"},   {400, "Services"},
          {401, "Cells"},      {348, "on device"}, {402, "A-0001"},  {403, "01.02.06"}, {404, "1.5.7"},
          {405, "Cab1"},       {406, "C-9"},      {407, "02.02.06"}, {408, "Ant1"},     {409, "N-7"},
          {410, "03.02.06"}};
}

// One bit per type, matched against each row's type mask: TAB gives 2, UTAB 16; an unknown name
// gives 0 and selects no row.
inline int TypeCodeOf(const std::string& type) {
  const char* names[] = {"SPEC", "TAB", "LIST", "VAL", "UTAB"};
  for (int i = 0; i < 5; ++i)
    if (type == names[i]) return 1 << i;
  return 0;
}

// The setting section of a record of `type` in generation `gen`, then `values` (already joined by ",").
inline std::string RecordText(const std::string& type, int gen, const std::string& values,
                              std::map<int, std::string> overrides = {}) {
  auto texts = DefaultSettingTexts(type);
  for (auto& [k, v] : overrides) texts[k] = v;
  const int code = TypeCodeOf(type);
  // From generation 2 the section starts with "5,1,1", so the first setting then needs a leading
  // comma.
  std::string out = gen >= 2 ? "5,1,1" : "";
  bool first = out.empty();
  for (const auto& row : DatasetSettingTable()) {
    if ((row.typeMask & code) == 0) continue;
    // An endGeneration of 0 keeps the row from firstGeneration on; otherwise the range is
    // half-open, so first 2 and end 4 cover generations 2 and 3.
    bool present = row.endGeneration ? (gen >= row.firstGeneration && gen < row.endGeneration)
                                     : gen >= row.firstGeneration;
    if (!present) continue;
    if (!first) out += ",";
    out += texts[row.info->titleId];
    first = false;
  }
  if (!values.empty()) out += "," + values;
  return out;
}

}  // namespace zep::test
