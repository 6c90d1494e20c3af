#include "game/profile/HandyFormatting.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace std::chrono_literals;

TEST(HandyFormatting, WritesTheTwoMostSignificantComponents) {
  const struct {
    TimeSpan span;
    const char* text;
  } cases[] = {
      {std::chrono::duration_cast<TimeSpan>(24h + 4h + 30min), "1d 4h"},
      {std::chrono::duration_cast<TimeSpan>(3h + 12min + 59s), "3h 12m"},
      {std::chrono::duration_cast<TimeSpan>(5min + 9s), "5m 9s"},
      {std::chrono::duration_cast<TimeSpan>(45s), "0m 45s"},
      {TimeSpan{0}, "0m 0s"},
      // Components, not totals: 49 hours are 2 days and 1 hour; 61 minutes 1 hour 1 minute.
      {std::chrono::duration_cast<TimeSpan>(49h + 59min), "2d 1h"},
      {std::chrono::duration_cast<TimeSpan>(61min + 30s), "1h 1m"},
      {std::chrono::duration_cast<TimeSpan>(24h), "1d 0h"},
      // Parts of a second do not round up.
      {std::chrono::duration_cast<TimeSpan>(59s + 999ms), "0m 59s"},
      {std::chrono::duration_cast<TimeSpan>(-(5min + 9s)), "-5m -9s"},
  };
  for (const auto& c : cases) EXPECT_EQ(HandyFormatting::GetFormattedTime(c.span), c.text) << c.text;
}

}  // namespace
}  // namespace game
