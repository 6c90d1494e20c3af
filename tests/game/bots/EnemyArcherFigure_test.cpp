/*
 * Checks the enemy archer figure from its geometry up to whole bots authored in JSON. The first
 * test walks a right-facing and a left-facing figure in step, compares them as mirror images, then
 * lets physics show that both stay upright. The second builds an archer and a boss from scene
 * data, wakes them after their references are resolved, and has them shoot at the player until
 * each has scored a hit. The last kills an archer in the middle of aiming and looks at what stays
 * visible.
 */
#include "game/bots/EnemyArcherFigure.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectBuilder.hpp"
#include "engine/physics2d/HingeJoint2D.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/bots/BotArcher.hpp"
#include "game/bots/BotArcherBoss.hpp"
#include "game/bots/BotComponents.hpp"
#include "game/bots/BotWorld.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using testing_support::BotWorld;

namespace {

// Lists a parent before its children, in child order, so the same index in two lists means the
// same part as long as the trees have the same shape.
void Walk(Transform& t, std::vector<Transform*>& out) {
  out.push_back(&t);
  for (Transform* c : t.children()) Walk(*c, out);
}

// World points outlining what a shape renderer draws: its extreme points along its local axes,
// or a polygon's corners.
std::vector<Vector3> Outline(const engine::ShapeRenderer& r) {
  const Transform& t = r.transform();
  std::vector<engine::Vector2> local;
  if (r.shape == engine::ShapeKind::Polygon) {
    local = r.points;
  } else {
    // A circle reaches its radius along both axes, other shapes half their size: a 2 by 1 box
    // gives (±1, 0) and (0, ±0.5), the middles of its sides rather than its corners.
    const engine::Vector2 half =
        r.shape == engine::ShapeKind::Circle ? engine::Vector2{r.radius, r.radius} : r.size * 0.5f;
    for (engine::Vector2 d : {engine::Vector2{half.x, 0.0f}, engine::Vector2{-half.x, 0.0f},
                              engine::Vector2{0.0f, half.y}, engine::Vector2{0.0f, -half.y}})
      local.push_back(r.offset + d);
  }
  std::vector<Vector3> out;
  for (engine::Vector2 p : local) out.push_back(t.TransformPoint({p.x, p.y, 0.0f}));
  return out;
}

TEST(EnemyArcherFigure, LeftFacingFigureIsTheMirrorImageAndStands) {
  BotWorld w;
  // Both figures are built at the origin and stay asleep during the comparison, so mirroring is
  // simply x to -x in world space.
  game::Figure right = game::BuildFigure(w.cw.w.scene(), nullptr, {.layer = game::figure_layers::kEnemy});
  game::Figure left =
      game::BuildFigure(w.cw.w.scene(), nullptr, {.layer = game::figure_layers::kEnemy, .faceLeft = true});
  std::vector<Transform*> a, b;
  Walk(right.root->transform(), a);
  Walk(left.root->transform(), b);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i]->gameObject().name);
    ASSERT_EQ(a[i]->gameObject().name, b[i]->gameObject().name);
    const Vector3 p = a[i]->position(), q = b[i]->position();
    EXPECT_NEAR(q.x, -p.x, 1e-4f);
    EXPECT_NEAR(q.y, p.y, 1e-4f);
    auto* ra = a[i]->gameObject().GetComponent<engine::ShapeRenderer>();
    auto* rb = b[i]->gameObject().GetComponent<engine::ShapeRenderer>();
    ASSERT_EQ(ra == nullptr, rb == nullptr);
    if (ra) {
      // Every outline point of the right-facing shape has its mirror image on the left one.
      const std::vector<Vector3> pb = Outline(*rb);
      for (const Vector3& at : Outline(*ra)) {
        // Searches for the closest point instead of pairing by index, because mirroring may
        // reorder the points: (1, 2) only needs some partner within 1e-4 of (-1, 2).
        float nearest = 1e9f;
        for (const Vector3& mirrored : pb)
          nearest = std::min(nearest, (mirrored - Vector3(-at.x, at.y, at.z)).magnitude());
        EXPECT_LT(nearest, 1e-4f);
      }
    }
    auto* ha = a[i]->gameObject().GetComponent<engine::HingeJoint2D>();
    auto* hb = b[i]->gameObject().GetComponent<engine::HingeJoint2D>();
    ASSERT_EQ(ha == nullptr, hb == nullptr);
    if (ha) {
      // Mirroring reverses the sense of rotation, so the limits change sign and swap places: -10
      // to 60 becomes -60 to 10.
      EXPECT_FLOAT_EQ(hb->lowerAngle(), -ha->upperAngle());
      EXPECT_FLOAT_EQ(hb->upperAngle(), -ha->lowerAngle());
    }
  }
  // Set 80 units apart before waking, so the two bodies can't push each other while they balance.
  right.root->transform().SetPosition({-40.0f, 0.0f, 0.0f});
  left.root->transform().SetPosition({40.0f, 0.0f, 0.0f});
  right.root->Awaken();
  left.root->Awaken();
  // A long run, so that a slow drift or lean has time to grow past the tolerances below.
  w.cw.w.Seconds(20.0f);
  EXPECT_NEAR(left.torso->transform().position().x, 40.0f, 0.05f);
  EXPECT_NEAR(left.torso->transform().position().y, 1.26f, 0.05f);
  for (engine::Rigidbody2D* body : left.root->GetComponentsInChildren<engine::Rigidbody2D>())
    EXPECT_LT(std::fabs(game::Rigidbody2DBalance::ShortestTurn(0.0f, body->rotation())), 3.0f)
        << body->gameObject().name;
}

TEST(EnemyArcherFigure, ScenesAuthorArcherBotsOnTheTemplates) {
  BotWorld w;
  // Comes before the build, which looks up the bot types by the names used in the JSON.
  game::RegisterBotComponents();
  // The archer names its avatar with ".", its own object, while the boss leaves the field out;
  // both must end up with the AvatarArcher beside them.
  const nlohmann::json objects = nlohmann::json::parse(R"([
    {"template": "figure_enemy_archer", "name": "Archer", "position": [8, 0],
     "components": [{"type": "BotArcher", "aimAccuracy": 0.8, "avatar": "."}]},
    {"template": "figure_boss", "name": "Boss", "position": [14, 0],
     "components": [{"type": "BotArcherBoss"}, {"type": "AvatarArcher", "totalHealth": 90}]}])");
  engine::ObjectBuilder builder("inline", w.cw.w.scene(), true);
  std::vector<SceneObject*> roots;
  for (size_t i = 0; i < objects.size(); ++i)
    roots.push_back(builder.BuildTree(objects[i], nullptr, "object", "objects[" + std::to_string(i) + "]"));
  // Runs once both trees exist and before they wake, so the bots start with their references
  // filled in.
  builder.ResolveRefs();
  for (SceneObject* r : roots) r->Awaken();

  auto* archer = roots[0]->GetComponent<game::BotArcher>();
  auto* boss = roots[1]->GetComponent<game::BotArcherBoss>();
  ASSERT_TRUE(archer && boss);
  EXPECT_FLOAT_EQ(archer->aimAccuracy, 0.8f);
  EXPECT_FLOAT_EQ(boss->aimAccuracy, 1.0f);
  EXPECT_EQ(archer->avatar.get(), roots[0]->GetComponent<game::AvatarArcher>());
  EXPECT_EQ(boss->avatar.get(), roots[1]->GetComponent<game::AvatarArcher>()) << "the default avatar";
  EXPECT_EQ(archer->sightMask.layerMask, (1 << game::figure_layers::kLevel) | (1 << game::figure_layers::kPlayer));
  auto* bossArcher = roots[1]->GetComponent<game::AvatarArcher>();
  EXPECT_EQ(bossArcher->totalHealth, 90);
  // The JSON never mentions this field, so finding it set beside totalHealth 90 shows that the
  // entry adjusts the template's avatar and keeps its other settings.
  EXPECT_TRUE(bossArcher->teleportParticle);
  EXPECT_EQ(roots[0]->transform().Find("torso")->gameObject().layer, game::figure_layers::kEnemy);
  EXPECT_LT(roots[0]->transform().Find("torso/aimPivot/bow")->position().x, 8.0f) << "holds its bow towards -x";

  archer->Init(*w.player);
  boss->Init(*w.player);
  int archerHits = 0, bossHits = 0;
  // Adds one for each change to a positive combo; a change back to zero adds nothing.
  archer->avatar->OnHitComboChanged.Add([&](game::Avatar&, int n) { archerHits += n > 0; });
  boss->avatar->OnHitComboChanged.Add([&](game::Avatar&, int n) { bossHits += n > 0; });
  // Long enough for a few shots each: the boss teleports after some of its arrows, which then
  // never land.
  w.cw.w.Seconds(16.0f);
  EXPECT_GE(archerHits, 1);
  EXPECT_GE(bossHits, 1);
}

TEST(EnemyArcherFigure, ADeadArcherTakesItsAimLineWithTheBow) {
  BotWorld w;
  game::AvatarArcher* archer = game::BuildEnemyArcher(w.cw.w.scene(), nullptr, {});
  archer->gameObject().transform().SetPosition({8.0f, 0.0f, 0.0f});
  archer->gameObject().Awaken();
  w.cw.w.Frames(2);
  archer->CreateArrow();
  archer->AimAt({-1.0f, 1.0f}, 1.0f);
  // Fetched before the kill, so the checks afterwards look at the very line that was showing.
  engine::LineRenderer* line = archer->aimLine.get();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isActiveAndEnabled());
  EXPECT_GT(line->positionCount(), 1);
  w.Kill(*archer);
  // False if the component is disabled or if an object above it is inactive, so either way of
  // hiding the line passes.
  EXPECT_FALSE(line->isActiveAndEnabled());
  EXPECT_FALSE(archer->aimHitMarker->gameObject().activeInHierarchy());
}

}  // namespace
