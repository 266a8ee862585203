#include "app/NumberText.h"
#include "config/Property.h"

namespace zep {

// TEMPORARY until the shared value formatting is on main.
bool CProperty::SetFromFormattedText(std::string_view text, const PropertyTextFormat& /*format*/) {
  return SetFromText(text);
}

std::string CProperty::ToFormattedText(const PropertyTextFormat& /*format*/, std::string_view /*sourceUnit*/,
                                       bool /*display*/) const {
  return ToText();
}

}  // namespace zep
