// The loading screen: the percentage is the integer part of the polled progress, the callback
// comes once the scene is in, then the screen fades out.
#include "game/flow/LoadingScreenUi.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/ui/Label.hpp"
#include "game/support/SpineWorld.hpp"

namespace game {
namespace {

// A background build that reports the given progress values, one per step, then is done.
class ScriptedJob final : public engine::SceneLoadJob {
 public:
  explicit ScriptedJob(std::vector<float> steps) : steps_(std::move(steps)) {}
  float Step() override { return next_ < steps_.size() ? steps_[next_++] : 1.0f; }
  bool done() const override { return next_ >= steps_.size(); }
  const std::string& error() const override { return error_; }

 private:
  std::vector<float> steps_;
  size_t next_ = 0;
  std::string error_;
};

class ScriptedSource final : public engine::SceneSource {
 public:
  std::vector<float> steps;
  bool CanLoad(const std::string& name) const override { return name == "Slow"; }
  std::unique_ptr<engine::SceneLoadJob> Begin(const std::string&, engine::Scene&) override {
    return std::make_unique<ScriptedJob>(steps);
  }
};

class Loading : public ::testing::Test {
 protected:
  void SetUp() override {
    world.w.engine().scenes().SetSource(&source);
    gameUi = world.MakeGameUi();
    world.w.engine().scenes().DontDestroyOnLoad(&gameUi->gameObject());  // as the controller keeps it
    screen = gameUi->loadingScreenUi();
  }
  std::string Text() { return screen->progressText->text; }

  testing_support::SpineWorld world;
  ScriptedSource source;
  GameUi* gameUi = nullptr;
  LoadingScreenUi* screen = nullptr;
};

TEST_F(Loading, ShowsTheIntegerPartOfEachPolledProgress) {
  // The manager reports 90% of the build's own progress until the switch.
  source.steps = {0.5f, 0.55f, 1.1f, 1.0f};
  int calls = 0;
  screen->Init("Slow", [&] { ++calls; });
  EXPECT_EQ(Text(), "0%");
  EXPECT_TRUE(screen->gameObject().activeSelf());
  std::vector<std::string> seen;
  for (int i = 0; i < 6 && calls == 0; ++i) {
    world.w.Frames(1);
    seen.push_back(Text());
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "45%");
  EXPECT_EQ(seen[1], "49%");
  EXPECT_EQ(seen[2], "99%");  // 0.99 is not rounded up
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(world.ActiveSceneName(), "Slow");
  EXPECT_NE(Text(), "100%") << "the text keeps the last polled value";
  world.w.Seconds(0.3f);
  EXPECT_FALSE(screen->gameObject().activeSelf());
  EXPECT_EQ(calls, 1);
}

TEST_F(Loading, AnImmediateResultCallsBackWithoutShowingMoreThanZero) {
  int calls = 0;
  screen->Init("Nowhere", [&] { ++calls; });  // fails at once: done before the first poll
  EXPECT_EQ(calls, 0) << "reported on the next frame, after the caller's own screen switches";
  world.w.Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Text(), "0%");
  world.w.Seconds(0.3f);
  EXPECT_FALSE(screen->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
