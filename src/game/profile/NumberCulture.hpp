#pragma once
#include <cstdint>
#include <string>

namespace game {

/// The parts of the device culture that number formatting needs. The platform sets the current
/// culture from the system locale; until then it is the invariant (English) one.
struct NumberCulture {
  std::string groupSeparator = ",";  // UTF-8; some cultures use a non-breaking space
  std::string negativeSign = "-";

  static NumberCulture Invariant() { return {}; }
  static const NumberCulture& Current();
  static void SetCurrent(NumberCulture culture);
};

/// `value` in decimal with thousands grouped and no decimals (the "#,##0" pattern).
std::string FormatGroupedInteger(std::int64_t value, const NumberCulture& culture);

}  // namespace game
