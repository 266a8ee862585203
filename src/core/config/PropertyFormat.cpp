// Export texts of properties: the dataset export writes header values with these.
#include "app/DateText.h"
#include "app/ValueFormat.h"
#include "config/Property.h"

namespace zep {
namespace {

// The unit a formatted value carries: the descriptor's fixed unit wins, the caller's source unit
// is used only when the descriptor asks for it, and otherwise there is none.
std::string_view UnitOf(const CPropertyInfo& info, std::string_view sourceUnit) {
  if (!info.unit.empty()) return info.unit;
  if (info.unitFromSource) return sourceUnit;
  return {};
}

}  // namespace

// Export texts are turned back into the device-record form, and the kind's SetFromText then checks
// them, so the refusal rules live in one place.
bool CProperty::SetFromFormattedText(std::string_view text, const PropertyTextFormat& format) {
  switch (Kind()) {
    case PropertyKind::Frequency:
    case PropertyKind::Real: {
      std::string t(text);
      // Only a decimal symbol other than "." is replaced, so "935,2" with "," becomes "935.2"; an
      // empty symbol leaves the text as it is.
      if (!format.decimalSymbol.empty() && format.decimalSymbol != ".") t = ReplaceAll(t, format.decimalSymbol, ".");
      return SetFromText(t);
    }
    case PropertyKind::Date: {
      // An empty export date reads as the default stored date: day 1, month 1, year offset 0.
      if (text.empty()) return SetFromText("01.01.00");
      std::string shortText;
      // A text that does not match format.datePattern is refused before SetFromText, so the value
      // is not touched.
      if (!ParseDatePattern(text, format.datePattern, shortText)) return false;
      return SetFromText(shortText);
    }
    case PropertyKind::Time: {
      std::string shortText;
      // Time reading ignores format.timeFormat and goes through the locale time parser.
      if (!ParseLocaleTime(text, shortText)) return false;
      return SetFromText(shortText);
    }
    default:
      return SetFromText(text);
  }
}

// Each case casts by Kind(), so a descriptor's kind must match the class it is given to.
std::string CProperty::ToFormattedText(const PropertyTextFormat& format, std::string_view sourceUnit,
                                       bool display) const {
  switch (Kind()) {
    case PropertyKind::Frequency: {
      double v = static_cast<const CFrequencyProperty*>(this)->Value();
      return FormatMeasuredValue(v, UnitOf(*info_, sourceUnit), display, format.decimalSymbol);
    }
    case PropertyKind::Real: {
      float v = static_cast<const CRealProperty*>(this)->Value();
      return FormatMeasuredValue(v, UnitOf(*info_, sourceUnit), display, format.decimalSymbol);
    }
    case PropertyKind::Date: {
      const auto* d = static_cast<const CDateProperty*>(this);
      DateTimeParts parts;
      parts.day = d->Day();
      parts.month = d->Month();
      // The stored year counts from 2000: offset 24 puts 2024 into the parts.
      parts.year = 2000 + d->YearOffset();
      return FormatDateTimePattern(format.dateFormat, parts);
    }
    case PropertyKind::Time: {
      const auto* t = static_cast<const CTimeProperty*>(this);
      DateTimeParts parts;
      parts.hour = t->Hour();
      parts.minute = t->Minute();
      parts.second = t->Second();
      return FormatDateTimePattern(format.timeFormat, parts);
    }
    default:
      // Text, choice and integer kinds export their device-record form, and sourceUnit and display
      // play no part.
      return ToText();
  }
}

}  // namespace zep
