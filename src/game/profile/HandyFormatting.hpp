#pragma once
// Durations for people: the two most significant units of a time span ("1d 4h", "3h 12m",
// "5m 9s").
#include <chrono>
#include <cstdint>
#include <string>

namespace game {

/// 100-nanosecond ticks, the unit the profile's dates use.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class HandyFormatting {
 public:
  /// Days and hours when there are days, else hours and minutes when there are hours, else
  /// minutes and seconds. Each unit is the span's component (hours 0-23, minutes and seconds
  /// 0-59), not its total; a negative span has negative components, truncated towards zero.
  static std::string GetFormattedTime(TimeSpan timer);
};

}  // namespace game
