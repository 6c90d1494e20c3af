/*
 * Drives the game camera through CustomUpdate or by running frames, and compares its place and
 * field of view with the archer's torso, arrow and a temporary target. Init supplies the archer;
 * from then on the camera eases towards an aim point plus offset, held inside boundary. An arrow
 * pulls the aim away from the torso and widens the view, and a temporary target takes over until
 * its time is up. Easing runs on CustomUpdate's second argument, the unscaled step, while a hold
 * runs on game time.
 */
#include "game/world/GameCamera.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Time.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/support/CombatWorld.hpp"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::Arrow;
using game::AvatarArcher;
using game::GameCamera;

namespace {

// A weightless world with the player's archer at the origin and a level camera at z = -10.
struct CameraWorld {
  testing_support::CombatWorld cw{{0.0f, 0.0f}};
  AvatarArcher* archer = nullptr;
  engine::Camera* cam = nullptr;
  GameCamera* gc = nullptr;

  CameraWorld() {
    game::figure_layers::SetupFigureLayerCollisions();
    game::Figure f = game::BuildFigure(cw.w.scene(), nullptr, {});
    archer = static_cast<AvatarArcher*>(f.root->AttachDeferred(std::make_unique<AvatarArcher>()));
    archer->aimAnchor = f.aimPivot;
    archer->arrowAnchor = f.aimPivot;
    f.root->Awaken();

    SceneObject* o = cw.w.Create("Camera");
    o->transform().SetPosition({0, 0, -10});
    cam = o->AddComponent<engine::Camera>();
    cam->fieldOfView = 40.0f;
    gc = o->AddComponent<GameCamera>();
    gc->cam = cam;
    // The boundary runs 500 units either way from the origin, so it doesn't interfere until a test
    // narrows it.
    gc->boundary = {{0, 0}, {1000, 1000}};
    cw.w.Frames(1);  // Start: starting field of view and z
    gc->Init(*archer);
  }
  // Time scale is global, so a test that slows it must not leak into the next.
  ~CameraWorld() { engine::Time::SetTimeScale(1.0f); }

  Vector3 Torso() const { return archer->Torso()->transform().position(); }
  Vector3 CamPos() const { return gc->transform().position(); }
};

TEST(GameCamera, StartTakesFieldOfViewAndDepthAndInitFollowsTheTorso) {
  CameraWorld w;
  EXPECT_FLOAT_EQ(w.gc->startingFov(), 40.0f);
  EXPECT_FLOAT_EQ(w.gc->offset.z, -10.0f);
  EXPECT_EQ(w.gc->transformTarget(), &w.archer->Torso()->transform());

  // Eased at 5 per second on unscaled time: 1/12 of the remaining way per frame at 60 fps.
  w.gc->transform().SetPosition({-20, 0, -10});
  Vector3 aim = w.Torso() + w.gc->offset;
  Vector3 before = w.CamPos();
  // A zero first step with a real second one shows that the easing ignores scaled time.
  w.gc->CustomUpdate(0.0f, 1.0f / 60.0f);
  EXPECT_NEAR(w.CamPos().x - before.x, (aim.x - before.x) / 12.0f, 1e-4f);
  EXPECT_NEAR(w.CamPos().z, -10.0f, 1e-5f);
}

TEST(GameCamera, FieldOfViewWidensFromTwoToSeventeenUnitsOfArrowDistance) {
  struct Case {
    float distance, expectedFov;
  };
  // Between 2 and 17 units the view grows linearly from 40 to 50 degrees: 9.5 is halfway, (9.5 -
  // 2) / 15 = 0.5, giving 45. Outside that range it stays at the nearer end.
  const Case cases[] = {{1.0f, 40.0f}, {2.0f, 40.0f}, {9.5f, 45.0f}, {17.0f, 50.0f}, {30.0f, 50.0f}};
  for (const Case& c : cases) {
    CameraWorld w;
    w.archer->CreateArrow();
    Arrow* a = w.archer->CurrentArrow();
    ASSERT_NE(a, nullptr);
    const Vector3 torso = w.Torso();
    a->transform().SetPosition(torso + Vector3(0, c.distance, 0));
    w.gc->CustomUpdate(1.0f, 1.0f);  // ease factor clamps to 1: lands on the targets
    SCOPED_TRACE(c.distance);
    EXPECT_EQ(w.gc->trackingArrow(), a);
    EXPECT_NEAR(w.cam->fieldOfView, c.expectedFov, 1e-3f);
    // The aim leans 80 % of the way to the arrow.
    EXPECT_NEAR(w.CamPos().y, torso.y + 0.8f * c.distance + w.gc->offset.y, 1e-3f);
    EXPECT_NEAR(w.CamPos().x, torso.x + w.gc->offset.x, 1e-3f);
  }
}

TEST(GameCamera, StaysInsideTheBoundaryOnXAndYOnly) {
  struct Case {
    Vector2 in, out;
  };
  const GameCamera::Boundary b{{5, 1}, {20, 10}};  // x in [-5, 15], y in [-4, 6]
  const Case cases[] = {{{0, 0}, {0, 0}},     {{100, 0}, {15, 0}},  {{-100, 3}, {-5, 3}},
                        {{2, 50}, {2, 6}},    {{2, -50}, {2, -4}},  {{99, -99}, {15, -4}}};
  for (const Case& c : cases) {
    const Vector2 got = b.ClampPositionInBoundary(c.in);
    EXPECT_FLOAT_EQ(got.x, c.out.x);
    EXPECT_FLOAT_EQ(got.y, c.out.y);
  }

  // A followed point far outside: the camera stops at the corner and keeps its depth.
  CameraWorld w;
  w.gc->boundary = b;
  SceneObject* far = w.cw.w.Create("Far");
  far->transform().SetPosition({200, -300, 0});
  // The 5 s hold outlasts the single 1 s update, so the target is still followed when the position
  // is checked.
  w.gc->SetTemporaryTarget(&far->transform(), 5.0f);
  w.gc->CustomUpdate(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(w.CamPos().x, 15.0f);
  EXPECT_FLOAT_EQ(w.CamPos().y, -4.0f);
  EXPECT_NEAR(w.CamPos().z, -10.0f, 1e-5f);
}

TEST(GameCamera, TemporaryTargetHoldsForGameTimeWhileEasingInRealTime) {
  CameraWorld w;
  engine::Time::SetTimeScale(0.1f);
  SceneObject* door = w.cw.w.Create("Door");
  door->transform().SetPosition({30, 5, 0});
  w.gc->SetTemporaryTarget(&door->transform(), 1.0f);

  w.cw.w.Seconds(1.0f);
  // Full-speed ease despite the slow motion: 1 - (11/12)^60 of the way in one real second.
  EXPECT_NEAR(w.CamPos().x, 30.0f, 0.2f);
  // The expected 8 is the door's y of 5 plus an offset.y of 3. About 0.0054 of the way is left
  // after 60 frames, which is 0.16 of the 30 units in x and so inside the 0.2 tolerance.
  EXPECT_NEAR(w.CamPos().y, 8.0f, 0.2f);

  w.cw.w.Seconds(8.5f);
  EXPECT_EQ(w.gc->temporaryTarget(), &door->transform()) << "9.5 s real = 0.95 s of game time";
  w.cw.w.Seconds(1.0f);
  EXPECT_EQ(w.gc->temporaryTarget(), nullptr) << "10.5 s real = 1.05 s of game time";

  // A new target cancels the pending reset of the earlier one.
  w.gc->SetTemporaryTarget(&door->transform(), 1.0f);
  w.cw.w.Seconds(5.0f);
  w.gc->SetTemporaryTarget(&door->transform(), 1.0f);
  // After these 6 s, 11 s of real time or 1.1 s of game time have passed since the earlier call,
  // so its reset would have fired; the newer hold has used just 0.6 s.
  w.cw.w.Seconds(6.0f);
  EXPECT_EQ(w.gc->temporaryTarget(), &door->transform());

  // A destroyed target counts as absent at once.
  engine::Engine::Get().Destroy(door);
  w.cw.w.Frames(1);
  EXPECT_EQ(w.gc->temporaryTarget(), nullptr);
}

TEST(GameCamera, LeansAfterAFlyingArrowThenReturnsWhenTheTrackingTimerRunsOut) {
  CameraWorld w;
  w.cw.Box("Wall", Vector2(12, 0), Vector2(1, 40));
  // At 60 frames per second 1000 / 60 is far above 1, so the clamped ease factor covers the whole
  // way.
  w.gc->moveEaseSpeed = 1000.0f;  // the camera sits on its aim point every frame
  w.archer->SetMaxForce(20.0f);
  w.archer->CreateArrow();
  Arrow* a = w.archer->CurrentArrow();
  w.archer->AimAt({1, 0}, 1.0f);
  w.archer->ShootArrow();

  auto expectLean = [&] {
    const Vector3 torso = w.Torso(), arrow = a->transform().position();
    EXPECT_NEAR(w.CamPos().x, torso.x + 0.8f * (arrow.x - torso.x) + w.gc->offset.x, 1e-3f);
    EXPECT_NEAR(w.CamPos().y, torso.y + 0.8f * (arrow.y - torso.y) + w.gc->offset.y, 1e-3f);
  };
  for (int i = 0; i < 10; ++i) {
    w.cw.w.Frames(1);
    ASSERT_TRUE(a->IsFlying());
    expectLean();
  }
  ASSERT_GT(a->transform().position().x - w.Torso().x, 2.0f);
  EXPECT_GT(w.cam->fieldOfView, 40.0f);

  w.cw.FramesUntil([&] { return !a->IsFlying(); });
  ASSERT_FALSE(w.archer->HasArrow());
  ASSERT_TRUE(a->gameObject().activeInHierarchy());

  w.cw.w.Seconds(0.6f);  // inside the 0.75 s of unscaled tracking time
  EXPECT_EQ(w.gc->trackingArrow(), a);
  expectLean();

  // This makes 0.6 + 0.3 = 0.9 s since the landing, past the 0.75 s: the camera drops the arrow,
  // and aim and view return to the torso and 40 degrees.
  w.cw.w.Seconds(0.3f);
  EXPECT_EQ(w.gc->trackingArrow(), nullptr);
  const Vector3 torso = w.Torso();
  EXPECT_NEAR(w.CamPos().x, torso.x + w.gc->offset.x, 1e-3f);
  EXPECT_NEAR(w.CamPos().y, torso.y + w.gc->offset.y, 1e-3f);
  EXPECT_NEAR(w.cam->fieldOfView, 40.0f, 1e-3f);
}

TEST(GameCamera, FollowsTheHeadAfterDeathAndIdlesWithoutInit) {
  CameraWorld w;
  // No frame runs between the fatal hit and the check, so the target must switch to the head at
  // once on death.
  w.archer->Torso()->gameObject().GetComponent<game::EventDispatcher>()->OnDamaged(100000, nullptr);
  ASSERT_TRUE(w.archer->Dead());
  EXPECT_EQ(w.gc->transformTarget(), &w.archer->Head()->transform());

  SceneObject* o = w.cw.w.Create("Idle");
  o->transform().SetPosition({1, 2, 3});
  auto* idle = o->AddComponent<GameCamera>();
  // Without cam and Init there is nobody to follow, so the update must leave the transform alone.
  idle->CustomUpdate(1.0f, 1.0f);
  EXPECT_EQ(o->transform().position(), Vector3(1, 2, 3));
}

}  // namespace
