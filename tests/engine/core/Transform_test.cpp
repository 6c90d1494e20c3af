/*
 * Pins down the conventions of the math types and the transform hierarchy: rotation order and
 * sign, angle ranges, the normalisation threshold, and world against local poses. Many rotation
 * checks turn a known vector and compare the result, because two quaternions of opposite sign
 * stand for the same rotation. The hierarchy tests create objects in a TestWorld and read poses
 * back after moving and reparenting them.
 */
#include "engine/core/Transform.hpp"

#include <gtest/gtest.h>

#include "support/TestWorld.hpp"

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// Measures around the circle, so 359.99 and 0 are 0.01 apart and not almost 360.
float AngleDiff(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }
}  // namespace

TEST(EulerConvention, ZFirstThenXThenY) {
  // Positive z turns x towards y (counter-clockwise on screen).
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::right(), {0, 0, -1});
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::up(), {0, 0, 1});
  // Composition order: Y * X * Z.
  Quaternion e = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts first: 50 about z, then 30 about x, then 40 about y. Three different
  // angles and an uneven vector make a swapped order show.
  Quaternion m = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                 Quaternion::AngleAxis(50, Vector3::forward());
  ExpectNear(e * Vector3{1, 2, 3}, m * Vector3{1, 2, 3});
}

TEST(EulerConvention, AnglesRoundTripInZeroTo360) {
  struct Case { Vector3 in, out; };
  // x stays within 90 degrees of level, because beyond that another triple describes the same
  // rotation; 89 comes close to the limit.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{0, 0, -90}, {0, 0, 270}},   {{10, 20, 30}, {10, 20, 30}},
      {{0, 0, 370}, {0, 0, 10}},  {{-30, 200, 45}, {330, 200, 45}}, {{89, 10, 20}, {89, 10, 20}},
  };
  for (const auto& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_LT(AngleDiff(e.x, c.out.x), 0.05f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_LT(AngleDiff(e.y, c.out.y), 0.05f);
    EXPECT_LT(AngleDiff(e.z, c.out.z), 0.05f);
    // AngleDiff would accept -90 for 270, so the range needs its own check.
    EXPECT_GE(e.z, 0.0f);
    EXPECT_LT(e.z, 360.0f);
  }
}

TEST(Rotations, LookFromToAngleAxisSlerpRotateTowards) {
  ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
  ExpectNear(Quaternion::LookRotation({0, 0, 1}, {0, 1, 0}) * Vector3::up(), {0, 1, 0});
  // A zero vector gives no direction to look in, and the result is then no rotation at all.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {0, 1, 0}) * Vector3{1, 0, 0}, {0, 1, 0});
  // Opposite vectors have a zero cross product and so give no axis. More than one half turn would
  // do, so only the turned vector is checked.
  ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0});
  Quaternion a = Quaternion::Euler(0, 0, 10), b = Quaternion::Euler(0, 0, 350);
  // Slerp takes the short way through 0.
  EXPECT_LT(AngleDiff(Quaternion::Slerp(a, b, 0.5f).eulerAngles().z, 0), 0.01f);
  EXPECT_LT(AngleDiff(Quaternion::Lerp(a, b, 0.5f).eulerAngles().z, 0), 0.01f);
  EXPECT_LT(AngleDiff(Quaternion::RotateTowards(a, b, 5).eulerAngles().z, 5), 0.01f);
  // a and b are 20 degrees apart, so a step of 50 stops at b and does not overshoot.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 50), b);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 30), Quaternion::Euler(0, 0, 100)), 70, 0.01f);
}

TEST(Vectors, NormalisationRuleAtTheThreshold) {
  // A length equal to the threshold still counts as too short and gives zero, while 0.000011 is
  // scaled up to 1.
  EXPECT_EQ(Vector2(0.00001f, 0).normalized(), Vector2::zero());
  EXPECT_EQ(Vector3(0, 0.000009f, 0).normalized(), Vector3::zero());
  EXPECT_NEAR(Vector2(0.000011f, 0).normalized().x, 1.0f, 1e-6f);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90, 1e-4f);
}

TEST(TransformHierarchy, WorldLocalRoundTripsAndReparenting) {
  testing_support::TestWorld w;
  auto* parent = w.Create("parent");
  auto* child = w.Create("child", &parent->transform());
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Quaternion::Euler(0, 0, 90));
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), turns to (0, 2, 0) and moves
  // to (10, 2, 0).
  ExpectNear(child->transform().position(), {10, 2, 0});
  ExpectNear(child->transform().right(), {0, 1, 0});

  Vector3 p{3, -4, 1};
  ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint(p)), p);
  child->transform().SetPosition({0, 0, 0});
  ExpectNear(child->transform().position(), {0, 0, 0});

  // keepWorldPose keeps the world pose; without it the local pose stays.
  child->transform().SetParent(nullptr, true);
  ExpectNear(child->transform().position(), {0, 0, 0});
  // As a root at the origin, the child has a local position of 0. Keeping that under the parent
  // puts it at the parent's origin, (10, 0, 0).
  child->transform().SetParent(&parent->transform(), false);
  ExpectNear(child->transform().localPosition(), {0, 0, 0});
  ExpectNear(child->transform().position(), {10, 0, 0});
  EXPECT_EQ(parent->transform().Find("child"), &child->transform());
  // A transform cannot become its own descendant's child.
  parent->transform().SetParent(&child->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST(TransformHierarchy, MovingAParentMarksChildrenChanged) {
  testing_support::TestWorld w;
  auto* parent = w.Create("parent");
  auto* child = w.Create("child", &parent->transform());
  // Cleared by hand, so only the parent's move below can account for the flag.
  child->transform().hasChanged = false;
  parent->transform().SetPosition({1, 1, 0});
  EXPECT_TRUE(child->transform().hasChanged);
}
