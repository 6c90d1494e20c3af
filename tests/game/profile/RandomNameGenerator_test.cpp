/*
 * Checks the generator's word lists, its draw of an adjective and a noun joined by a space, and
 * the clean-up of typed names. The draw is tested with scripted number sources for exact results,
 * with the seeded engine source for repeatability, and by sampling for the general rules. The
 * longest possible name is measured too, which ties the lists to the length limit of the clean-up.
 */
#include "game/profile/RandomNameGenerator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"

namespace game {
namespace {

using Gen = RandomNameGenerator;

TEST(RandomNameGenerator, WordListsAreTheGameOnes) {
  EXPECT_EQ(Gen::adjectives.front(), "abundant");
  EXPECT_EQ(Gen::adjectives.back(), "white");
  EXPECT_EQ(Gen::nouns.front(), "anchovy");
  EXPECT_EQ(Gen::nouns.back(), "zebra");
  // A word listed twice fills two indices, so an even draw picks it twice as often; removing the
  // duplicate would also shift the indices after it.
  for (const char* doubled : {"hot", "green", "white"}) {
    EXPECT_EQ(std::count(Gen::adjectives.begin(), Gen::adjectives.end(), doubled), 2) << doubled;
  }
  for (const char* word : {"wide-eyed", "uninterested", "brave"}) {
    EXPECT_EQ(std::count(Gen::adjectives.begin(), Gen::adjectives.end(), word), 1) << word;
  }
  for (const char* word : {"t-rex", "narwhall", "artichoke", "otter"}) {
    EXPECT_EQ(std::count(Gen::nouns.begin(), Gen::nouns.end(), word), 1) << word;
  }
}

TEST(RandomNameGenerator, DrawsAdjectiveThenNounOverWholeLists) {
  std::vector<std::pair<int, int>> ranges;
  // Index 0 picks the first adjective, and 224 under the bound 225 picks the last noun, so the
  // upper bound is exclusive.
  std::vector<int> answers{0, 224};
  auto scripted = [&](int lo, int hi) {
    ranges.emplace_back(lo, hi);
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  };
  EXPECT_EQ(Gen::GenerateRandomName(scripted), "abundant zebra");
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 203}, {0, 225}}));

  // An out-of-range source must not read past the lists.
  EXPECT_EQ(Gen::GenerateRandomName([](int, int hi) { return hi; }), "white zebra");

  // Without a source the run's seeded engine::Random decides, so a seeded run repeats its names.
  engine::Random::InitState(42);
  const std::string first = Gen::GenerateRandomName();
  engine::Random::InitState(42);
  EXPECT_EQ(Gen::GenerateRandomName(), first);
}

TEST(RandomNameGenerator, EveryNameIsShortCleanAndFromTheLists) {
  std::size_t longest = 0;
  for (std::string_view a : Gen::adjectives) {
    for (std::string_view n : Gen::nouns) longest = std::max(longest, a.size() + 1 + n.size());
  }
  // That is 12 letters, a space and 9 letters, which stays below the cut at 30 units.
  EXPECT_EQ(longest, 22u);  // e.g. "uninterested artichoke"

  for (int i = 0; i < 200; ++i) {
    const std::string name = Gen::GenerateRandomName();
    // The split at the first space relies on adjectives without spaces; hyphenated ones such as
    // "wide-eyed" are fine.
    const std::size_t space = name.find(' ');
    ASSERT_NE(space, std::string::npos) << name;
    EXPECT_NE(std::find(Gen::adjectives.begin(), Gen::adjectives.end(), name.substr(0, space)), Gen::adjectives.end());
    EXPECT_NE(std::find(Gen::nouns.begin(), Gen::nouns.end(), name.substr(space + 1)), Gen::nouns.end());
    EXPECT_EQ(Gen::ValidateNameString(name), name);
  }
}

TEST(RandomNameGenerator, ValidateRemovesIllegalCharactersAndCutsAt30Units) {
  const std::string a30(30, 'a');
  const std::string e30 = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "\xC3\xA9";  // é: one UTF-16 unit, two bytes
    return s;
  }();
  const std::string bow = "\xF0\x9F\x8F\xB9";  // outside the BMP: two UTF-16 units
  struct Case {
    std::string in, out;
  };
  // The limit counts UTF-16 units, not bytes: 30 two-byte letters are 60 bytes and still fit.
  // After 28 letters the bow fills units 29 and 30; after 29 it would need unit 31, so it is
  // dropped whole.
  const Case cases[] = {
      {"Ro\"b\\in's", "Robins"},
      {std::string("a\0b\nc", 5), "abc"},
      {"", ""},
      {"\"\\'\n", ""},
      {"tab\tkept", "tab\tkept"},
      {a30, a30},
      {std::string(40, 'b'), std::string(30, 'b')},
      {"\"" + a30 + "\"", a30},  // removal happens before the cut
      {e30 + "x", e30},
      {std::string(28, 'a') + bow, std::string(28, 'a') + bow},
      {std::string(29, 'a') + bow, std::string(29, 'a')},  // never half a character
  };
  for (const Case& c : cases) EXPECT_EQ(Gen::ValidateNameString(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace game
