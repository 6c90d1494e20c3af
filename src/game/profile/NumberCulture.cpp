/*
 * Formats whole numbers with grouped thousands, using separators held in a NumberCulture. One
 * process-wide culture sits behind Current and SetCurrent; FormatGroupedInteger does not read it,
 * so callers pass the culture they want.
 */
#include "game/profile/NumberCulture.hpp"

#include <utility>

#if defined(__linux__) || defined(__APPLE__)
#include <langinfo.h>
#include <locale.h>
#endif

namespace game {

namespace {
// Built on first use, so it starts with the struct's defaults. Current hands out a reference to
// this object, so a later SetCurrent shows through references already held.
NumberCulture& CurrentCulture() {
  static NumberCulture culture;
  return culture;
}
}  // namespace

NumberCulture NumberCulture::FromSeparator(std::string separator) {
  NumberCulture culture;
  if (!separator.empty()) culture.groupSeparator = std::move(separator);
  return culture;
}

NumberCulture NumberCulture::FromSystemLocale() {
#if defined(__linux__) || defined(__APPLE__)
  // Read without switching the process locale: number parsing elsewhere relies on "C".
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (!locale) return Invariant();
  const char* separator = nl_langinfo_l(THOUSEP, locale);
  // The separator text belongs to the locale, so it is copied into the culture before freelocale.
  NumberCulture culture = FromSeparator(separator ? separator : "");
  freelocale(locale);
  return culture;
#else
  return Invariant();
#endif
}

const NumberCulture& NumberCulture::Current() { return CurrentCulture(); }
void NumberCulture::SetCurrent(NumberCulture culture) { CurrentCulture() = std::move(culture); }

std::string FormatGroupedInteger(std::int64_t value, const NumberCulture& culture) {
  // Work on the magnitude as unsigned so the most negative value does not overflow.
  std::uint64_t magnitude = value < 0 ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out = value < 0 ? culture.negativeSign : std::string();
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in when the digits left are a multiple of three: 1234567 gets one at i = 1
    // and i = 4, giving 1,234,567. Testing i > 0 keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += culture.groupSeparator;
    out += digits[i];
  }
  return out;
}

}  // namespace game
