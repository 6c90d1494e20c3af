/*
 * Splits a tick count into days, hours, minutes and seconds and prints two neighbouring units.
 */
#include "game/profile/HandyFormatting.hpp"

namespace game {

std::string HandyFormatting::GetFormattedTime(TimeSpan timer) {
  using std::chrono::duration_cast;
  const std::int64_t totalSeconds = duration_cast<std::chrono::seconds>(timer).count();
  const std::int64_t days = totalSeconds / 86'400;
  // 100,000 seconds are 27 whole hours, and 27 % 24 leaves 3 beside 1 day: "1d 3h".
  const std::int64_t hours = totalSeconds / 3'600 % 24;
  const std::int64_t minutes = totalSeconds / 60 % 60;
  const std::int64_t seconds = totalSeconds % 60;
  auto two = [](std::int64_t a, const char* ua, std::int64_t b, const char* ub) {
    return std::to_string(a) + ua + " " + std::to_string(b) + ub;
  };
  // The smaller unit is printed even when zero: 3,600 seconds give "1h 0m".
  if (days > 0) return two(days, "d", hours, "h");
  if (hours > 0) return two(hours, "h", minutes, "m");
  return two(minutes, "m", seconds, "s");
}

}  // namespace game
