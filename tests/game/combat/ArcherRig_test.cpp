// The archer's bow, hands and head as a figure carries them: the bow across the arrow at every
// aim, the hands on their grips (crossing when the aim turns to the back), resting, letting go
// at death, and the head looking along the aim. Player and enemy figures alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Mathf.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "game/bots/EnemyArcherFigure.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/combat/SimpleIK.hpp"
#include "game/support/CombatWorld.hpp"

using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using game::AvatarArcher;

namespace {

float Deg(float rad) { return rad * engine::Mathf::Rad2Deg; }
Vector2 Dir(float degrees) {
  const float r = degrees * engine::Mathf::Deg2Rad;
  return {std::cos(r), std::sin(r)};
}
Vector2 Xy(Vector3 v) { return {v.x, v.y}; }

enum class Kind { Player, Enemy };

// A weightless world with one archer standing in it.
struct RigWorld {
  testing_support::CombatWorld cw{{0.0f, 0.0f}};
  AvatarArcher* archer = nullptr;
  Transform* bow = nullptr;
  game::SimpleIK* frontHand = nullptr;  // holds the bow on forward aims
  game::SimpleIK* backHand = nullptr;   // draws the string
  Transform* bowGrip = nullptr;
  Transform* stringGrip = nullptr;
  float forward = 1.0f;  // +1 faces +x

  explicit RigWorld(Kind kind) {
    game::figure_layers::SetupFigureLayerCollisions();
    engine::SceneObject* root = nullptr;
    if (kind == Kind::Player) {
      game::Figure f = game::BuildFigure(cw.w.scene(), nullptr, {});
      archer = static_cast<AvatarArcher*>(f.root->AttachDeferred(std::make_unique<AvatarArcher>()));
      game::RigArcher(f, *archer);
      root = f.root;
    } else {
      archer = game::BuildEnemyArcher(cw.w.scene(), nullptr, {});
      archer->arrowPrefab = engine::TemplateRef{"arrow"};
      root = &archer->gameObject();
      forward = -1.0f;
    }
    root->Awaken();
    Transform& t = root->transform();
    bow = t.Find("torso/aimPivot/bow");
    frontHand = t.Find("torso/rightUpperArm/rightForearm/rightHand")->gameObject().GetComponent<game::SimpleIK>();
    backHand = t.Find("torso/leftUpperArm/leftForearm/leftHand")->gameObject().GetComponent<game::SimpleIK>();
    bowGrip = t.Find("torso/aimPivot/bow/bowGrip");
    stringGrip = t.Find("torso/aimPivot/stringGrip");
    cw.w.Frames(2);
  }

  // The bow's limb tips in world space: the wood's outline points furthest apart along its x.
  std::pair<Vector2, Vector2> Tips() const {
    const auto& pts = bow->gameObject().GetComponent<engine::ShapeRenderer>()->points;
    auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
    return {Xy(bow->TransformPoint({lo->x, lo->y, 0})), Xy(bow->TransformPoint({hi->x, hi->y, 0}))};
  }
  // The middle of the wood's outer arc, and where the string meets the nock.
  Vector2 Belly() const {
    const auto& pts = bow->gameObject().GetComponent<engine::ShapeRenderer>()->points;
    auto top = std::max_element(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.y < b.y; });
    return Xy(bow->TransformPoint({top->x, top->y, 0}));
  }
  Vector2 Nock() const {
    const auto& pts = bow->Find("bowStringA")->gameObject().GetComponent<engine::ShapeRenderer>()->points;
    Transform* s = bow->Find("bowStringA");
    // The segment's far end from the tip: its two last corners.
    return (Xy(s->TransformPoint({pts[1].x, pts[1].y, 0})) + Xy(s->TransformPoint({pts[2].x, pts[2].y, 0}))) * 0.5f;
  }
  float HandToGrip(game::SimpleIK* hand, Transform* grip) const {
    return (hand->transform().position() - grip->position()).magnitude();
  }
};

// The chord between the bow's tips square to `aim` within 3 degrees, the wood bulging along the
// aim, and the string on the archer's side: drawn back to the nock, or hanging straight.
void ExpectBowAcross(const RigWorld& w, Vector2 aim, bool drawn) {
  auto [a, b] = w.Tips();
  const Vector2 chord = (b - a).normalized();
  EXPECT_LT(std::fabs(Deg(std::asin(Vector2::Dot(chord, aim)))), 3.0f) << "chord square to the aim";
  const Vector2 mid = (a + b) * 0.5f;
  EXPECT_GT(Vector2::Dot(w.Belly() - mid, aim), 0.1f) << "the wood bulges forwards";
  if (drawn)
    EXPECT_LT(Vector2::Dot(w.Nock() - mid, aim), -0.3f) << "the string is drawn back towards the archer";
  else
    EXPECT_NEAR(Vector2::Dot(w.Nock() - mid, aim), 0.0f, 0.02f) << "the string hangs straight";
}

class ArcherRig : public ::testing::TestWithParam<Kind> {};

TEST_P(ArcherRig, BowStandsAcrossTheArrowAtEveryAimAndAtRest) {
  RigWorld w(GetParam());
  w.archer->CreateArrow();
  ASSERT_TRUE(w.archer->HasArrow());
  for (int deg = 0; deg < 360; deg += 15) {
    SCOPED_TRACE(deg);
    const Vector2 aim = Dir(static_cast<float>(deg));
    w.archer->AimAt(aim, 1.0f);
    w.cw.w.Frames(1);
    const Vector2 arrowUp = Xy(w.archer->CurrentArrow()->transform().up());
    EXPECT_GT(Vector2::Dot(arrowUp, aim), 0.9999f) << "the nocked arrow points along the aim";
    ExpectBowAcross(w, arrowUp, true);
  }
  w.archer->RestArms(true);
  w.cw.w.Seconds(0.3f);
  ExpectBowAcross(w, {0.0f, -1.0f}, false);
}

TEST_P(ArcherRig, HandsHoldTheGripsAndCrossWhenTheAimTurnsToTheBack) {
  struct Case {
    const char* name;
    float deg;  // from the figure's forward, upwards
    bool crossed;
  };
  RigWorld w(GetParam());
  for (const Case& c : {Case{"forward", 10, false}, Case{"up and forward", 70, false}, Case{"back", 170, true},
                        Case{"down and back", 240, true}, Case{"forward again", -30, false}}) {
    SCOPED_TRACE(c.name);
    const Vector2 d = Dir(c.deg);
    w.archer->AimAt({d.x * w.forward, d.y}, 1.0f);
    w.cw.w.Frames(2);
    Transform* frontGrip = c.crossed ? w.stringGrip : w.bowGrip;
    Transform* backGrip = c.crossed ? w.bowGrip : w.stringGrip;
    // Within a quarter of a hand's width: a folded arm is the solver's slowest case.
    EXPECT_LT(w.HandToGrip(w.frontHand, frontGrip), 0.04f);
    EXPECT_LT(w.HandToGrip(w.backHand, backGrip), 0.04f);
  }
}

TEST_P(ArcherRig, RestingTakesTheHandsToTheirRestPointsInAFifthOfASecond) {
  RigWorld w(GetParam());
  AvatarArcher& a = *w.archer;
  a.AimAt({w.forward, 0.3f}, 1.0f);
  w.cw.w.Frames(2);
  a.RestArms(true);
  auto targetsAtRest = [&] {
    return std::max((a.lHandIKTarget->position() - a.lRestIKTarget->position()).magnitude(),
                    (a.rHandIKTarget->position() - a.rRestIKTarget->position()).magnitude());
  };
  w.cw.w.Seconds(0.1f);
  EXPECT_GT(targetsAtRest(), 0.05f) << "still on the way";
  w.cw.w.Seconds(0.12f);
  EXPECT_LT(targetsAtRest(), 1e-3f);
  EXPECT_LT((a.lHandIK->transform().position() - a.lRestIKTarget->position()).magnitude(), 0.02f);
  EXPECT_LT((a.rHandIK->transform().position() - a.rRestIKTarget->position()).magnitude(), 0.02f);
  EXPECT_LT(Vector2::Distance(a.GetAimDir(), {0.0f, -1.0f}), 1e-3f) << "the bow points at the ground";
  // The bow hand rests where the lowered bow's grip is: it keeps hold of the bow.
  EXPECT_LT(w.HandToGrip(w.frontHand, w.bowGrip), 0.05f);

  a.RestArms(false);
  a.AimAt({w.forward, 0.3f}, 1.0f);
  w.cw.w.Seconds(0.25f);
  EXPECT_LT(w.HandToGrip(w.frontHand, w.bowGrip), 0.02f) << "back on the grips once aiming again";
}

TEST_P(ArcherRig, DeathSwitchesBothSolversOffAndHidesTheBow) {
  RigWorld w(GetParam());
  AvatarArcher& a = *w.archer;
  a.AimAt({w.forward, 0.3f}, 1.0f);
  w.cw.w.Frames(2);
  Transform& torso = a.Torso()->transform();
  auto handOnTorso = [&] { return torso.InverseTransformPoint(w.frontHand->transform().position()); };
  const Vector3 handBefore = handOnTorso();
  a.Torso()->gameObject().GetComponent<game::EventDispatcher>()->OnDamaged(1000, nullptr);
  ASSERT_TRUE(a.Dead());
  EXPECT_FALSE(a.lHandIK->enabled());
  EXPECT_FALSE(a.rHandIK->enabled());
  EXPECT_FALSE(w.bow->gameObject().activeInHierarchy());
  a.lHandIKTarget->SetPosition(a.lHandIKTarget->position() + Vector3(1, 1, 0));
  a.rHandIKTarget->SetPosition(a.rHandIKTarget->position() + Vector3(1, 1, 0));
  w.cw.w.Frames(3);
  EXPECT_LT((handOnTorso() - handBefore).magnitude(), 1e-4f) << "a dead archer's arms stop reaching";
}

TEST_P(ArcherRig, HeadLooksAlongTheAim) {
  RigWorld w(GetParam());
  float worst = 0.0f;
  for (int deg = -75; deg <= 75; deg += 15) {
    for (float side : {1.0f, -1.0f}) {  // forwards, then the mirror image backwards
      const Vector2 d = Dir(static_cast<float>(deg));
      const Vector2 aim{d.x * side * w.forward, d.y};
      w.archer->AimAt(aim, 1.0f);
      w.cw.w.Frames(2);
      const Vector2 look = Xy(w.archer->HeadLookPivot->forward()).normalized();
      worst = std::max(worst, std::fabs(Deg(std::acos(std::clamp(Vector2::Dot(look, aim), -1.0f, 1.0f)))));
    }
  }
  EXPECT_LT(worst, 20.0f) << "degrees between the look and the aim";
}

INSTANTIATE_TEST_SUITE_P(Figures, ArcherRig, ::testing::Values(Kind::Player, Kind::Enemy),
                         [](const auto& param) { return param.param == Kind::Player ? "Player" : "Enemy"; });

TEST(ArcherRig, PickedUpArrowGoesBackIntoTheQuiver) {
  RigWorld w(Kind::Player);
  AvatarArcher& a = *w.archer;
  a.CreateArrowCounter(3);
  // A wall just ahead: the arrow sticks within reach of the archer.
  const Vector3 chest = a.Torso()->transform().position();
  w.cw.Box("Wall", {chest.x + 2.5f, chest.y}, {0.5f, 6.0f});
  a.CreateArrow();
  a.AimAt({1.0f, 0.0f}, 1.0f);
  a.ShootArrow();
  EXPECT_EQ(a.ArrowCount(), 2);
  game::Arrow* shot = nullptr;
  w.cw.FramesUntil([&] {
    for (auto* arrow : engine::Engine::Get().FindObjectsOfType<game::Arrow>())
      if (arrow->HasBeenShot() && arrow->attachedTransform()) shot = arrow;
    return shot != nullptr;
  });
  ASSERT_NE(shot, nullptr) << "the arrow stuck in the wall";
  w.cw.w.Seconds(3.0f);
  EXPECT_EQ(a.ArrowCount(), 2) << "not before the pickup delay";
  w.cw.w.Seconds(0.5f);
  EXPECT_FALSE(shot->gameObject().activeSelf()) << "back in the pool";
  EXPECT_EQ(a.ArrowCount(), 3);
}

}  // namespace
