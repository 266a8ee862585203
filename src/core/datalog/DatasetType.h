#pragma once
// What the program knows about each dataset type, in one place: its code and keyword, how to make
// its data object, which pages and plot it has, and how its values are laid out. Code that must
// tell the types apart asks this table instead of switching on the code.
#include <memory>
#include <span>
#include <string_view>

namespace zep {

class CDatasetData;

// How the measured values of a type are laid out; the plot and the exposure evaluation follow it.
enum class ValueShape {
  Spectrum,  // one value per frequency point from Fmin in steps of the resolution
  Bands,     // one value per service band, with Others and the meter's Total
  Series,    // values over time at one frequency, at a fixed time resolution
  Single,    // one value at one frequency, with a history over time
  Cells,     // one value (and a maximum) per scrambling code, with a history over time
};

// The page that shows the values of a type, beside the general page.
enum class ValuesPage { Values, Safety, List, Umts };

struct DatasetType {
  int code;                  // dstype::k...
  std::string_view keyword;  // "SPEC": the record's keyword, the archive's type column, the CLI's choice
  ValuesPage valuesPage;
  ValueShape shape;
  bool frequencyAxis;        // values sit at frequencies (spectrum points, bands)
  bool timeAxis;             // values sit at times (list entries, history records)
  bool hasOverdriveFlag;     // the record carries an overdrive flag for the whole dataset
  bool overdriveOnValues;    // ... and the values page shows it
  bool averagingInSeconds;   // the averaging amount is the list's average time, not a number or steps
  bool averageCompletion;    // the record says whether its averaging completed
  bool subFieldIsLength;     // the header's sub count holds the number of list entries
  std::unique_ptr<CDatasetData> (*create)();
};

// Every type, in code order (SPEC, TAB, LIST, VAL, UTAB).
std::span<const DatasetType> DatasetTypes();
// The entry of a type code; none for unknown codes.
const DatasetType* FindDatasetType(int code);
// The entry of a keyword, in any case ("spec", "SPEC"); none for unknown words.
const DatasetType* FindDatasetType(std::string_view keyword);

}  // namespace zep
