#pragma once
// Typed properties: a value plus a pointer to a static descriptor that carries the caption, the
// limits and the unit. Items, rows, dataset headers and display settings are built from them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class BinaryStream;

enum class PropertyKind : std::uint8_t { Text, Frequency, Real, Choice, Integer, Date, Time };

struct CPropertyInfo {
  PropertyKind kind = PropertyKind::Text;
  std::string_view captionName{};      // string-table entry of the caption
  std::string_view captionArg{};       // fills the "%s" of the caption, when not empty
  int maxLength = 0;                 // text: characters
  int decimals = 0;                  // real: decimals shown
  std::string_view unit{};             // fixed unit text; empty for none
  bool unitFromSource = false;       // the unit is the one the caller passes (a dataset's unit)
  std::string_view keywords{};         // choice: comma-separated keywords
  std::string_view displayListName{};  // choice: string-table entry of the comma-separated shown list
  bool hasRange = false;             // integer: refuse values outside the range
  std::uint32_t range = 0;           // integer: maximum in the high, minimum in the low 16 bits

  int Minimum() const { return static_cast<std::int16_t>(range & 0xFFFF); }
  int Maximum() const { return static_cast<std::int16_t>(range >> 16); }
  static constexpr std::uint32_t PackRange(int minimum, int maximum) {
    return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(maximum)) << 16) |
           static_cast<std::uint16_t>(minimum);
  }
  std::vector<std::string> KeywordList() const;
  std::vector<std::string> DisplayList() const;
};

// How values are written to and read from export texts (the export settings of a dataset export).
struct PropertyTextFormat {
  std::string decimalSymbol = ".";
  std::string datePattern = "DD.MM.YY";  // pattern name read by SetFromFormattedText
  std::string dateFormat = "%d.%m.%y";   // %d %m %y %Y; other characters copied
  std::string timeFormat = "%H:%M:%S";   // %H %M %S; other characters copied
};

class CProperty {
 public:
  explicit CProperty(const CPropertyInfo* info) : info_(info) {}
  virtual ~CProperty() = default;

  virtual bool Equals(const CProperty& other) const = 0;
  virtual std::unique_ptr<CProperty> Clone() const = 0;
  // A refused text leaves the value unchanged and answers false.
  virtual bool SetFromText(std::string_view text) = 0;
  virtual bool SetFromFormattedText(std::string_view text, const PropertyTextFormat& format);
  std::string GetCaption() const;
  // The device-record form.
  virtual std::string ToText() const = 0;
  virtual std::string ToFormattedText(const PropertyTextFormat& format, std::string_view sourceUnit,
                                      bool display) const;
  // File record of the property.
  virtual void Serialize(BinaryStream& ar) = 0;

  const CPropertyInfo& Info() const { return *info_; }
  PropertyKind Kind() const { return info_->kind; }

 protected:
  CProperty(const CProperty&) = default;
  CProperty& operator=(const CProperty&) = default;

  const CPropertyInfo* info_;
};

class CTextProperty final : public CProperty {
 public:
  explicit CTextProperty(const CPropertyInfo* info, std::string value = {}) : CProperty(info), value_(std::move(value)) {}
  CTextProperty(const CTextProperty&) = default;
  CTextProperty& operator=(const CTextProperty&) = default;
  bool Equals(const CProperty& other) const override;
  std::unique_ptr<CProperty> Clone() const override { return std::make_unique<CTextProperty>(*this); }
  bool SetFromText(std::string_view text) override;
  std::string ToText() const override { return value_; }
  void Serialize(BinaryStream& ar) override;

  const std::string& Value() const { return value_; }
  // Stores the text without the length check (derived texts of the program itself).
  void SetValue(std::string value) { value_ = std::move(value); }

 private:
  std::string value_;  // UTF-8
};

class CFrequencyProperty final : public CProperty {
 public:
  explicit CFrequencyProperty(const CPropertyInfo* info, double hz = 0) : CProperty(info), value_(hz) {}
  CFrequencyProperty(const CFrequencyProperty&) = default;
  CFrequencyProperty& operator=(const CFrequencyProperty&) = default;
  bool Equals(const CProperty& other) const override;
  std::unique_ptr<CProperty> Clone() const override { return std::make_unique<CFrequencyProperty>(*this); }
  bool SetFromText(std::string_view text) override;
  std::string ToText() const override;
  void Serialize(BinaryStream& ar) override;

  double Value() const { return value_; }
  void SetValue(double hz) { value_ = hz; }

 private:
  double value_;
};

class CRealProperty final : public CProperty {
 public:
  explicit CRealProperty(const CPropertyInfo* info, float value = 0) : CProperty(info), value_(value) {}
  CRealProperty(const CRealProperty&) = default;
  CRealProperty& operator=(const CRealProperty&) = default;
  bool Equals(const CProperty& other) const override;
  std::unique_ptr<CProperty> Clone() const override { return std::make_unique<CRealProperty>(*this); }
  bool SetFromText(std::string_view text) override;
  std::string ToText() const override;
  void Serialize(BinaryStream& ar) override;

  float Value() const { return value_; }
  // Narrowed to float; values beyond the float range become infinite.
  void SetValue(double value);

 private:
  float value_;
};

class CChoiceProperty final : public CProperty {
 public:
  explicit CChoiceProperty(const CPropertyInfo* info, int index = 0) : CProperty(info), index_(index) {}
  CChoiceProperty(const CChoiceProperty&) = default;
  CChoiceProperty& operator=(const CChoiceProperty&) = default;
  bool Equals(const CProperty& other) const override;
  std::unique_ptr<CProperty> Clone() const override { return std::make_unique<CChoiceProperty>(*this); }
  bool SetFromText(std::string_view text) override;
  std::string ToText() const override;
  void Serialize(BinaryStream& ar) override;

  int Index() const { return index_; }
  // False for an index outside the keyword list.
  bool SetIndex(int index);
  // The shown text of the current choice ("E-Field").
  std::string DisplayText() const;

 private:
  int index_;
};

class CIntegerProperty final : public CProperty {
 public:
  explicit CIntegerProperty(const CPropertyInfo* info, std::int16_t value = 0) : CProperty(info), value_(value) {}
  CIntegerProperty(const CIntegerProperty&) = default;
  CIntegerProperty& operator=(const CIntegerProperty&) = default;
  bool Equals(const CProperty& other) const override;
  std::unique_ptr<CProperty> Clone() const override { return std::make_unique<CIntegerProperty>(*this); }
  bool SetFromText(std::string_view text) override;
  std::string ToText() const override;
  void Serialize(BinaryStream& ar) override;

  int Value() const { return value_; }
  void SetValue(int value) { value_ = static_cast<std::int16_t>(value); }

 private:
  std::int16_t value_;
};

class CDateProperty final : public CProperty {
 public:
  explicit CDateProperty(const CPropertyInfo* info) : CProperty(info) {}
  CDateProperty(const CDateProperty&) = default;
  CDateProperty& operator=(const CDateProperty&) = default;
  bool Equals(const CProperty& other) const override;
  std::unique_ptr<CProperty> Clone() const override { return std::make_unique<CDateProperty>(*this); }
  bool SetFromText(std::string_view text) override;
  std::string ToText() const override;
  void Serialize(BinaryStream& ar) override;

  int Day() const { return day_; }
  int Month() const { return month_; }
  int YearOffset() const { return year_; }  // year - 2000
  // False (value unchanged) outside day 1-31, month 1-12, year offset 0-99.
  bool Set(int day, int month, int yearOffset);

 private:
  int day_ = 1, month_ = 1, year_ = 0;
};

class CTimeProperty final : public CProperty {
 public:
  explicit CTimeProperty(const CPropertyInfo* info) : CProperty(info) {}
  CTimeProperty(const CTimeProperty&) = default;
  CTimeProperty& operator=(const CTimeProperty&) = default;
  bool Equals(const CProperty& other) const override;
  std::unique_ptr<CProperty> Clone() const override { return std::make_unique<CTimeProperty>(*this); }
  bool SetFromText(std::string_view text) override;
  std::string ToText() const override;
  void Serialize(BinaryStream& ar) override;

  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }
  bool Set(int hour, int minute, int second);

 private:
  int hour_ = 0, minute_ = 0, second_ = 0;
};

// Number of characters of a UTF-8 text (the unit of the text length limits).
size_t TextLength(std::string_view utf8);
// The fixed byte scrambling of stored texts; its own inverse.
std::string ScrambleText(std::string_view bytes);

}  // namespace zep
