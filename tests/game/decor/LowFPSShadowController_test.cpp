/*
 * Runs the shadow guard at fixed frame rates and checks when it gives up on shadows. The guard
 * holds an allowance of 5 s that drains in game time while the smoothed rate is too low and
 * refills while it is high. Once it is used up, doFPSCheck turns false and the lights fade out.
 * Make builds the lights and the guard, and GameSecondsUntilRemoval steps frames until that flag
 * drops.
 */
#include "game/decor/LowFPSShadowController.hpp"

#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/render/Light.hpp"
#include "support/TestWorld.hpp"

namespace {

struct Guarded {
  engine::Light* sun;
  engine::Light* lamp;
  game::LowFPSShadowController* guard;
};

// The guard is added last, when both lights exist, and finds them without being told. Only the
// sun's strength is set, so the lamp matching it later shows that the lamp follows.
Guarded Make(testing_support::TestWorld& w) {
  engine::SceneObject* root = w.Create("Lights");
  auto* sun = root->AddComponent<engine::Light>();
  sun->shadowStrength = 0.8f;
  auto* lamp = w.Create("Lamp", &root->transform())->AddComponent<engine::Light>();
  return {sun, lamp, root->AddComponent<game::LowFPSShadowController>()};
}

/// Seconds of game time until the guard gives up, or -1 within `limit` real seconds.
float GameSecondsUntilRemoval(testing_support::TestWorld& w, Guarded& g, float limit) {
  float game = 0.0f;
  for (int i = 0; i < static_cast<int>(limit / w.frameDt()); ++i) {
    w.Frames(1);
    game += engine::Time::deltaTime();
    if (!g.guard->doFPSCheck) return game;
  }
  return -1.0f;
}

TEST(LowFPSShadowController, TwentyFpsRemovesTheShadowsAfterAboutFiveSecondsThirtyNever) {
  {
    testing_support::TestWorld w(1, 1.0f / 20.0f);
    Guarded g = Make(w);
    const float t = GameSecondsUntilRemoval(w, g, 20.0f);
    // The smoothed rate first falls below 25 after a few frames (from 20 fps: about 0.6 s).
    EXPECT_GT(t, 5.0f);
    EXPECT_LT(t, 6.0f);
    EXPECT_EQ(g.guard->lights.size(), 2u);
    w.Seconds(0.5f);
    EXPECT_GT(g.sun->shadowStrength, 0.05f) << "fading over a second";
    EXPECT_LT(g.sun->shadowStrength, 0.79f);
    EXPECT_FLOAT_EQ(g.lamp->shadowStrength, g.sun->shadowStrength) << "every light follows the first";
    w.Seconds(1.0f);
    EXPECT_EQ(g.sun->shadows, engine::LightShadows::None);
    EXPECT_EQ(g.lamp->shadows, engine::LightShadows::None);
  }
  {
    testing_support::TestWorld w(1, 1.0f / 30.0f);
    Guarded g = Make(w);
    // A negative result means the guard was still checking after 60 s.
    EXPECT_LT(GameSecondsUntilRemoval(w, g, 60.0f), 0.0f);
    EXPECT_FLOAT_EQ(g.guard->lowFpsTimer, 5.0f);
    EXPECT_EQ(g.sun->shadows, engine::LightShadows::Soft);
  }
}

TEST(LowFPSShadowController, InSlowMotionTheAllowanceDrainsFourTimesSlower) {
  testing_support::TestWorld w(1, 1.0f / 20.0f);
  Guarded g = Make(w);
  engine::Time::SetTimeScale(0.25f);
  w.Seconds(12.0f);
  // 3 s of game time would leave 5 - 3 = 2 s; slightly more remains because draining starts only
  // once the smoothed rate has dropped.
  const float left = g.guard->lowFpsTimer;
  EXPECT_TRUE(g.guard->doFPSCheck) << "12 s of real time are 3 s of game time";
  EXPECT_GT(left, 2.0f);
  EXPECT_LT(left, 3.0f);
  // Another 3 s of game time is more than what was left.
  w.Seconds(12.0f);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FALSE(g.guard->doFPSCheck);
}

TEST(LowFPSShadowController, FastStretchesRefillTheAllowanceUpToTheFullAmount) {
  testing_support::TestWorld slow(1, 1.0f / 20.0f);
  Guarded g = Make(slow);
  slow.Seconds(3.0f);
  const float spent = g.guard->lowFpsTimer;
  // Of the 3 s, a little passes before draining starts, so more than 2 s are spent.
  EXPECT_LT(spent, 3.0f);
  // The same guard now sees fast frames: its smoothed time recovers, then the allowance.
  for (int i = 0; i < 200; ++i) slow.engine().Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(g.guard->lowFpsTimer, 5.0f);
  EXPECT_TRUE(g.guard->doFPSCheck);
}

}  // namespace
