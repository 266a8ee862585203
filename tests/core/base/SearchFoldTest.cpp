#include <gtest/gtest.h>

#include "base/SearchFold.h"

namespace zep {
namespace {

TEST(SearchFold, CaseAndAccentsDoNotCountOtherTextStays) {
  struct Case {
    const char* text;
    const char* folded;
  } cases[] = {
      {"B\xC3\xBCro", "buro"},                       // "Büro"
      {"B\xC3\x9CRO OST", "buro ost"},               // "BÜRO OST"
      {"Bu\xCC\x88ro", "buro"},                      // "Büro" with a combining diaeresis
      {"Stra\xC3\x9F" "e", "strasse"},               // "Straße"
      {"\xC3\x86gir \xC5\x92uvre", "aegir oeuvre"},  // "Ægir Œuvre"
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "lodz"},      // "Łódź"
      {"\xC4\x8C" "esk\xC3\xA9", "ceske"},           // "České"
      {"Buero", "buero"},                            // spelt out: stays apart from "Büro"
      {"3 \xC3\x97 4 \xE2\x82\xAC", "3 \xC3\x97 4 \xE2\x82\xAC"},  // "×" and "€" are no letters
      {"\xCE\xA9 \xD0\x96", "\xCE\xA9 \xD0\x96"},    // Greek and Cyrillic as they are
      {"bad \xC3 \xFF \xC0\xAF end", "bad \xC3 \xFF \xC0\xAF end"},  // no UTF-8: the bytes stay
      {"cut \xC3", "cut \xC3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldForSearch(c.text), c.folded) << c.text;
}

}  // namespace
}  // namespace zep
