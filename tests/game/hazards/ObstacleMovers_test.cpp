// The four obstacle movers, run on a headless engine at 50 frames per second.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/hazards/AngularObstacleMover.hpp"
#include "game/hazards/CircularObstacleMover.hpp"
#include "game/hazards/LinearObstacleMover.hpp"
#include "game/hazards/TweenObstacleMover.hpp"
#include "support/TestWorld.hpp"

namespace {

using engine::Vector3;
constexpr float kDt = 0.02f;

float Yaw(const engine::Transform& t) {
  float y = t.eulerAngles().y;
  return y > 180.0f ? y - 360.0f : y;
}

TEST(AngularObstacleMover, TheDefaultsSwingFromMinus30To30AboutYAt25DegreesPerSecond) {
  testing_support::TestWorld w(1, kDt);
  engine::SceneObject* o = w.Create("Gate");
  auto* m = o->AddComponent<game::AngularObstacleMover>();
  w.Frames(1);
  EXPECT_NEAR(Yaw(o->transform()), -30.0f, 1e-3f);
  w.Frames(49);  // 1 s of updates: 25 degrees on
  EXPECT_NEAR(m->currentAngle, -5.0f, 1e-3f);
  EXPECT_NEAR(Yaw(o->transform()), -5.5f, 1e-2f) << "the rotation shows the previous frame's angle";
  float lo = 0.0f, hi = 0.0f;
  for (int i = 0; i < 50 * 10; ++i) {
    w.Frames(1);
    lo = std::min(lo, Yaw(o->transform()));
    hi = std::max(hi, Yaw(o->transform()));
  }
  EXPECT_NEAR(lo, -30.0f, 0.5f + 1e-3f) << "overshoots by at most one step";
  EXPECT_NEAR(hi, 30.0f, 0.5f + 1e-3f);
  EXPECT_NEAR(o->transform().eulerAngles().x, 0.0f, 1e-3f);
}

TEST(LinearObstacleMover, ReachesTheFarPointIn8SecondsAndIsBack8SecondsLater) {
  testing_support::TestWorld w(1, kDt);
  engine::SceneObject* o = w.Create("Saw");
  o->transform().SetPosition({1, 2, 0});
  auto* m = o->AddComponent<game::LinearObstacleMover>();
  m->to = {Vector3{}, Vector3{4, 0, 0}};
  w.Frames(1);  // the first leg, to the start itself, ends at once
  EXPECT_EQ(m->goingIndex, 1);
  w.Frames(399);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {4.99f, 2, 0}), 1e-3f);
  w.Frames(1);  // 8 s after the start
  EXPECT_LT(Vector3::Distance(o->transform().position(), {5, 2, 0}), 1e-4f);
  EXPECT_EQ(m->goingIndex, 0);
  w.Frames(400);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {1, 2, 0}), 1e-4f);
  EXPECT_EQ(m->goingIndex, 1);
}

TEST(LinearObstacleMover, InLocalPositionItRidesAlongWithAMovingParent) {
  testing_support::TestWorld w(1, kDt);
  engine::SceneObject* cart = w.Create("Cart");
  engine::SceneObject* o = w.Create("Blade", &cart->transform());
  o->transform().SetLocalPosition({0, 1, 0});
  auto* m = o->AddComponent<game::LinearObstacleMover>();
  m->to = {Vector3{0, 1, 0}, Vector3{}};
  m->moveSpeed = 1.0f;
  m->localPosition = true;
  for (int i = 0; i < 50; ++i) {  // 1 s up at one unit per second while the cart drives on
    cart->transform().SetPosition(cart->transform().position() + Vector3{0.1f, 0, 0});
    w.Frames(1);
  }
  EXPECT_LT(Vector3::Distance(o->transform().localPosition(), {0, 2, 0}), 1e-3f);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {5, 2, 0}), 1e-3f);
  EXPECT_EQ(m->goingIndex, 1);
}

TEST(CircularObstacleMover, RadiusTwoAtHalfSpeedTurnsAbout398DegreesPerSecondAndComesBackToItsStart) {
  testing_support::TestWorld w(1, kDt);
  engine::SceneObject* o = w.Create("Orbit");
  o->transform().SetPosition({3, 1, 0});
  auto* m = o->AddComponent<game::CircularObstacleMover>();
  m->circleCenter = {-2, 0, 0};
  w.Frames(1);
  EXPECT_NEAR(m->startingRadius, 2.0f, 1e-5f);
  EXPECT_NEAR(m->startingAngle, 90.0f, 1e-3f);
  EXPECT_LT(Vector3::Distance(o->transform().position(), {3, 1, 0}), 1e-4f) << "a centre beside it: no jump";
  w.Frames(50);
  const float perSecond = 25.0f / (2.0f * engine::Mathf::PI);
  EXPECT_NEAR(m->currentAngle - 90.0f, perSecond * (51 * kDt), 1e-3f);
  // Clockwise from the right-hand side: downwards first.
  EXPECT_LT(o->transform().position().y, 1.0f);
  EXPECT_NEAR(Vector3::Distance(o->transform().position(), {1, 1, 0}), 2.0f, 1e-4f);
  // One turn takes 360 / 3.98 s; after it the angle is back at the start.
  const int turn = static_cast<int>(360.0f / perSecond / kDt) + 2;
  float least = 1e9f;
  for (int i = 0; i < turn; ++i) {
    w.Frames(1);
    least = std::min(least, m->currentAngle);
  }
  EXPECT_NEAR(least, 90.0f, 1e-3f) << "set back to its starting angle after a full turn";
  // A centre above makes it take its place on the circle in the first frame.
  engine::SceneObject* p = w.Create("Hanger");
  auto* h = p->AddComponent<game::CircularObstacleMover>();
  h->circleCenter = {0, 3, 0};
  w.Frames(2);
  EXPECT_NEAR(h->startingAngle, 90.0f, 1e-3f);
  EXPECT_NEAR(p->transform().position().x, 3.0f, 1e-2f);
  EXPECT_NEAR(p->transform().position().y, 3.0f, 1e-2f);
}

TEST(TweenObstacleMover, AlternatesBetweenTwoTargetsEachLegWithItsOwnDurationAndEase) {
  testing_support::TestWorld w(1, kDt);
  engine::SceneObject* o = w.Create("Crusher");
  o->transform().SetPosition({0, 5, 0});
  auto* m = o->AddComponent<game::TweenObstacleMover>();
  m->targets = {{.to = {0, 0, 0}, .tweenEase = engine::EaseType::Linear, .duration = 0.5f},
                {.to = {0, -4, 0}, .tweenEase = engine::EaseType::InQuad, .duration = 1.0f}};
  // Frames at which the index changes, and the height halfway through each leg.
  std::vector<int> changes;
  std::vector<float> heights;
  int last = m->goingIndex;
  for (int f = 1; f <= 400; ++f) {
    w.Frames(1);
    if (m->goingIndex != last) changes.push_back(f), last = m->goingIndex;
    heights.push_back(o->transform().position().y);
  }
  ASSERT_GE(changes.size(), 7u);
  for (size_t i = 1; i < changes.size(); ++i) {
    // A leg that ends at entry 1 takes its 1 s; one that ends at entry 0 its 0.5 s.
    const int expected = i % 2 == 1 ? 50 : 25;
    EXPECT_NEAR(changes[i] - changes[i - 1], expected, 1) << "leg " << i;
  }
  // Halfway down the InQuad leg a quarter of the way is done; halfway up the linear leg, half.
  const float downMid = heights[static_cast<size_t>(changes[0] + 25 - 1)];
  const float upMid = heights[static_cast<size_t>(changes[1] + 12 - 1)];
  EXPECT_NEAR(downMid, 4.0f, 0.1f);
  EXPECT_NEAR(upMid, 3.0f, 0.2f);
  for (float y : heights) EXPECT_TRUE(y >= 1.0f - 1e-4f && y <= 5.0f + 1e-4f) << y;
}

}  // namespace
