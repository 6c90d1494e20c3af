/*
 * Checks how a currency amount becomes display text: a sprite tag chosen by the currency type, a
 * space, and the digits in groups of three. The separator comes from a culture that is either
 * passed in or read from one shared current culture, so a test that changes the shared one has to
 * put the invariant back. The last test covers how a culture is made from a separator or from the
 * system locale.
 */
#include "game/profile/CurrencyData.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "game/profile/CurrencyType.hpp"

namespace game {
namespace {

TEST(CurrencyData, ToStringGroupsThousandsWithTheCultureSeparator) {
  const NumberCulture english = NumberCulture::Invariant();
  const NumberCulture german{.groupSeparator = ".", .negativeSign = "-"};
  // This separator, a narrow no-break space, takes three bytes in UTF-8, so the grouping has to
  // insert a string and not a single char.
  const NumberCulture french{.groupSeparator = "\u202F", .negativeSign = "-"};
  struct Case {
    int amount;
    // A reference, so the cultures above must outlive the table.
    const NumberCulture& culture;
    const char* expected;
  };
  // Groups are counted from the right: 1234567 splits into 1, 234 and 567. The sign is no digit,
  // so -999 gets no separator. The smallest int is there because its magnitude, 2147483648,
  // doesn't fit in an int and plain negation would overflow.
  const Case cases[] = {
      {0, english, "<sprite=0> 0"},
      {999, english, "<sprite=0> 999"},
      {1000, english, "<sprite=0> 1,000"},
      {1500, english, "<sprite=0> 1,500"},
      {1234567, english, "<sprite=0> 1,234,567"},
      {-1500, english, "<sprite=0> -1,500"},
      {-999, english, "<sprite=0> -999"},
      {std::numeric_limits<int>::min(), english, "<sprite=0> -2,147,483,648"},
      {std::numeric_limits<int>::max(), english, "<sprite=0> 2,147,483,647"},
      {1234567, german, "<sprite=0> 1.234.567"},
      {123456, german, "<sprite=0> 123.456"},
      {1234567, french, "<sprite=0> 1\u202F234\u202F567"},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrencyData(c.amount, "Coins").ToString(c.culture), c.expected);
}

TEST(CurrencyData, IconFollowsTypeAndCurrentCulture) {
  EXPECT_EQ(CurrencyData(12000, "Gems").ToString(NumberCulture::Invariant()), "<sprite=1> 12,000");
  EXPECT_EQ(CurrencyData(5, "Trophies").ToString(NumberCulture::Invariant()), "<sprite=2> 5");
  // An unknown type falls back to sprite 0, the one used for coins.
  EXPECT_EQ(CurrencyData(5, "Stars").ToString(NumberCulture::Invariant()), "<sprite=0> 5");
  EXPECT_TRUE(CurrencyData(1, "Coins").IsCoin());
  // The type name is compared with case, so "coins" is not the coin currency.
  EXPECT_FALSE(CurrencyData(1, "coins").IsCoin());

  EXPECT_EQ(CurrencyData(1500, "Coins").ToString(), "<sprite=0> 1,500");
  NumberCulture::SetCurrent({.groupSeparator = "."});
  EXPECT_EQ(CurrencyData(1500, "Coins").ToString(), "<sprite=0> 1.500");
  // The current culture outlives this test, and later calls to ToString without an argument would
  // group with a dot if it were left set.
  NumberCulture::SetCurrent(NumberCulture::Invariant());
}

TEST(NumberCultureTest, ALocaleThatGroupsNothingKeepsTheComma) {
  EXPECT_EQ(NumberCulture::FromSeparator("").groupSeparator, ",");
  EXPECT_EQ(NumberCulture::FromSeparator(".").groupSeparator, ".");
  EXPECT_EQ(NumberCulture::FromSeparator("\u202F").groupSeparator, "\u202F");
  // The test runs under the C locale (or one that is not installed): the invariant comma.
  ::setenv("LC_ALL", "C", 1);
  EXPECT_EQ(FormatGroupedInteger(1500, NumberCulture::FromSystemLocale()), "1,500");
  ::unsetenv("LC_ALL");
}

}  // namespace
}  // namespace game
