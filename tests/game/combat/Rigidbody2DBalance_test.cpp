/*
 * Tests the balance that turns a body towards a resting angle, first as plain arithmetic and then
 * in a running physics world. ShortestTurn gives the signed way to go, and NextRotation takes a
 * share of it that depends on force and step length. Overrides and inactivity change that result
 * for as long as their timers run.
 */
#include "game/combat/Rigidbody2DBalance.hpp"

#include <gtest/gtest.h>

#include "engine/physics2d/Physics2DTestWorld.hpp"

using game::Rigidbody2DBalance;

namespace {

// Differences wrap into a half turn each way: 10 - 350 = -340 becomes 20, and 90 - 1090 = -1000
// becomes 80. An exact half turn comes out as +180 from either side.
TEST(Rigidbody2DBalance, ShortestTurnTable) {
  struct Case {
    float target, current, turn;
  } cases[] = {
      {10, 350, 20},    {350, 10, -20},  {0, 0, 0},      {180, 0, 180},  {0, 180, 180},
      {0, 181, 179},    {0, 179, -179},  {0, 720, 0},    {0, -350, -10}, {90, 1090, 80},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Rigidbody2DBalance::ShortestTurn(c.target, c.current), c.turn, 1e-3f)
        << "target " << c.target << " current " << c.current;
  }
}

TEST(Rigidbody2DBalance, StrengthTimesStepIsTheShareOfTheTurn) {
  Rigidbody2DBalance b;
  b.restingAngle = 10.0f;
  // 75 x 0.02 = 1.5, clamped to 1: exactly on target.
  EXPECT_FLOAT_EQ(b.NextRotation(350.0f, 0.02f), 370.0f);
  EXPECT_FLOAT_EQ(b.NextRotation(350.0f, 1.0f / 75.0f), 370.0f);
  // 75 x 0.01 = 0.75 of +20.
  EXPECT_FLOAT_EQ(b.NextRotation(350.0f, 0.01f), 365.0f);
  b.force = 25.0f;  // 0.5 of the turn at 0.02
  // The turn from -20 to 10 is 30, and half of it is 15, giving -5.
  EXPECT_FLOAT_EQ(b.NextRotation(-20.0f, 0.02f), -5.0f);
  b.force = -5.0f;
  // A negative force gives a share of 0, so the body is left where it is and not pushed away from
  // the target.
  EXPECT_FLOAT_EQ(b.NextRotation(40.0f, 0.02f), 40.0f);
}

TEST(Rigidbody2DBalance, OverrideAndInactivity) {
  Rigidbody2DBalance b;
  b.restingAngle = 0.0f;
  // Override with force 0 before any positive one: strength 0, the limb hangs loose.
  b.OverrideAngleAndForceForSeconds(1.0f, 90.0f, 0.0f);
  EXPECT_FLOAT_EQ(b.NextRotation(30.0f, 0.02f), 30.0f);
  b.OverrideAngleAndForceForSeconds(1.0f, 90.0f, 50.0f);
  // 50 x 0.02 = 1, so the whole turn to the override angle is made in one step.
  EXPECT_FLOAT_EQ(b.NextRotation(30.0f, 0.02f), 90.0f);
  // A later non-positive force keeps the last strength.
  b.OverrideAngleAndForceForSeconds(1.0f, 45.0f, -1.0f);
  EXPECT_FLOAT_EQ(b.overrideForce, 50.0f);
  EXPECT_FLOAT_EQ(b.NextRotation(30.0f, 0.02f), 45.0f);
  b.overrideTimer = 0.0f;  // over: back to resting at the resting strength
  EXPECT_FLOAT_EQ(b.NextRotation(30.0f, 0.02f), 0.0f);

  b.DeactivateBalacenceForSeconds(2.0f);
  b.DeactivateBalacenceForSeconds(1.0f);  // never lowers
  EXPECT_FLOAT_EQ(b.innactiveTimer, 2.0f);
  EXPECT_FLOAT_EQ(b.NextRotation(30.0f, 0.02f), 30.0f);
}

TEST(Rigidbody2DBalance, TurnsItsBodyInThePhysicsStepAndTimersRunInFrameTime) {
  testing_support::PhysicsTestWorld w;
  // Gravity is global to the 2D physics, so it is switched off for this test and put back on the
  // last line.
  engine::Physics2D::SetGravity({0, 0});
  engine::SceneObject* o = w.DynamicBox("limb", {0, 0}, {0.2f, 1.0f});
  o->transform().SetEulerAngles({0, 0, 350});
  auto* b = o->AddComponent<Rigidbody2DBalance>();
  b->restingAngle = 10.0f;
  w.Frames(2);
  auto* body = o->GetComponent<engine::Rigidbody2D>();
  float r = Rigidbody2DBalance::ShortestTurn(10.0f, body->rotation());
  EXPECT_NEAR(r, 0.0f, 0.5f) << "turned the short way to 10 degrees";

  b->DeactivateBalacenceForSeconds(0.1f);
  // 90 degrees per second over the 0.08 s below is about 7 degrees, enough to clear the 5 that the
  // check asks for.
  body->SetAngularVelocity(90.0f);
  w.Frames(4);  // 0.08 s: still limp, the spin carries on
  EXPECT_GT(Rigidbody2DBalance::ShortestTurn(body->rotation(), 10.0f), 5.0f);
  // Eight frames make 0.16 s, past the 0.1 s of inactivity, so the balance has taken hold again.
  // The timer runs on below zero and does not stop at it.
  w.Frames(4);
  EXPECT_LT(b->innactiveTimer, 0.0f);
  EXPECT_NEAR(Rigidbody2DBalance::ShortestTurn(10.0f, body->rotation()), 0.0f, 0.5f);
  engine::Physics2D::SetGravity({0, -9.81f});
}

}  // namespace
