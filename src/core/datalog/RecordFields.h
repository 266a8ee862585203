#pragma once
// Field reading for dataset headers and records: every "," and every carriage return ends a field,
// fields are consumed from the front, numbers follow the device's rules.
#include <cstddef>
#include <string_view>
#include <vector>

namespace zep {

// Splits at "," and "\r"; views into `text`. A trailing separator adds an empty field; "" gives none.
void SplitRecordFields(std::string_view text, std::vector<std::string_view>& out);

// A real number: blanks trimmed, "," read as ".", the longest leading number (exponent "e" or "d");
// a zero result only from a zero literal ("0", "-0.00", "0,0", "0e5").
bool ParseRealField(std::string_view text, double& value);
// A whole decimal number (leading integer, 32 bits); zero only from a text of "0" characters.
bool ParseIntField(std::string_view text, int& value);

class FieldReader {
 public:
  explicit FieldReader(std::string_view text);

  std::size_t Remaining() const { return remaining_; }
  bool Skip(std::size_t count);
  bool Next(std::string_view& field);
  bool Real(double& value);
  bool Real(float& value);
  bool Int(int& value);
  // A count field; fails when it is negative.
  bool Count(int& value);
  // Keyword from a comma-free keyword list ("AV,OK"): index, compared without regard to case.
  bool Choice(std::string_view keywords, int& index);

 private:
  // Fields are found as they are read; only their number is counted up front.
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t remaining_ = 0;
};

}  // namespace zep
