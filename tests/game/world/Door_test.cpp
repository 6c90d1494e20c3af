/*
 * Checks a door that draws the player into its portal. The fixture lays the door's trigger over
 * the archer from the start, so Open alone decides whether the pull begins; SuckPlayerIn can also
 * start it directly. The pull moves the torso by a spring, ends after TimeToGetIn with the body
 * held still and the colliders off, and raises OnAvatarEntered, whose times the fixture keeps in
 * enteredAt.
 */
#include "game/world/Door.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/support/CombatWorld.hpp"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::AvatarArcher;
using game::Door;

namespace {

// A weightless world with the player's archer at the origin and a door beside it whose trigger
// covers the archer.
struct DoorWorld {
  testing_support::CombatWorld cw{{0.0f, 0.0f}};
  AvatarArcher* archer = nullptr;
  game::Figure fig;
  Door* door = nullptr;
  engine::Transform* portal = nullptr;
  engine::BoxCollider2D* trigger = nullptr;
  std::vector<float> enteredAt;

  DoorWorld() {
    game::figure_layers::SetupFigureLayerCollisions();
    fig = game::BuildFigure(cw.w.scene(), nullptr, {});
    // The anchors are set between AttachDeferred and Awaken, so the archer wakes with them in
    // place, and Init follows on the awake figure.
    archer = static_cast<AvatarArcher*>(fig.root->AttachDeferred(std::make_unique<AvatarArcher>()));
    archer->aimAnchor = fig.aimPivot;
    archer->arrowAnchor = fig.aimPivot;
    archer->healthBarFollowTransform = fig.healthBarAnchor;
    fig.root->Awaken();
    archer->Init();

    SceneObject* d = cw.w.Create("Door");
    d->transform().SetPosition(Vector3(2.0f, 1.0f, 0.0f));
    trigger = d->AddComponent<engine::BoxCollider2D>();
    trigger->SetIsTrigger(true);
    // Centred on (2, 1), the 8 by 8 box spans x -2..6 and y -3..5, which takes in the origin.
    trigger->SetSize(Vector2(8.0f, 8.0f));
    portal = &cw.w.Create("Portal", &d->transform())->transform();
    door = d->AddComponent<Door>();
    door->center = portal;
    door->col = trigger;
    door->SetPlayerAvatar(archer);
    // Closing acts on center and col, so it comes after they are set; the tests then start from a
    // known closed door.
    door->Close();
    door->OnAvatarEntered.Add([this](game::Avatar& a) {
      EXPECT_EQ(&a, static_cast<game::Avatar*>(archer));
      enteredAt.push_back(engine::Time::time());
    });
  }
};

TEST(Door, ClosedDoorIgnoresThePlayerOpenDoorPullsItInAndReportsOnce) {
  DoorWorld dw;
  dw.cw.w.Frames(30);
  EXPECT_FALSE(dw.door->gettingIn());
  EXPECT_FALSE(dw.portal->gameObject().activeSelf());

  dw.door->Open();
  EXPECT_TRUE(dw.portal->gameObject().activeSelf());
  // The portal starts at a tenth of its size and grows to 1 over time.
  EXPECT_FLOAT_EQ(dw.portal->localScale().x, 0.1f);
  const int frames = dw.cw.FramesUntil([&] { return dw.door->gettingIn(); }, 30);
  ASSERT_TRUE(dw.door->gettingIn()) << "the open trigger never saw the player";
  EXPECT_LT(frames, 30);
  const float pullStart = engine::Time::time();

  // A second touch or pull while the first runs changes nothing.
  dw.door->SuckPlayerIn();
  dw.cw.w.Seconds(3.0f);
  EXPECT_FLOAT_EQ(dw.portal->localScale().x, 1.0f) << "the portal has grown";
  ASSERT_EQ(dw.enteredAt.size(), 1u);
  // The tolerance of 0.05 s allows about three frames at 60 per second.
  EXPECT_NEAR(dw.enteredAt[0] - pullStart, dw.door->TimeToGetIn(), 0.05f);
  for (auto* c : dw.fig.root->GetComponentsInChildren<engine::Collider2D>(true)) EXPECT_FALSE(c->enabled());
}

TEST(Door, PullDrawsTheTorsoToThePortalThenFreezesTheBody) {
  DoorWorld dw;
  dw.door->Open();
  const Vector3 target = dw.portal->position();
  const float before = Vector3::Distance(dw.fig.torso->transform().position(), target);
  dw.door->SuckPlayerIn();
  // The spring is barely damped, so only the first swing heads reliably for the portal.
  dw.cw.w.Seconds(0.5f);
  const Vector3 torsoPos = dw.fig.torso->transform().position();
  const Vector3 toPortal = (target - torsoPos).normalized();
  EXPECT_GT(Vector2::Dot(dw.fig.torso->velocity(), Vector2(toPortal.x, toPortal.y)), 0.5f);
  EXPECT_LT(Vector3::Distance(torsoPos, target), before);
  dw.cw.w.Seconds(2.0f);
  ASSERT_EQ(dw.enteredAt.size(), 1u);

  // Frozen: a kick is undone on the next physics step.
  dw.fig.torso->SetVelocity(Vector2(5.0f, 5.0f));
  const Vector3 held = dw.fig.torso->transform().position();
  // Left free, a velocity of (5, 5) would carry the torso about 1.2 units in ten frames at 60 per
  // second; 0.15 leaves room for roughly one step.
  dw.cw.w.Frames(10);
  EXPECT_LT(Vector3::Distance(dw.fig.torso->transform().position(), held), 0.15f);
  EXPECT_EQ(dw.enteredAt.size(), 1u);
}

}  // namespace
