/*
 * Steps a flying bot and checks how it picks its travel target, keeps to its speed, gives up a
 * target that takes too long and stops at death. FlyerAt places it relative to the player's centre
 * and calls Init; the first step after that only draws a target, and steering starts with the
 * next. Several tests then overwrite public fields such as flySpeed or travelTarget, so that one
 * rule can be seen without the others.
 */
#include "game/bots/BotFlyer.hpp"

#include <gtest/gtest.h>

#include "engine/physics2d/Physics2D.hpp"
#include "game/bots/MoverWorld.hpp"

using engine::Vector2;
using engine::Vector3;
using game::BotFlyer;
using testing_support::MoverWorld;

namespace {

Vector3 PlayerCentre(const MoverWorld& w) { return w.player->CenterTransform()->position(); }

// The offset counts from the player's centre and not from its feet, so with height 0 the distance
// is also the straight-line range to that centre.
BotFlyer* FlyerAt(MoverWorld& w, float distance, float height = 0.0f) {
  const Vector3 c = PlayerCentre(w);
  BotFlyer* flyer = w.BoxBot<BotFlyer>({c.x + distance, c.y + height}, {0.5f, 0.5f});
  flyer->Init(*w.player);
  return flyer;
}

TEST(BotFlyer, ChasesThePlayerSeenWithinItsSightAndWandersBeyond) {
  struct Case {
    float distance;
    bool chases;
  };
  // The two distances lie on either side of the flyer's sight range; a default range outside 5 to
  // 7 would break one of the cases.
  for (const Case& c : {Case{5.0f, true}, Case{7.0f, false}}) {
    SCOPED_TRACE(c.distance);
    MoverWorld w;
    BotFlyer* flyer = FlyerAt(w, c.distance);
    w.Step(3);  // the first step draws a target, the next ones steer
    const Vector3 target = flyer->travelTarget;
    // The centre as it was before the last physics step: the standing figure sways a little.
    const bool atPlayer = Vector2::Distance({target.x, target.y}, {PlayerCentre(w).x, PlayerCentre(w).y}) < 0.05f;
    EXPECT_EQ(atPlayer, c.chases);
    if (!c.chases) {
      // The target was drawn from where the flyer was some steps ago, so the 2 to 8 range gets 0.2
      // of slack for the way flown since.
      const float r = Vector2::Distance({target.x, target.y}, {flyer->Position().x, flyer->Position().y});
      EXPECT_GE(r, 1.8f) << "a random point 2 to 8 units off";
      EXPECT_LE(r, 8.2f);
    }
  }
}

TEST(BotFlyer, NeverFliesFasterThanItsSpeedAfterItsStep) {
  MoverWorld w;
  BotFlyer* flyer = FlyerAt(w, 5.0f);
  w.Step();  // the first step only draws a target
  // This is about 32 units per second, the root of 900 + 144. The loop measures from the very next
  // step, so that one step has to bring the speed down to the limit.
  flyer->body->SetVelocity({-30.0f, 12.0f});
  float fastest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    w.Step();
    fastest = std::max(fastest, flyer->body->velocity().magnitude());
  }
  EXPECT_LE(fastest, flyer->flySpeed + 1e-3f);
  EXPECT_GT(fastest, flyer->flySpeed - 0.5f) << "it does fly at full speed";
}

TEST(BotFlyer, PicksANewTargetWhenTheOldOneTakesLongerThanThreeSeconds) {
  MoverWorld w;
  BotFlyer* flyer = FlyerAt(w, 20.0f);  // the player out of range: it wanders
  flyer->flySpeed = 0.001f;             // never arrives anywhere
  w.Step();
  const Vector3 first = flyer->travelTarget;
  // 150 steps of 0.02 s just reach the limit without passing it, so the target must still stand;
  // the two steps after it cross the limit.
  w.Step(150);  // 3.0 s on it
  EXPECT_EQ(flyer->travelTarget.x, first.x);
  EXPECT_EQ(flyer->travelTarget.y, first.y);
  w.Step(2);
  EXPECT_NE(flyer->travelTarget.x, first.x) << "given up after 3 s";
  // A new draw also restarts the timer, which can hold no more than the last two steps, 0.04 s.
  EXPECT_LT(flyer->reachTargetTimer, 0.05f);
}

TEST(BotFlyer, RandomTargetsAvoidBlockedRaysButTheFifthStands) {
  struct Case {
    const char* name;
    bool boxedIn;
  };
  for (const Case& c : {Case{"open sky", false}, Case{"boxed in", true}}) {
    SCOPED_TRACE(c.name);
    MoverWorld w;
    BotFlyer* flyer = FlyerAt(w, 30.0f, 20.0f);  // far above the floor
    const Vector2 at{flyer->Position().x, flyer->Position().y};
    // Centres 1.75 away and 0.5 thick put the inner faces at 1.5, and a length of 4 closes the
    // corners. The farthest inner corner is 1.5 * sqrt(2), about 2.12 away, so a longer ray meets
    // a wall in any direction.
    if (c.boxedIn)  // walls on the level layer 1.5 units all round
      for (Vector2 d : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1)})
        w.cw.Box("cage", at + d * 1.75f, d.x != 0.0f ? Vector2(0.5f, 4.0f) : Vector2(4.0f, 0.5f));
    w.cw.w.Frames(1);
    for (int i = 0; i < 20; ++i) {
      flyer->GetRandomTarget();
      const Vector2 t{flyer->travelTarget.x, flyer->travelTarget.y};
      const float r = (t - at).magnitude();
      EXPECT_GE(r, 2.0f - 1e-3f);
      EXPECT_LE(r, 8.0f + 1e-3f);
      // Same mask as the flyer's own sight. In the cage the ray must be blocked although a target
      // was still set: the last draw is kept as it is.
      const bool clear = !engine::Physics2D::Raycast(at, (t - at).normalized(), r, flyer->sightMask.Value()).collider;
      EXPECT_EQ(clear, !c.boxedIn);
    }
  }
}

TEST(BotFlyer, TurnsItsPivotHalfwayTowardsFacingAwayFromItsTarget) {
  MoverWorld w;
  BotFlyer* flyer = FlyerAt(w, 30.0f);
  engine::SceneObject* pivot = w.cw.w.Create("pivot", &flyer->transform());
  flyer->lookPivot = &pivot->transform();
  // Called again because the Init inside FlyerAt ran before there was a pivot.
  flyer->Init(*w.player);
  flyer->flySpeed = 0.001f;
  // Lets the first draw happen now; otherwise it would replace the target set by hand below. The
  // second that follows is shorter than the 3 s after which a target is given up.
  w.Step();
  flyer->travelTarget = flyer->Position() + Vector3(5.0f, 0.0f, 0.0f);
  w.cw.w.Seconds(1.0f);
  // Facing -x is a quarter turn about y; halfway from the start is an eighth.
  const Vector3 forward = pivot->transform().forward();
  EXPECT_NEAR(forward.x, -0.7071f, 0.01f);
  EXPECT_NEAR(forward.z, 0.7071f, 0.01f);
}

TEST(BotFlyer, StopsWhereItIsWhenKilled) {
  MoverWorld w;
  BotFlyer* flyer = FlyerAt(w, 5.0f);
  w.Step(10);
  w.Kill(*flyer);
  EXPECT_EQ(flyer->body->bodyType(), engine::RigidbodyType2D::Static);
  const Vector3 at = flyer->Position();
  w.Step(20);
  EXPECT_EQ(flyer->Position().x, at.x);
}

}  // namespace
