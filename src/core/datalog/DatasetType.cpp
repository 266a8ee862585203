/*
 * A fixed table of the five dataset types, searched linearly by code or by keyword. Each entry's
 * factory pointer is an instance of Make for that type's data class. Lookups return pointers into
 * the static table, so the pointers stay valid for the whole run.
 */
#include "datalog/DatasetType.h"

#include "datalog/DatasetData.h"
#include "datalog/DatasetSettingTable.h"

#include <array>
#include <cctype>

namespace zep {

namespace {

template <class T>
std::unique_ptr<CDatasetData> Make() {
  return std::make_unique<T>();
}

using VS = ValueShape;
using VP = ValuesPage;

// code, keyword, page, shape, frequency axis, time axis, overdrive, overdrive on values, averaging in s,
// completion, sub field is length, factory
const std::array<DatasetType, 5> kTypes{{
    {dstype::kSpec, "SPEC", VP::Values, VS::Spectrum, true, false, true, true, false, true, false, &Make<CSpecData>},
    {dstype::kTab, "TAB", VP::Safety, VS::Bands, true, false, true, false, false, true, false, &Make<CTabData>},
    {dstype::kList, "LIST", VP::List, VS::Series, false, true, false, false, true, false, true, &Make<CListData>},
    {dstype::kVal, "VAL", VP::Values, VS::Single, false, true, true, true, true, true, false, &Make<CValData>},
    {dstype::kUtab, "UTAB", VP::Umts, VS::Cells, false, true, true, false, false, true, false, &Make<CUtabData>},
}};

// Compares case-insensitively, so "spec" matches "SPEC", while "SPECX" fails at the length check.
// Each char is cast to unsigned char because std::toupper is undefined for negative values other
// than EOF.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Entries sit in ascending code order (1, 2, 4, 8, 16), so a code's position i satisfies code ==
// 2^i.
std::span<const DatasetType> DatasetTypes() { return kTypes; }

const DatasetType* FindDatasetType(int code) {
  for (const auto& t : kTypes)
    if (t.code == code) return &t;
  return nullptr;
}

const DatasetType* FindDatasetType(std::string_view keyword) {
  for (const auto& t : kTypes)
    if (SameWord(t.keyword, keyword)) return &t;
  return nullptr;
}

}  // namespace zep
