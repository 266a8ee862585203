#pragma once
#include <string>

namespace zep {

// "major.minor.patch" of the program, compiled in from the project version.
std::string ProgramVersionText();

}  // namespace zep
