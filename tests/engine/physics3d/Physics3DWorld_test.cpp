// The 3D layer: the character controller's move-and-slide, triggers, ray casts, bodies.
#include "engine/physics3d/Physics3DWorld.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/physics3d/Physics3DTestWorld.hpp"

using namespace engine;
using testing_support::Physics3DTestWorld;

namespace {

/// Counts the trigger hooks an object receives.
class TriggerLog : public Component {
 public:
  int enters = 0, stays = 0, exits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override { ++exits; }
};

// Calls Move once per frame with 1/60 s of the given velocity, plus 0.05 units downwards to keep
// the capsule pressed to the ground. No engine frames run in here. With {3, 0, 3} one call moves
// 0.05 along x and z, so 120 calls ask for 6 units on each axis.
void Walk(CharacterController& c, const Vector3& perSecond, int frames) {
  for (int i = 0; i < frames; ++i) c.Move(perSecond * (1.0f / 60.0f) + Vector3{0, -0.05f, 0});
}

}  // namespace

TEST(CharacterController, SlidesAlongAWallAndStaysOnTheGround) {
  Physics3DTestWorld w;
  w.StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  w.StaticBox("wall", {0, 2, 3}, {40, 4, 1});  // its face at z = 2.5
  auto* c = w.Character("me", {0, 0.02f, 0});
  w.Frames(1);
  // Walking diagonally into the wall: the push into it stops, the part along it carries on.
  Walk(*c, {3, 0, 3}, 120);
  Vector3 p = c->transform().position();
  // The centre stops one capsule radius short of the face: 2.5 - 0.5 = 2.
  EXPECT_NEAR(p.z, 2.5f - 0.5f, 0.1f);
  // The walk asks for 6 units along x, so passing 4 shows that the wall took away little of the
  // sideways part.
  EXPECT_GT(p.x, 4.0f);
  EXPECT_TRUE(c->collisionFlags() & CollisionSides);
  EXPECT_TRUE(c->isGrounded());
  EXPECT_NEAR(p.y, 0.0f, c->skinWidth + 0.02f);
}

TEST(CharacterController, ClimbsAStepUpToItsOffsetAndStopsAtAHigherOne) {
  struct Case {
    float step;
    bool climbs;
  };
  for (Case k : {Case{0.2f, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(k.step);
    Physics3DTestWorld w;
    w.StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    // Centred at half its height, the box has its bottom at y = 0 and its top at k.step.
    w.StaticBox("step", {0, k.step / 2, 6}, {40, k.step, 8});  // starts at z = 2
    auto* c = w.Character("me", {0, 0.02f, 0});
    // The two cases test the rule as long as the controller's step offset lies between them, so a
    // changed default fails here first.
    ASSERT_GT(c->stepOffset, 0.2f);
    ASSERT_LT(c->stepOffset, 0.5f);
    // 90 frames at 4 units a second ask for 6 units, far enough to end on top of the step when
    // nothing blocks the way.
    Walk(*c, {0, 0, 4}, 90);
    Vector3 p = c->transform().position();
    if (k.climbs) {
      EXPECT_GT(p.z, 4.0f);
      EXPECT_NEAR(p.y, k.step, 0.08f);
      EXPECT_TRUE(c->isGrounded());
    } else {
      EXPECT_NEAR(p.z, 2.0f - 0.5f, 0.1f);
      EXPECT_LT(p.y, 0.1f);
      EXPECT_TRUE(c->collisionFlags() & CollisionSides);
    }
  }
}

TEST(CharacterController, LeavesTheGroundAtADropDeeperThanItsStep) {
  Physics3DTestWorld w;
  w.StaticBox("ledge", {0, -0.5f, 0}, {10, 1, 10});  // ends at z = 5
  // The top of this box is at y = -2, so a snap to it would show clearly in the height checked at
  // the end.
  w.StaticBox("below", {0, -2.5f, 10}, {10, 1, 10});  // 2 units lower
  auto* c = w.Character("me", {0, 0.02f, 4});
  c->Move({0, -0.01f, 0});
  EXPECT_TRUE(c->isGrounded());
  // From z = 4, twenty moves of 0.1 reach z = 6, which is past the edge at 5 by more than the 0.5
  // radius, so support must be lost before the loop runs out.
  for (int i = 0; i < 20 && c->isGrounded(); ++i) c->Move({0, -0.01f, 0.1f});
  EXPECT_FALSE(c->isGrounded());
  EXPECT_GT(c->transform().position().y, -0.1f);  // it does not snap down the drop
}

TEST(Physics3DTriggers, EnterAndExitOnceEachStayBetween) {
  Physics3DTestWorld w;
  auto* zone = w.StaticBox("zone", {0, 1, 5}, {4, 2, 2}, true);
  auto* zoneLog = zone->gameObject().AddComponent<TriggerLog>();
  w.StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  auto* c = w.Character("me", {0, 0.02f, 0});
  auto* meLog = c->gameObject().AddComponent<TriggerLog>();
  // The zone spans z 4 to 6, so a capsule of radius 0.5 overlaps it from about 3.5 to 6.5. At 10
  // units a second that is 0.3 s, or about 15 physics steps, which leaves room for stays between
  // the enter and the exit.
  for (int i = 0; i < 240; ++i) {
    c->Move({0, -0.01f, 10.0f / 60.0f});  // 10 units in 1.5 s... then on
    w.Frames(1);
  }
  EXPECT_EQ(zoneLog->enters, 1);
  EXPECT_EQ(zoneLog->exits, 1);
  EXPECT_GT(zoneLog->stays, 0);
  EXPECT_EQ(meLog->enters, 1);
  EXPECT_EQ(meLog->exits, 1);

  // A body falling through, and one destroyed inside: each exit comes once.
  auto* crate = w.DynamicBox("crate", {0, 1, 5}, {0.5f, 0.5f, 0.5f});
  // The crate is created at the zone's centre, so overlap alone must raise the second enter. Three
  // frames last 0.05 s, enough for two physics steps.
  w.Frames(3);
  EXPECT_EQ(zoneLog->enters, 2);
  w.engine().Destroy(&crate->gameObject());
  w.Frames(3);
  EXPECT_EQ(zoneLog->exits, 2);
}

TEST(Physics3DQueries, RayHitsTheNearestFaceAndSkipsWhatItStartsIn) {
  Physics3DTestWorld w;
  // The far box is created before the near one, so creation order cannot produce the right answer
  // by chance.
  w.StaticBox("far", {0, 0, 10}, {2, 2, 2});
  w.StaticBox("near", {0, 0, 5}, {2, 2, 2});
  auto* around = w.StaticBox("around", {0, 0, 0}, {1, 1, 1});
  w.Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get()->gameObject().name, "near");
  // The near box is 2 deep round z = 5, so its front face is at z = 4 and its normal points back
  // along -z.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // Too short, and the other way: nothing.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 3.0f));
  // The origin lies inside "around", which spans -0.5 to 0.5 and is skipped, and no other box lies
  // behind it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  // Handles read empty once the collider is gone.
  ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), around);
  w.engine().Destroy(&around->gameObject());
  w.Frames(1);
  EXPECT_EQ(hit.collider.get(), nullptr);
  ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get()->gameObject().name, "near");
}

TEST(Rigidbody3D, FallsRestsReportsContactsAndTurnsUnderAnOffCentreForce) {
  // A frame is as long as one physics step here, so 150 frames are 150 steps, or 3 s.
  Physics3DTestWorld w(0.02f);
  w.StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  auto* crate = w.DynamicBox("crate", {0, 3, 0}, {1, 1, 1});
  w.Frames(150);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  // The crate may be either side of a contact pair, so both handles are compared.
  bool touching = false;
  for (const ContactPair3D& c : w.physics().contacts())
    touching |= (c.a.get() == crate->collider() || c.b.get() == crate->collider());
  EXPECT_TRUE(touching);

  auto* spinner = w.DynamicBox("spinner", {10, 10, 0}, {1, 1, 1});
  spinner->SetUseGravity(false);
  // An impulse of 5 on a mass of 1 changes the velocity by 5 at once, so it is read before any
  // frame runs. Applied 1 unit off centre along x, it also turns the body about y.
  spinner->AddForceAtPosition({0, 0, 5}, spinner->transform().position() + Vector3{1, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(spinner->velocity().z, 5.0f, 1e-3f);
  EXPECT_GT(std::abs(spinner->angularVelocity().y), 1.0f);
  w.Frames(10);
  EXPECT_NEAR(spinner->transform().position().y, 10.0f, 1e-3f);
}

TEST(CharacterController, PushesADynamicBodyItWalksInto) {
  Physics3DTestWorld w(0.02f);
  w.StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  auto* crate = w.DynamicBox("crate", {0, 0.5f, 2}, {1, 1, 1});
  auto* c = w.Character("me", {0, 0.02f, 0});
  w.Frames(20);
  for (int i = 0; i < 100; ++i) {
    c->Move({0, -0.01f, 4.0f * 0.02f});
    w.Frames(1);
  }
  EXPECT_GT(crate->transform().position().z, 4.0f);
  // Touching centres are 1 apart, the 0.5 radius plus half the crate, and 0.9 leaves a small
  // tolerance.
  EXPECT_LT(c->transform().position().z, crate->transform().position().z - 0.9f);  // never through it
}

TEST(CharacterController, PlacedIntoAWallItIsPushedOutOnItsNextMove) {
  Physics3DTestWorld w;
  w.StaticBox("floor", {0, -0.5f, 0}, {40, 1, 40});
  w.StaticBox("wall", {0, 2, 3}, {40, 4, 1});  // its face at z = 2.5
  auto* c = w.Character("me", {0, 0.02f, 0});
  c->Move({0, -0.01f, 0});
  c->transform().SetPosition({0, 0.02f, 2.3f});  // 0.3 into the wall
  c->Move({0, -0.01f, 0});
  // The last move has no z part, so getting back to 2.5 - 0.5 = 2 must come from resolving the
  // overlap.
  EXPECT_LE(c->transform().position().z, 2.0f + 0.01f);
  EXPECT_TRUE(c->isGrounded());
}
