#pragma once
#include <cstdint>
#include <string>

namespace game {

/// The parts of the device culture that number formatting needs. The app sets the current
/// culture from the system locale at start; until then it is the invariant (English) one.
struct NumberCulture {
  std::string groupSeparator = ",";  // UTF-8; some cultures use a non-breaking space
  std::string negativeSign = "-";

  static NumberCulture Invariant() { return {}; }
  /// The culture of a locale whose thousands separator is `separator` (UTF-8). A locale that
  /// groups nothing (C, POSIX) gives the invariant comma, as "#,##0" does there.
  static NumberCulture FromSeparator(std::string separator);
  /// The culture of the process's locale settings (LC_ALL, LC_NUMERIC, LANG); the invariant one
  /// when the locale is not installed or not known on this platform.
  static NumberCulture FromSystemLocale();
  static const NumberCulture& Current();
  static void SetCurrent(NumberCulture culture);
};

/// `value` in decimal with thousands grouped and no decimals (the "#,##0" pattern).
std::string FormatGroupedInteger(std::int64_t value, const NumberCulture& culture);

}  // namespace game
