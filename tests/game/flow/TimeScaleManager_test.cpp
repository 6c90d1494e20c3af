/*
 * Checks that slow motion and pausing change scaled time while unscaled time runs on, and that the
 * flow components are registered by name.
 */
#include "game/flow/TimeScaleManager.hpp"

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.hpp"
#include "game/flow/FlowComponents.hpp"
#include "support/TestWorld.hpp"

namespace game {
namespace {

TEST(TimeScaleManager, AimSlowMotionSlowsScaledTimeOnly) {
  testing_support::TestWorld world(1, 0.02f);
  // A quarter of the 0.02 s frame is 0.005 s.
  TimeScaleManager::SetAimSlowMotion(true);
  world.Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.005f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.02f);

  TimeScaleManager::SetAimSlowMotion(false);
  world.Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.02f);

  TimeScaleManager::SetTimeScale(0.0f);
  world.Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
  // The time scale is static, so it is put back for the tests that follow.
  TimeScaleManager::SetTimeScale(1.0f);
}

TEST(TimeScaleManager, FlowComponentsAreAuthorableByName) {
  RegisterFlowComponents();
  EXPECT_TRUE(engine::ComponentRegistry::Has("TimeScaleManager"));
  EXPECT_TRUE(engine::ComponentRegistry::Has("AnalyticsManager"));
}

}  // namespace
}  // namespace game
