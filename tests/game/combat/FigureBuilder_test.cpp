/*
 * Builds figures in a 2D physics world and checks that they stand still, collapse when their
 * balance is off, carry the expected parts and anchors, and reach with their hands. Each test
 * creates a Stage first, which sets the layer collisions and lays a floor, and then spawns a
 * figure at floor level. Balance keeps the bodies upright during the physics steps, while the IK
 * solvers move the hands to their targets once per frame.
 */
#include "game/combat/FigureBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Template.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"
#include "game/combat/SimpleIK.hpp"

using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;
using game::Figure;
using game::Rigidbody2DBalance;

namespace {

struct Stage {
  testing_support::PhysicsTestWorld w;
  explicit Stage(float frameDt = 0.02f) : w(1, frameDt) {
    game::figure_layers::SetupFigureLayerCollisions();
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, where the figures are
    // spawned.
    w.StaticBox("floor", {0, -0.5f}, {40, 1});
  }
};

// Goes through the shortest turn, so a body at 359 degrees counts as tilted by 1 and not by 359.
float Tilt(const Rigidbody2D& b) { return std::fabs(Rigidbody2DBalance::ShortestTurn(0.0f, b.rotation())); }

// Frame times: one step per frame, several per frame, a step every few frames.
class FigureStands : public ::testing::TestWithParam<float> {};

// Samples once per simulated second. Tilt is taken over every body of the figure, drift and speed
// from the torso alone.
TEST_P(FigureStands, StillOnAFloorForAMinute) {
  Stage s(GetParam());
  Figure f = game::SpawnFigure({1.5f, 0.0f}, {});
  ASSERT_TRUE(f.torso && f.head);
  const Vector2 start = f.torso->position();
  float worstTilt = 0, worstDrift = 0, lastSpeed = 0;
  for (int second = 0; second < 60; ++second) {
    s.w.Seconds(1.0f);
    for (Rigidbody2D* b : f.root->GetComponentsInChildren<Rigidbody2D>()) worstTilt = std::max(worstTilt, Tilt(*b));
    worstDrift = std::max(worstDrift, (f.torso->position() - start).magnitude());
    // Overwritten on each pass, so only the speed at the end of the minute is judged, while tilt
    // and drift keep their worst sample.
    lastSpeed = f.torso->velocity().magnitude();
  }
  EXPECT_LT(worstTilt, 3.0f) << "degrees";
  EXPECT_LT(worstDrift, 0.05f) << "units";
  EXPECT_LT(lastSpeed, 0.01f) << "units per second";
  // Standing on its feet: the soles touch the floor top (y = 0).
  EXPECT_NEAR(f.torso->position().y, 1.26f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FigureStands, ::testing::Values(0.02f, 1.0f / 60.0f, 0.05f, 0.008f));

TEST(FigureBuilder, LimpFigureCollapsesWithinItsJointLimits) {
  Stage s;
  Figure f = game::SpawnFigure({0.0f, 0.0f}, {});
  s.w.Frames(5);
  // The 100 seconds far outlast the 4 simulated below, so no limb regains its balance before the
  // checks.
  for (Rigidbody2DBalance* b : f.root->GetComponentsInChildren<Rigidbody2DBalance>())
    b->DeactivateBalacenceForSeconds(100.0f);
  f.torso->AddForce({4, 0}, engine::ForceMode2D::Impulse);
  s.w.Seconds(4.0f);
  // A standing torso rests at about 1.26, so 0.8 can only be met by a figure that has dropped.
  EXPECT_LT(f.torso->position().y, 0.8f) << "fell down";
  // The 3 degrees of slack on both sides allow for the solver letting a joint slip slightly past
  // its limit under load.
  for (auto* h : f.root->GetComponentsInChildren<engine::HingeJoint2D>()) {
    EXPECT_GE(h->jointAngle(), h->lowerAngle() - 3.0f) << h->gameObject().name;
    EXPECT_LE(h->jointAngle(), h->upperAngle() + 3.0f) << h->gameObject().name;
  }
}

TEST(FigureBuilder, TableBuildsNamedPartsArmsAndAnchors) {
  Stage s;
  Figure f = game::SpawnFigure({0.0f, 0.0f}, {.layer = game::figure_layers::kEnemy});
  // A set merges equal names, so matching the table's size below also proves that no two bodies
  // share a name.
  std::set<std::string> bodies;
  for (Rigidbody2D* b : f.root->GetComponentsInChildren<Rigidbody2D>()) {
    bodies.insert(b->gameObject().name);
    EXPECT_EQ(b->gameObject().layer, game::figure_layers::kEnemy);
  }
  EXPECT_EQ(bodies.size(), game::FigurePartTable().size());
  EXPECT_TRUE(bodies.count("torso") && bodies.count("head"));
  EXPECT_EQ(f.torso->transform().parent(), &f.root->transform()) << "torso is a direct child of the root";
  EXPECT_EQ(f.root->GetComponentsInChildren<Rigidbody2DBalance>().size(), game::FigurePartTable().size());
  EXPECT_NEAR(f.torso->mass(), 2.0f, 1e-4f);
  ASSERT_TRUE(f.aimPivot && f.healthBarAnchor && f.bowGrip && f.stringGrip);
  EXPECT_GT(f.healthBarAnchor->position().y, f.head->transform().position().y);

  // The hands reach their targets after a frame, which start on the grips, and follow them.
  s.w.Frames(1);
  ASSERT_TRUE(f.bowHandIK && f.stringHandIK);
  EXPECT_TRUE(f.bowHandIK->lastError().empty());
  EXPECT_LT((f.bowHandIK->transform().position() - f.bowGrip->position()).magnitude(), 0.01f);
  EXPECT_LT((f.stringHandIK->transform().position() - f.stringGrip->position()).magnitude(), 0.01f);
  // Only the target moves here; the hand has to follow it through the solver within the next
  // frame.
  f.bowHandTarget->SetPosition(f.bowHandRest->position());
  s.w.Frames(1);
  EXPECT_LT((f.bowHandIK->transform().position() - f.bowHandRest->position()).magnitude(), 0.01f);
}

TEST(FigureBuilder, AFigureWithoutABowHangsItsHandsAtRest) {
  Stage s;
  Figure f = game::SpawnFigure({0.0f, 0.0f}, {.faceLeft = true, .bow = false});
  // Both the returned field and the hierarchy are checked, so a pivot that was built but not
  // reported would fail too.
  EXPECT_EQ(f.aimPivot, nullptr);
  EXPECT_EQ(f.root->transform().Find("torso/aimPivot"), nullptr);
  s.w.Frames(1);
  EXPECT_LT((f.bowHandIK->transform().position() - f.bowHandRest->position()).magnitude(), 0.01f);
  EXPECT_LT((f.stringHandIK->transform().position() - f.stringHandRest->position()).magnitude(), 0.01f);
}

TEST(FigureBuilder, TemplatesAndLayerMatrix) {
  Stage s;
  // The template registry is static and outlives a single test, so it is emptied before use and
  // again at the end.
  engine::Templates::Clear();
  game::RegisterFigureTemplates();
  engine::SceneObject* player = engine::Instantiate(game::kPlayerFigureTemplate, {3, 0, 0});
  engine::SceneObject* enemy = engine::Instantiate(game::kEnemyFigureTemplate, {-3, 0, 0});
  ASSERT_TRUE(player && enemy);
  EXPECT_EQ(player->transform().Find("torso")->gameObject().layer, game::figure_layers::kPlayer);
  EXPECT_EQ(enemy->transform().Find("torso")->gameObject().layer, game::figure_layers::kEnemy);
  s.w.Seconds(1.0f);
  // Still being within 0.05 of x = 3 after a second shows that the spawn position was applied and
  // that the figure did not topple sideways.
  EXPECT_NEAR(player->transform().Find("torso")->position().x, 3.0f, 0.05f);

  using engine::Physics2D;
  namespace L = game::figure_layers;
  // True means the pair is ignored: players pass through each other, while both living and dead
  // parts still land on the level.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(L::kPlayer, L::kPlayer));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(L::kPlayer, L::kLevel));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(L::kDeadBodyPart, L::kLevel));
  // Dead parts ignore their own layer as well; 5 and 31 stand in for layers this test has no
  // constant for.
  for (int other : {L::kPlayer, L::kEnemy, L::kDeadBodyPart, 5, 31})
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(L::kDeadBodyPart, other)) << other;
  engine::Templates::Clear();
}

}  // namespace
