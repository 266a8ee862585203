#pragma once
// Text compared as a person searching means it: case and accents do not count, so "buro" finds
// "Büro" and "Buero" stays apart.
#include <string>
#include <string_view>

namespace zep {

// Lower case, Latin letters without their accents ("É" -> "e", "ß" -> "ss", "Æ" -> "ae"), combining
// accents dropped; other characters and bytes that are no UTF-8 stay as they are.
std::string FoldForSearch(std::string_view utf8);

}  // namespace zep
