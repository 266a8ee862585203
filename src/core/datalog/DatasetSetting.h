#pragma once
// One typed setting of a dataset record or header: a value bound to a static descriptor that gives
// its kind, caption (string number), keyword list, limits and unit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

enum class SettingKind : std::uint8_t { Text, Frequency, Real, Choice, Integer, Date, Time };

// Where the "[%s]" of a caption and the unit of an exported number come from.
enum class UnitSource : std::uint8_t { None, Fixed, Record };

class SettingInfo {
 public:
  SettingInfo(int titleId, SettingKind kind);

  static SettingInfo Text(int titleId, int maxLength);
  static SettingInfo Choice(int titleId, std::string_view keywords, int displayListId = 0,
                            std::string_view fixedUnit = {});
  static SettingInfo Real(int titleId, int decimals, UnitSource unit, std::string_view fixedUnit = {});
  static SettingInfo Frequency(int titleId);
  static SettingInfo Integer(int titleId, int minimum, int maximum);

  int titleId;
  SettingKind kind;
  std::vector<std::string> keywords;  // choice
  int displayListId = 0;              // choice: string of the shown texts; 0 shows the keywords
  int maxLength = 0;                  // text, in characters
  int decimals = 0;                   // real
  UnitSource unitSource = UnitSource::None;
  std::string fixedUnit;
  bool ranged = false;  // integer
  int minimum = 0, maximum = 0;

  // Caption from the string table; "[%s]" filled with the fixed unit or `recordUnit`.
  std::string Caption(std::string_view recordUnitDisplay = {}) const;
};

class DatasetSetting {
 public:
  // A new date reads 01.01.00, a new time 00:00:00.
  explicit DatasetSetting(const SettingInfo* info) : info_(info) {
    if (info->kind == SettingKind::Date) a_ = b_ = 1;
  }

  const SettingInfo& Info() const { return *info_; }
  int TitleId() const { return info_->titleId; }
  SettingKind Kind() const { return info_->kind; }

  // Device text form in; a refused text leaves the value unchanged and answers false.
  bool SetFromText(std::string_view text);
  // Device text form out ("%g" numbers, "DD.MM.YY", "HH:MM:SS", keywords).
  std::string ToText() const;

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  double Number() const { return number_; }        // frequency and real (reals held as float)
  void SetNumber(double value);
  int Index() const { return a_; }                 // choice index, integer value
  void SetIndex(int index) { a_ = index; }
  const std::string& Keyword() const;              // choice
  std::string DisplayText() const;                 // choice: shown text of the selected keyword
  // Date: day, month, year offset from 2000. Time: hour, minute, second.
  int Part(int i) const { return i == 0 ? a_ : i == 1 ? b_ : c_; }
  void SetParts(int p0, int p1, int p2) { a_ = p0; b_ = p1; c_ = p2; }

  bool operator==(const DatasetSetting& other) const;

 private:
  const SettingInfo* info_;
  std::string text_;
  double number_ = 0;
  // Choice/integer: a_; date: day a_, month b_, year c_; time: hour a_, minute b_, second c_.
  int a_ = 0, b_ = 0, c_ = 0;
};

// A date property's year as a calendar year: offsets below 2000 count from 2000.
inline int CalendarYear(int year) { return year < 2000 ? year + 2000 : year; }

}  // namespace zep
