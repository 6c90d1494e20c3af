/*
 * Checks how the data folder is chosen from three environment variables and created on demand.
 * Environment variables belong to the whole process, so each test first makes an Environment
 * object, whose destructor restores them even when an assertion leaves the test early.
 */
#include "engine/core/DataFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <filesystem>
#include <optional>

namespace engine {
namespace {

/// Sets the three variables for one case and puts the old values back afterwards.
class Environment {
 public:
  Environment() {
    // A variable that was not set stays nullopt here, so the destructor unsets it again instead of
    // leaving it empty.
    for (int i = 0; i < 3; ++i)
      if (const char* v = std::getenv(kNames[i])) saved_[i] = v;
  }
  ~Environment() {
    for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  static constexpr const char* kNames[3] = {"BLINKBOW_DATA_DIR", "XDG_DATA_HOME", "HOME"};

 private:
  std::optional<std::string> saved_[3];
};

TEST(DataFolder, FollowsTheVariablesInOrder) {
  struct Case {
    const char* dataDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty own variable counts as unset (third row), and a relative XDG path is passed over in
  // favour of HOME (fourth row).
  const Case cases[] = {
      {"/d/own", "/x", "/h", "/d/own"},
      {nullptr, "/x", "/h", "/x/blinkbow"},
      {"", "/x", "/h", "/x/blinkbow"},
      {nullptr, "relative", "/h", "/h/.local/share/blinkbow"},
      {nullptr, nullptr, "/h", "/h/.local/share/blinkbow"},
      {nullptr, nullptr, nullptr, ""},
  };
  Environment restore;
  for (const Case& c : cases) {
    Environment::Set("BLINKBOW_DATA_DIR", c.dataDir);
    Environment::Set("XDG_DATA_HOME", c.xdg);
    Environment::Set("HOME", c.home);
    EXPECT_EQ(DataFolderPath(), c.expected) << (c.dataDir ? c.dataDir : "-") << " " << (c.xdg ? c.xdg : "-");
  }
  // The last row left all three variables unset, so there is no folder to fall back on and the
  // reason must be reported.
  std::string error;
  EXPECT_EQ(DefaultDataFolder(&error), "");
  EXPECT_FALSE(error.empty());
}

TEST(DataFolder, IsCreatedWhenMissing) {
  namespace fs = std::filesystem;
  Environment restore;
  // mkdtemp writes the final name over the X's, so the string must be modifiable.
  std::string pattern = (fs::temp_directory_path() / "blinkbow-data-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // Neither "share" nor the folder below it exists yet, so both levels have to be created.
  const fs::path xdg = fs::path(pattern) / "share";
  Environment::Set("BLINKBOW_DATA_DIR", nullptr);
  Environment::Set("XDG_DATA_HOME", xdg.c_str());
  // Old text in the string shows that success clears it.
  std::string error = "stale";
  EXPECT_EQ(DefaultDataFolder(&error), (xdg / "blinkbow").string());
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(fs::is_directory(xdg / "blinkbow"));

  Environment::Set("BLINKBOW_DATA_DIR", (xdg / "blinkbow").c_str());  // exists already
  EXPECT_EQ(DefaultDataFolder(&error), (xdg / "blinkbow").string());
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace engine
