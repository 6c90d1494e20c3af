/*
 * Checks the ballistic helpers against values worked out by hand: position after a time, launch
 * velocity for a given angle, and the rotation towards a point. The launch and position functions
 * are also run against each other, so that a computed launch has to land on its target. The 2D
 * cases take a gravity scale as an argument, while the 3D launch follows the gravity of the
 * current physics world.
 */
#include "game/combat/HandyMaths.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics3d/Physics3DWorld.hpp"
#include "support/TestWorld.hpp"

using engine::Vector2;
using game::HandyMaths;

TEST(HandyMaths, PositionByTime) {
  Vector2 p = HandyMaths::EvaluateBalisticPositionByTime2D({0, 0}, {10, 10}, 1.0f);
  EXPECT_EQ(p, Vector2(10.0f, 10.0f - 9.81f / 2.0f));
  Vector2 start{3.25f, -1.5f};
  EXPECT_EQ(HandyMaths::EvaluateBalisticPositionByTime2D(start, {7, 9}, 0.0f), start) << "t = 0 is exact";
  engine::Vector3 p3 = HandyMaths::EvaluateBalisticPositionByTime({0, 0, 1}, {1, 2, 3}, 2.0f);
  // z has no gravity: 1 + 3 * 2 = 7. In y, half of 9.81 times 2 squared is 19.62, which leaves 4 -
  // 19.62 = -15.62.
  EXPECT_FLOAT_EQ(p3.z, 7.0f);
  EXPECT_FLOAT_EQ(p3.y, 4.0f - 9.81f * 2.0f);
}

TEST(HandyMaths, LaunchVelocityTable) {
  struct Case { Vector2 target; float angle, scale; Vector2 expect; };
  // At 45 degrees over level ground the speed is sqrt(g * D) = sqrt(9.81 * 10), about 9.90, split
  // evenly into about 7.00 per axis.
  float c = std::sqrt(98.1f) / std::sqrt(2.0f);
  const Case cases[] = {
      {{10, 0}, 45, 1, {c, c}},
      {{-10, 0}, 45, 1, {-c, c}},          // mirrored
      {{10, 0}, 45, 4, {2 * c, 2 * c}},    // gravity scale 4 doubles the speed
  };
  for (const auto& k : cases) {
    Vector2 v = HandyMaths::CalcBallisticVelocityVector2D({0, 0}, k.target, k.angle, k.scale);
    EXPECT_NEAR(v.x, k.expect.x, 1e-3f);
    EXPECT_NEAR(v.y, k.expect.y, 1e-3f);
  }
  // On level ground the launch lands on the target.
  Vector2 v = HandyMaths::CalcBallisticVelocityVector2D({1, 2}, {9, 2}, 35, 1);
  // Horizontal speed is constant, so the flight time is the distance over v.x, and at that moment
  // the height must be back at 2.
  float t = (9 - 1) / v.x;
  EXPECT_NEAR(HandyMaths::EvaluateBalisticPositionByTime2D({1, 2}, v, t).y, 2.0f, 1e-3f);
}

TEST(HandyMaths, DegenerateLaunchesGiveZeroOrNotANumber) {
  Vector2 same = HandyMaths::CalcBallisticVelocityVector2D({2, 2}, {2, 2}, 45, 1);
  EXPECT_EQ(same, Vector2(0, 0));
  Vector2 flat = HandyMaths::CalcBallisticVelocityVector2D({0, 0}, {10, 0}, 0, 1);
  // NaN compares unequal even to itself, so these cases need isnan instead of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(flat.x) || std::isnan(flat.y));
  Vector2 steep = HandyMaths::CalcBallisticVelocityVector2D({0, 0}, {10, 0}, 95, 1);
  EXPECT_TRUE(std::isnan(steep.x) || std::isnan(steep.y));
  Vector2 far_below = HandyMaths::CalcBallisticVelocityVector2D({0, 0}, {1, -100}, 30, 1);
  EXPECT_TRUE(std::isnan(far_below.x) || std::isnan(far_below.y));
}

TEST(HandyMaths, RotationToPosition) {
  testing_support::TestWorld w;
  auto* o = w.Create("o");
  o->transform().SetRotation(engine::Quaternion::Euler(0, 0, 33));
  // A target only 0.05 away returns the current rotation; the 33 degrees set above tell that apart
  // from a zero result.
  EXPECT_EQ(HandyMaths::CalculateRotationToPosition(o->transform(), {0.05f, 0, 0}), o->transform().rotation());
  // d = (0, -1): atan2(0, -1) = 180 degrees, + 180 = 360 -> 0.
  float z = HandyMaths::CalculateRotationToPosition(o->transform(), {0, 1, 0}).eulerAngles().z;
  EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(z, 0)), 0.0f, 1e-3f);
  z = HandyMaths::CalculateRotationToPosition(o->transform(), {-1, 0, 0}).eulerAngles().z;
  // d = (1, 0): atan2(1, 0) = 90 degrees, + 180 = 270. DeltaAngle keeps a result just across the
  // 0/360 seam from failing.
  EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(z, 270)), 0.0f, 1e-3f);
}

TEST(HandyMaths, The3DLaunchReadsThe3DWorldsGravity) {
  const engine::Vector3 from{0, 0, 0}, to{6, 0, 8};  // D = 10 on level ground
  const float c = std::sqrt(98.1f) / std::sqrt(2.0f);
  engine::Vector3 v = HandyMaths::CalcBallisticVelocityVector(from, to, 45);  // no world: its default
  EXPECT_NEAR(v.y, c, 1e-3f);
  testing_support::TestWorld w;
  engine::Physics3DWorld physics(w.engine());
  physics.SetGravity({0, -4 * 9.81f, 0});
  v = HandyMaths::CalcBallisticVelocityVector(from, to, 45);
  EXPECT_NEAR(v.y, 2 * c, 1e-3f) << "four times the gravity doubles the speed";
  // The horizontal part must still point along the 6 : 8 direction to the target, whatever the
  // gravity.
  EXPECT_NEAR(v.x / v.z, 6.0f / 8.0f, 1e-4f);
}
