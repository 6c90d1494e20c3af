/*
 * Exercises an archer's jump to its own arrow in flight: what momentum the body takes over, when
 * the jump is refused, and what happens to the effects and the arrow count. Each test builds its
 * own TeleportWorld, which registers small effect templates, assembles the figure and initialises
 * the archer before any shot. Loose then fires an arrow and runs two frames, so the arrow has a
 * measured velocity by the time the archer is asked to teleport. Spawned effects are observed
 * through SpawnCounter::Counts(), keyed by template name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/WorldText.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/effects/AttachableEffectObject.hpp"
#include "game/effects/TextFadeEffectObject.hpp"
#include "game/support/CombatWorld.hpp"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::Arrow;
using game::AvatarArcher;
using testing_support::SpawnCounter;

namespace {

// A weightless world (arrows fly straight at their launch speed) with one archer carrying a
// health bar, and the teleport effect templates counted.
struct TeleportWorld {
  testing_support::CombatWorld cw{{0.0f, 0.0f}};
  AvatarArcher* archer = nullptr;
  game::Figure fig;

  TeleportWorld() {
    game::figure_layers::SetupFigureLayerCollisions();
    using engine::Scene;
    using engine::Transform;
    // Registration makes a template available by name; the builder runs later, at each spawn, and
    // gets the scene and parent from the caller.
    engine::Templates::Register("teleport_icon", [](Scene& s, Transform* parent, std::string&) {
      SceneObject* o = s.CreateObject("teleport_icon", parent);
      o->AttachDeferred(std::make_unique<game::AttachableEffectObject>());
      o->AttachDeferred(std::make_unique<SpawnCounter>());
      return o;
    });
    for (const char* name : {"teleport_effect", "fade_text"}) {
      // The name is captured by value because the loop variable is gone by the time the builder
      // runs; the string literals it points to live for the whole program.
      engine::Templates::Register(name, [name](Scene& s, Transform* parent, std::string&) {
        SceneObject* o = s.CreateObject(name, parent);
        auto* fade = static_cast<game::TextFadeEffectObject*>(
            o->AttachDeferred(std::make_unique<game::TextFadeEffectObject>()));
        SceneObject* t = s.CreateObject("Text", &o->transform());
        // The text component sits on a child object, and the fade effect's pointer to it is filled
        // in here by hand, while both are still attached deferred.
        fade->text = static_cast<engine::WorldText*>(t->AttachDeferred(std::make_unique<engine::WorldText>()));
        o->AttachDeferred(std::make_unique<SpawnCounter>());
        return o;
      });
    }
    // Registering a template does not list it with the effects manager, so the same three names
    // are added to its list as well.
    for (const char* n : {"teleport_icon", "teleport_effect", "fade_text"})
      game::EffectsManager::Instance()->effectPrefabs.push_back({n});

    fig = game::BuildFigure(cw.w.scene(), nullptr, {});
    // Attached deferred so that the anchors and maxForce are in place before Awaken and Init run;
    // both steps come last for that reason.
    archer = static_cast<AvatarArcher*>(fig.root->AttachDeferred(std::make_unique<AvatarArcher>()));
    archer->aimAnchor = fig.aimPivot;
    archer->arrowAnchor = fig.aimPivot;
    archer->healthBarFollowTransform = fig.healthBarAnchor;
    archer->maxForce = 20.0f;
    fig.root->Awaken();
    archer->Init();
  }

  // Fires one arrow at the given launch velocity. AimAt takes a direction and a pull fraction:
  // with maxForce 20, a velocity of {10, 0} gives 10 / 20 = 0.5. Speeds above 20 would ask for a
  // fraction over 1.
  Arrow* Loose(Vector2 velocity) {
    archer->CreateArrow();
    // Taken before the shot, while the arrow is still the archer's current one; the returned
    // pointer is not owned by the caller.
    Arrow* a = archer->CurrentArrow();
    archer->AimAt(velocity, velocity.magnitude() / archer->maxForce);
    archer->ShootArrow();
    cw.w.Frames(2);  // the arrow measures its velocity while it flies
    return a;
  }
};

// 12 - 1 / 2 = 11.5 is the left face, the one an arrow flying to the right meets.
constexpr float kWallFace = 11.5f;  // a wall of width 1 centred at x = 12

// An arrow velocity and the velocity each body part should have after the jump. Both components
// are halved, except that an upward y is kept whole: {10, -6} gives {5, -3}, but {10, 6} gives {5,
// 6}.
struct MomentumCase {
  Vector2 arrowVelocity;
  Vector2 bodyVelocity;
};

class TeleportMomentum : public ::testing::TestWithParam<MomentumCase> {};

TEST_P(TeleportMomentum, TorsoLandsOnTheArrowWithHalfItsPaceAndAllOfARisingClimb) {
  TeleportWorld tw;
  tw.archer->IsMainPlayer = true;
  // Gives the archer a finite supply; the shot takes it from 3 to 2, which makes the later refund
  // visible.
  tw.archer->CreateArrowCounter(3);
  Arrow* a = tw.Loose(GetParam().arrowVelocity);
  ASSERT_TRUE(a->IsFlying());
  ASSERT_NEAR(a->Velocity().x, GetParam().arrowVelocity.x, 1e-3f);
  ASSERT_NEAR(a->Velocity().y, GetParam().arrowVelocity.y, 1e-3f);
  ASSERT_EQ(tw.archer->ArrowCount(), 2);
  ASSERT_TRUE(tw.archer->CanTeleportToArrow());

  const Vector3 p = a->transform().position();
  // Both positions must be read before the jump, since the shift of the head is compared with that
  // of the torso.
  const Vector3 torsoBefore = tw.archer->Torso()->transform().position();
  const Vector3 headBefore = tw.archer->Head()->transform().position();
  tw.archer->TeleportToArrow();

  const Vector3 torso = tw.archer->Torso()->transform().position();
  EXPECT_NEAR(torso.x, p.x, 1e-4f);
  EXPECT_NEAR(torso.y, p.y, 1e-4f);
  for (auto& [name, part] : tw.archer->bodyPartList()) {
    EXPECT_NEAR(part->velocity().x, GetParam().bodyVelocity.x, 1e-4f) << name;
    EXPECT_NEAR(part->velocity().y, GetParam().bodyVelocity.y, 1e-4f) << name;
  }
  // Limbs hang below the torso and moved with it by the same shift.
  const Vector3 headShift = tw.archer->Head()->transform().position() - headBefore;
  EXPECT_NEAR((headShift - (p - torsoBefore)).magnitude(), 0.0f, 1e-3f);

  EXPECT_EQ(tw.archer->ArrowCount(), 3);  // refunded
  EXPECT_FALSE(tw.archer->HasArrow());
  // After a jump to an arrow the balancers stay off for a while, so the body can carry its new
  // momentum; a plain TeleportTo leaves these timers at zero or below.
  for (auto& b : tw.archer->balancerList()) EXPECT_GT(b->innactiveTimer, 1.9f);
  EXPECT_EQ(SpawnCounter::Counts()["teleport_effect"], 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TeleportMomentum,
                         ::testing::Values(MomentumCase{{10, -6}, {5, -3}}, MomentumCase{{10, 6}, {5, 6}}));

TEST(Teleport, ATeleportedArrowNeverScoresAndTheCountersDoNotMove) {
  TeleportWorld tw;
  int comboChanges = 0;
  // Counts every change of the combo, so a reset caused by the landing would show up too.
  tw.archer->OnHitComboChanged.Add([&](game::Avatar&, int) { ++comboChanges; });
  Arrow* a = tw.Loose({10, 0});
  tw.archer->TeleportToArrow();
  EXPECT_EQ(SpawnCounter::Counts()["teleport_effect"], 0);  // not the player: particle only

  game::HitData miss;
  miss.arrow = a;
  miss.hit = true;
  a->LandCallback(miss);  // had the callback stayed, a miss would reset the combo
  EXPECT_EQ(comboChanges, 0);

  tw.archer->TeleportToArrow();  // no arrow: nothing happens
  // No arrow counter was created here, so the count still reads as unlimited after the shot and
  // both calls.
  EXPECT_EQ(tw.archer->ArrowCount(), AvatarArcher::kUnlimitedArrows);
}

TEST(Teleport, RefusedInTheLastFifthOfASecondBeforeAWallAndTheHintIconsGo) {
  TeleportWorld tw;
  // Has to be set before the shot, because the icons are already expected right after Loose
  // returns.
  tw.archer->showTeleportIcon = true;
  tw.cw.Box("Wall", {12, 1.5f}, {1, 8});
  Arrow* a = tw.Loose({10, 0});
  ASSERT_EQ(tw.archer->TeleportIcons().size(), 2u);
  EXPECT_EQ(SpawnCounter::Counts()["teleport_icon"], 2);
  EXPECT_TRUE(tw.archer->CanTeleportToArrow());

  // At 10 units per second a fifth of a second is 2 units. Stopping within 1.8 units of the wall
  // leaves at most 0.18 s of flight, so the jump is refused.
  tw.cw.FramesUntil([&] { return a->transform().position().x > kWallFace - 1.8f; });
  ASSERT_TRUE(a->IsFlying());
  EXPECT_FALSE(tw.archer->CanTeleportToArrow());
  tw.cw.w.Frames(1);
  EXPECT_TRUE(tw.archer->TeleportIcons().empty());
  for (auto* icon : engine::Engine::Get().FindObjectsOfType<game::AttachableEffectObject>())
    EXPECT_FALSE(icon->gameObject().activeInHierarchy());
}

TEST(Teleport, AnArrowMomentsFromTheWallIsStillAllowedWhenItIsFartherThanAFifth) {
  TeleportWorld tw;
  tw.cw.Box("Wall", {12, 1.5f}, {1, 8});
  Arrow* a = tw.Loose({10, 0});
  // 2.4 units are 0.24 s of flight. The arrow may overshoot this mark by one frame's travel and
  // still be more than 2 units away.
  tw.cw.FramesUntil([&] { return a->transform().position().x > kWallFace - 2.4f; });
  EXPECT_TRUE(tw.archer->CanTeleportToArrow());
}

TEST(Teleport, TheParticleStaysAtTheDepartureForOneFrameThenRidesAlongAgain) {
  TeleportWorld tw;
  SceneObject* po = tw.cw.w.Create("TeleportParticle", &tw.archer->Torso()->transform());
  // An offset other than zero, so that the last two checks prove the local position is restored
  // and not merely reset.
  po->transform().SetLocalPosition({0.25f, 0.5f, 0});
  auto* ps = po->AddComponent<engine::ParticleSystem>();
  tw.archer->teleportParticle = ps;
  const Vector3 departure = po->transform().position();
  tw.archer->TeleportTo({departure.x + 8, departure.y + 3, 0});
  // Detached at once: as a child of the torso, the particle would have been carried to the target
  // with it.
  EXPECT_EQ(po->transform().parent(), nullptr);
  EXPECT_NEAR((po->transform().position() - departure).magnitude(), 0.0f, 1e-4f);
  EXPECT_TRUE(ps->isPlaying());
  tw.cw.w.Frames(2);
  EXPECT_EQ(po->transform().parent(), &tw.archer->Torso()->transform());
  EXPECT_NEAR(po->transform().localPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(po->transform().localPosition().y, 0.5f, 1e-5f);
}

TEST(Teleport, TeleportToLeavesTheBodyAtRestOnTheTargetWithBalancersOn) {
  TeleportWorld tw;
  tw.cw.w.Frames(3);
  tw.archer->TeleportTo({4, 6, 0});
  const Vector3 torso = tw.archer->Torso()->transform().position();
  EXPECT_NEAR(torso.x, 4.0f, 1e-4f);
  EXPECT_NEAR(torso.y, 6.0f, 1e-4f);
  for (auto& [name, part] : tw.archer->bodyPartList()) EXPECT_EQ(part->velocity(), Vector2()) << name;
  for (auto& b : tw.archer->balancerList()) EXPECT_LE(b->innactiveTimer, 0.0f);
  bool shown = false;
  // Other fade texts may exist but be hidden, so only an active one with the right wording counts.
  for (auto* fade : engine::Engine::Get().FindObjectsOfType<game::TextFadeEffectObject>())
    shown |= fade->gameObject().activeInHierarchy() && fade->text->text == "TELEPORT";
  EXPECT_TRUE(shown);
}

}  // namespace
