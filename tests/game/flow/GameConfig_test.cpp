/*
 * Checks how a level list turns progress into a scene path, how a level name turns back into
 * progress, and how the list is read from JSON. Most tests are tables of cases run through one
 * loop, with the case printed on failure. Tutorials come first and are played once; the levels
 * after them repeat without end, so the reverse lookup is exact for the first pass only. The last
 * test reads the shipped asset, so a broken edit to that file fails here too.
 */
#include "game/flow/GameConfig.hpp"

#include "engine/assets/AssetPaths.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace game {
namespace {

GameConfig Make(std::vector<std::string> tutorials, std::vector<std::string> levels) {
  GameConfig config;
  for (auto& name : tutorials) config.tutorialLevels.push_back(SceneReference::Named(name));
  for (auto& name : levels) config.levels.push_back(SceneReference::Named(name));
  return config;
}

// Repeats the rule by which a bare name gets its path, so the tables can list names alone.
std::string PathOf(const std::string& name) { return "scenes/" + name + ".json"; }

// Progress below the number of tutorials picks a tutorial; beyond that the index is (progress -
// tutorials) mod levels. With one tutorial and three levels, progress 5 gives (5 - 1) mod 3 = 1,
// which is "B".
TEST(GameConfig, ProgressPicksTutorialsOnceThenLoopsTheLevels) {
  struct Case {
    GameConfig config;
    int progress;
    std::string expected;  // scene name, or "" for nothing to load
  };
  const GameConfig one = Make({"Tutorial"}, {"A", "B", "C"});
  const GameConfig three = Make({"T0", "T1", "T2"}, {"A", "B"});
  const Case cases[] = {
      {one, 0, "Tutorial"}, {one, 1, "A"}, {one, 2, "B"}, {one, 3, "C"}, {one, 4, "A"}, {one, 5, "B"},
      {one, 1000, "A"},  // 999 mod 3 = 0
      {one, INT_MAX, "A"},  // (2^31 - 2) mod 3 = 0, no overflow on the way
      {three, 0, "T0"}, {three, 1, "T1"}, {three, 2, "T2"}, {three, 3, "A"}, {three, 4, "B"}, {three, 5, "A"},
      {Make({}, {"A", "B"}), 0, "A"},
      {Make({}, {"A", "B"}), 3, "B"},
      // A damaged profile or an incomplete list must not index outside the lists.
      {one, -1, "Tutorial"},
      {Make({}, {"A"}), INT_MIN, "A"},
      {Make({"Tutorial"}, {}), 0, "Tutorial"},
      {Make({"Tutorial"}, {}), 1, ""},
      {Make({}, {}), 0, ""},
  };
  for (const Case& c : cases) {
    // An empty expectation stays empty, since PathOf would turn it into "scenes/.json".
    const std::string expected = c.expected.empty() ? "" : PathOf(c.expected);
    EXPECT_EQ(c.config.GetLevelToLoadBasedOnProgress(c.progress), expected) << "progress " << c.progress;
  }
}

// A name found among the levels gives the number of tutorials plus its position: "B" is 3 + 2 = 5.
// An unknown name gives 0, the same answer as the first tutorial, so callers cannot tell the two
// apart.
TEST(GameConfig, LevelNameGivesTheProgressItIsPlayedAt) {
  GameConfig config = Make({"Tutorial", "Intro", "Shared"}, {"A", "Shared", "B", "A"});
  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {
      {"Tutorial", 0}, {"Intro", 1},
      {"Shared", 2},  // the tutorial list is searched first
      {"A", 3},       // first match in levels, after the 3 tutorial levels
      {"B", 5},
      {"Unknown", 0}, {"", 0}, {"a", 0},  // names compare exactly
  };
  for (const Case& c : cases) EXPECT_EQ(config.CalculateLevelIndexBasedOnLevelName(c.name), c.index) << c.name;

  // Inside the first pass over the levels the two operations undo each other.
  const GameConfig plain = Make({"T0", "T1"}, {"A", "B", "C"});
  // The range stops at 2 tutorials + 3 levels = 5. Progress 5 would load "A" again, whose name
  // leads back to 2.
  for (int p = 0; p < 5; ++p) {
    const std::string path = plain.GetLevelToLoadBasedOnProgress(p);
    // The prefix has 7 characters and the suffix 5, so 12 are dropped: "scenes/T0.json" has 14,
    // which leaves the 2 of "T0".
    const std::string name = path.substr(7, path.size() - 12);  // "scenes/" NAME ".json"
    EXPECT_EQ(plain.CalculateLevelIndexBasedOnLevelName(name), p);
  }
}

TEST(GameConfig, ReadsNamesAndExplicitPathsFromJson) {
  std::string error;
  auto config = GameConfig::FromJson(R"({
    "tutorialLevels": ["Tutorial"],
    "levels": ["1 1", {"name": "Boss", "path": "scenes/boss/arena.json"}, {"name": "Plain"}]
  })", &error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->tutorialLevels, (std::vector{SceneReference{"Tutorial", "scenes/Tutorial.json"}}));
  const std::vector<SceneReference> levels = {
      {"1 1", "scenes/1 1.json"}, {"Boss", "scenes/boss/arena.json"}, {"Plain", "scenes/Plain.json"}};
  EXPECT_EQ(config->levels, levels);
  // One tutorial comes first, so progress 2 is levels[1], and its explicit path wins over one made
  // from the name.
  EXPECT_EQ(config->GetLevelToLoadBasedOnProgress(2), "scenes/boss/arena.json");

  // Both lists may be left out; that is an empty config and not an error.
  auto empty = GameConfig::FromJson("{}", &error);
  ASSERT_TRUE(empty) << error;
  EXPECT_TRUE(empty->tutorialLevels.empty() && empty->levels.empty());
}

TEST(GameConfig, MalformedJsonIsRefusedWithItsLocation) {
  struct Case {
    const char* text;
    const char* where;  // part of the message
  };
  const Case cases[] = {
      {R"(["Tutorial"])", "expected one JSON object"},
      {R"({"levels": ["A",)", "parse error"},
      {R"({"level": ["A"]})", "unknown key 'level'"},
      {R"({"levels": "A"})", "levels: expected a list"},
      {R"({"levels": ["A", 3]})", "levels[1]: expected a scene name"},
      {R"({"tutorialLevels": [""]})", "tutorialLevels[0]: empty scene name"},
      {R"({"levels": [{"path": "scenes/a.json"}]})", "levels[0]: \"name\" must be"},
      {R"({"levels": [{"name": "A", "path": 5}]})", "levels[0]: \"path\" must be"},
      {R"({"levels": [{"name": "A", "file": "a"}]})", "levels[0]: unknown key 'file'"},
      {"", "parse error"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(GameConfig::FromJson(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(GameConfig, ShippedConfigLoads) {
  std::string error;
  auto config = GameConfig::LoadFile((engine::AssetPaths::Root() / GameConfig::kAssetPath).string(), &error);
  ASSERT_TRUE(config) << error;
  EXPECT_FALSE(config->tutorialLevels.empty());
  EXPECT_FALSE(config->levels.empty());

  // A file that cannot be read is reported with its path, so the message alone tells which one it
  // was.
  EXPECT_FALSE(GameConfig::LoadFile("/no/such/GameConfig.json", &error));
  EXPECT_NE(error.find("/no/such/GameConfig.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
