#include "game/combat/Arrow.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "game/combat/HandyMaths.hpp"
#include "game/support/CombatWorld.hpp"

using namespace engine;
using game::Arrow;
using game::Avatar;
using game::EventDispatcher;
using testing_support::CombatWorld;

namespace {

/// A figure at pos with one 1x2 body collider (a dispatcher) and, optionally, a critical head.
Avatar* MakeFigure(CombatWorld& cw, const std::string& name, Vector2 pos, bool head = false) {
  SceneObject* root = cw.w.Create(name);
  root->SetActive(false);
  root->transform().SetPosition(Vector3(pos.x, pos.y, 0));
  SceneObject* body = cw.Box(name + "Body", pos, Vector2(1, 2), 0.0f, &root->transform());
  body->AddComponent<EventDispatcher>();
  if (head) {
    SceneObject* h = cw.Box("head", pos + Vector2(0, 1.5f), Vector2(0.8f, 0.8f), 0.0f, &root->transform());
    h->AddComponent<EventDispatcher>()->IsCriticalSpot = true;
  }
  auto* a = root->AddComponent<Avatar>();
  a->totalHealth = 40;
  root->SetActive(true);
  return a;
}

class ReturningAvatar : public Avatar {
 public:
  ENGINE_COMPONENT(ReturningAvatar)
  void OnArrowReturned(Arrow&) override { ++returned; }
  int returned = 0;
};

TEST(ArrowTest, HeadShotMultipliesAndTruncates) {
  for (auto [base, expected] : {std::pair{10, 15}, std::pair{11, 16}}) {
    CombatWorld cw({0, 0});
    Avatar* target = MakeFigure(cw, "Target", Vector2(5, 0), true);
    cw.w.Frames(1);
    Arrow* a = cw.Shoot(Vector2(0, 1.5f), Vector2(20, 0));
    a->baseDamage = base;
    a->Damage = base;
    int landed = 0;
    a->LandCallback.Add([&](const game::HitData& h) {
      ++landed;
      EXPECT_TRUE(h.hit);
      EXPECT_TRUE(h.HitDispatcher && h.HitDispatcher->IsCriticalSpot);
      EXPECT_EQ(target->Health(), 40) << "the landing callback runs before the damage";
    });
    cw.FramesUntil([&] { return !a->IsFlying(); });
    EXPECT_EQ(a->Damage, expected);
    EXPECT_EQ(target->Health(), 40 - expected);
    EXPECT_EQ(landed, 1);
  }
}

TEST(ArrowTest, PassesTriggersAndItsShootersOwnParts) {
  CombatWorld cw({0, 0});
  SceneObject* wall = cw.Box("Wall", Vector2(10, 0), Vector2(1, 10));
  SceneObject* trigger = cw.Box("Trigger", Vector2(3, 0), Vector2(0.5f, 4));
  trigger->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Avatar* shooter = MakeFigure(cw, "Shooter", Vector2(1, 0));
  Avatar* other = MakeFigure(cw, "Other", Vector2(6, 5));
  cw.w.Frames(1);

  // From inside the shooter's own body, through a trigger, into the wall.
  Arrow* own = cw.Shoot(Vector2(1, 0), Vector2(20, 0), shooter);
  cw.FramesUntil([&] { return !own->IsFlying(); });
  EXPECT_EQ(own->attachedTransform(), &wall->transform());
  EXPECT_FLOAT_EQ(own->transform().position().x, 9.5f + 0.2f) << "sinks 0.2 past the surface";
  EXPECT_EQ(shooter->Health(), 40);

  // The same body stops another avatar's arrow.
  Arrow* foreign = cw.Shoot(Vector2(-2, 0), Vector2(20, 0), other);
  cw.FramesUntil([&] { return !foreign->IsFlying(); });
  EXPECT_EQ(foreign->attachedTransform(), &shooter->dispatchers[0]->transform());
  EXPECT_EQ(shooter->Health(), 30);
}

TEST(ArrowTest, StuckArrowKeepsPlaceAndAngleOnAMovingTurningBody) {
  CombatWorld cw({0, 0});
  SceneObject* plank = cw.Box("Plank", Vector2(5.5f, 0), Vector2(1, 3));
  cw.w.Frames(1);
  Arrow* a = cw.Shoot(Vector2(0, 0.5f), Vector2(20, 0));
  cw.FramesUntil([&] { return !a->IsFlying(); });
  Vector3 local = plank->transform().InverseTransformPoint(a->transform().position());
  EXPECT_NEAR(local.x, -0.3f, 1e-5f);  // surface at local -0.5, then 0.2 deeper
  EXPECT_NEAR(local.y, 0.5f, 1e-5f);
  for (int i = 1; i <= 5; ++i) {
    plank->transform().SetPositionAndRotation(Vector3(5.5f + i, 2.0f * i, 0),
                                              Quaternion::Euler(0, 0, 37.0f * static_cast<float>(i)));
    cw.w.Frames(1);
    Vector3 now = plank->transform().InverseTransformPoint(a->transform().position());
    EXPECT_NEAR(now.x, local.x, 1e-4f);
    EXPECT_NEAR(now.y, local.y, 1e-4f);
    Vector3 up = plank->transform().InverseTransformDirection(a->transform().up());
    EXPECT_NEAR(up.x, 1.0f, 1e-4f) << "still points along the flight, in the plank's frame";
    EXPECT_NEAR(a->transform().forward().z, 1.0f, 1e-5f);
  }
}

TEST(ArrowTest, ImpulseTakesAtMostUnitMass) {
  struct Case {
    float mass;
    float impulse;
  };
  for (Case c : {Case{0.5f, 2.0f}, Case{3.0f, 4.0f}}) {
    SCOPED_TRACE(c.mass);
    CombatWorld cw({0, 0});
    SceneObject* crate = cw.Box("Crate", Vector2(5.5f, 0), Vector2(1, 1), c.mass);
    auto* rb = crate->GetComponent<Rigidbody2D>();
    cw.w.Frames(1);
    Arrow* a = cw.Shoot(Vector2(0, 0), Vector2(20, 0));
    cw.FramesUntil([&] { return !a->IsFlying(); });
    EXPECT_NEAR(a->Velocity().x, 20.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x * c.mass, c.impulse, 1e-3f) << "momentum = impulse";
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
    EXPECT_EQ(testing_support::SpawnCounter::Counts()["arrow_hit"], 1);
  }
}

TEST(ArrowTest, FallsFromADestroyedCrateAndDealsNothingOnTheNextHit) {
  CombatWorld cw;
  SceneObject* floor = cw.Box("Floor", Vector2(0, -3), Vector2(40, 1));
  floor->AddComponent<EventDispatcher>();
  int floorHits = 0;
  floor->GetComponent<EventDispatcher>()->onArrowHit.Add([&](SceneObject&, Arrow&) { ++floorHits; });
  SceneObject* crate = cw.Box("Crate", Vector2(5.5f, 0), Vector2(1, 1));
  cw.w.Frames(1);
  Arrow* a = cw.Shoot(Vector2(0, 0), Vector2(30, 0));
  cw.FramesUntil([&] { return !a->IsFlying(); });
  ASSERT_EQ(a->attachedTransform(), &crate->transform());
  float x = a->transform().position().x;
  Engine::Get().Destroy(crate);
  cw.w.Frames(1);
  cw.w.Frames(1);
  EXPECT_TRUE(a->IsFlying());
  EXPECT_TRUE(a->droppingFromAttachment());
  cw.FramesUntil([&] { return !a->IsFlying(); });
  EXPECT_EQ(a->attachedTransform(), &floor->transform());
  EXPECT_FLOAT_EQ(a->transform().position().x, x) << "dropped from rest, straight down";
  EXPECT_NEAR(a->transform().position().y, -2.5f - 0.2f, 1e-4f);
  EXPECT_EQ(floorHits, 0) << "a dropped arrow raises no dispatcher event";
}

TEST(ArrowTest, OwnerPicksUpAtThreeUnitsButNotAtFive) {
  for (float distance : {3.0f, 5.0f}) {
    SCOPED_TRACE(distance);
    CombatWorld cw({0, 0});
    cw.Box("Wall", Vector2(10.5f, 0), Vector2(1, 10));
    SceneObject* ownerObj = cw.w.Create("Owner");
    ownerObj->transform().SetPosition(Vector3(10.2f - distance, 0, 0));
    auto* owner = ownerObj->AddComponent<ReturningAvatar>();
    cw.w.Frames(1);
    Arrow* a = cw.Shoot(Vector2(0, 0), Vector2(20, 0), owner);
    cw.FramesUntil([&] { return !a->IsFlying(); });
    ASSERT_NE(a->attachedTransform(), nullptr);
    cw.w.Seconds(3.25f);
    EXPECT_TRUE(a->gameObject().activeSelf());
    cw.w.Seconds(0.17f);
    EXPECT_EQ(a->gameObject().activeSelf(), distance > 4.0f);
    EXPECT_EQ(owner->returned, distance > 4.0f ? 0 : 1);
    if (distance > 4.0f) {
      cw.w.Seconds(10.0f);
      EXPECT_NE(a->attachedTransform(), nullptr) << "never comes back on its own";
      EXPECT_EQ(a->transform().localScale(), Vector3(1, 1, 1)) << "the default despawnTime never shrinks it";
    }
  }
}

TEST(ArrowTest, FlightIsTheClosedFormToTheLastBit) {
  CombatWorld cw;
  for (float modifier : {1.0f, 2.0f}) {
    Vector2 start(0, 0), vel(7.5f, 9.25f);
    Arrow* a = cw.Shoot(start, vel, nullptr, modifier);
    for (int i = 0; i < 90; ++i) {
      cw.w.Frames(1);
      Vector2 expected =
          game::HandyMaths::EvaluateBalisticPositionByTime2D(start, vel, a->currentTravelTime() * modifier);
      Vector3 p = a->transform().position();
      ASSERT_EQ(p.x, expected.x);
      ASSERT_EQ(p.y, expected.y);
      ASSERT_EQ(p.z, 0.0f);
    }
  }
}

TEST(ArrowTest, DoubleTravelSpeedReachesTheWallInHalfTheTime) {
  int frames[2];
  for (int i = 0; i < 2; ++i) {
    CombatWorld cw;
    cw.Box("Wall", Vector2(12.5f, 0), Vector2(1, 40));
    cw.w.Frames(1);
    Arrow* a = cw.Shoot(Vector2(0, 0), Vector2(6, 8), nullptr, i == 0 ? 1.0f : 2.0f);
    frames[i] = cw.FramesUntil([&] { return !a->IsFlying(); });
  }
  EXPECT_NEAR(frames[1] * 2, frames[0], 2);
}

TEST(ArrowTest, NotANumberLaunchAndZeroTimeScaleStayFinite) {
  CombatWorld cw({0, 0});
  Arrow* a = cw.Shoot(Vector2(0, 0), Vector2(std::nanf(""), 3));
  EXPECT_EQ(a->StartingVelocity(), Vector2(0, 1));
  cw.w.Frames(3);
  Vector2 before = a->Velocity();
  Vector3 pos = a->transform().position();
  Time::SetTimeScale(0.0f);
  cw.w.Frames(3);
  Time::SetTimeScale(1.0f);
  EXPECT_TRUE(std::isfinite(a->Velocity().x) && std::isfinite(a->Velocity().y));
  EXPECT_EQ(a->Velocity(), before) << "a frame of no time keeps the last measurement";
  EXPECT_EQ(a->transform().position(), pos);
}

TEST(ArrowTest, ShrinksAwayAfterDespawnTime) {
  CombatWorld cw({0, 0});
  cw.Box("Wall", Vector2(5.5f, 0), Vector2(1, 10));
  Templates::Register("arrow_short", [](Scene& s, Transform* parent, std::string&) {
    SceneObject* o = s.CreateObject("arrow_short", parent);
    static_cast<Arrow*>(o->AttachDeferred(std::make_unique<Arrow>()))->despawnTime = 0.5f;
    return o;
  });
  cw.w.Frames(1);
  Arrow* a = ObjectPool::Spawn("arrow_short")->GetComponent<Arrow>();
  a->SetPositionAndVelocity(Vector2(0, 0), Vector2(20, 0));
  a->Shoot(nullptr);
  cw.FramesUntil([&] { return !a->IsFlying(); });
  cw.w.Seconds(0.6f);
  EXPECT_TRUE(a->despawning());
  EXPECT_LT(a->transform().localScale().x, 1.0f);
  cw.w.Seconds(0.3f);
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_EQ(a->transform().localScale(), Vector3(1, 1, 1)) << "reset on despawn";
}

}  // namespace
