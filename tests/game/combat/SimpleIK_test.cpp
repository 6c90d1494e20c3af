/*
 * Tests the solver that bends a chain of bones so that its last one reaches a target. The chain
 * and its rest pose are captured when the component wakes, and each frame then solves from there
 * and writes the bones back. Most tests move the target, run a frame and compare elbow and hand
 * with geometry worked out by hand. Poses are compared in root space where the figure moves or
 * where several arms are involved.
 */
#include "game/combat/SimpleIK.hpp"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.hpp"
#include "support/TestWorld.hpp"

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using game::SimpleIK;

namespace {

// A figure root at (5, 2) turned 30 degrees, with a two-bone arm pointing along the root's x:
// shoulder at the root, elbow 1 unit out, hand 1 unit further (lengths 1 + 1 = 2).
struct Arm {
  testing_support::TestWorld w;
  SceneObject* root = nullptr;
  Transform *upper = nullptr, *fore = nullptr, *hand = nullptr, *target = nullptr;
  SimpleIK* ik = nullptr;

  // With a bend of 20 the upper arm points 20 degrees up from the root's x and the forearm 20
  // degrees down. The elbow is then near (0.94, 0.34) in root space and the hand near (1.88, 0),
  // on the axis.
  explicit Arm(float bend = 20.0f) {
    root = w.Create("figure");
    root->transform().SetPosition({5, 2, 0});
    root->transform().SetEulerAngles({0, 0, 30});
    upper = &w.Create("upper", &root->transform())->transform();
    fore = &w.Create("fore", upper)->transform();
    hand = &w.Create("hand", fore)->transform();
    // A slight bend at the elbow gives the rest pose a side to keep.
    upper->SetLocalEulerAngles({0, 0, bend});
    fore->SetLocalPosition({1, 0, 0});
    fore->SetLocalEulerAngles({0, 0, -2 * bend});
    hand->SetLocalPosition({1, 0, 0});
    // Created without a parent, so the grip stays in place when the figure moves, unless a test
    // reparents it.
    target = &w.Create("grip")->transform();
    target->SetPosition(hand->position());
    // Target is set before Awaken(), because the solver sets up its chain on waking and makes a
    // target of its own if it has none.
    auto* c = static_cast<SimpleIK*>(hand->gameObject().AttachDeferred(std::make_unique<SimpleIK>()));
    c->Target = target;
    hand->gameObject().Awaken();
    ik = c;
  }
  // Undoes the root's position and rotation but no scale, so poses of figures standing differently
  // can be compared.
  Vector3 RootSpace(Vector3 world) const {
    return engine::Quaternion::Inverse(root->transform().rotation()) * (world - root->transform().position());
  }
};

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(SimpleIK, CapturesTheChainInRootSpace) {
  Arm a;
  // The two bones start at the upper arm, so the solver's root is the transform above it, the
  // figure itself.
  EXPECT_EQ(a.ik->root(), &a.root->transform());
  EXPECT_NEAR(a.ik->completeLength(), 2.0f, 1e-4f);
  Vector3 p{0.3f, -0.7f, 0};
  a.ik->SetPositionRootSpace(*a.target, p);
  ExpectNear(a.ik->GetPositionRootSpace(*a.target), p, 1e-5f, "position round trip");
}

TEST(SimpleIK, OutOfReachLaysTheChainStraightAtTheTarget) {
  Arm a;
  Vector3 shoulder = a.upper->position();
  a.target->SetPosition(shoulder + Vector3{-3, 4, 0});  // 5 away, reach 2
  a.w.Frames(1);
  Vector3 dir = Vector3{-3, 4, 0}.normalized();
  ExpectNear(a.upper->position(), shoulder, 1e-5f, "bone 0 stays");
  // The direction is (-0.6, 0.8), so the elbow sits one unit along it and the hand two, at (-1.2,
  // 1.6) from the shoulder.
  ExpectNear(a.fore->position(), shoulder + dir, 1e-4f, "elbow");
  ExpectNear(a.hand->position(), shoulder + dir * 2.0f, 1e-4f, "hand");
  // The bones point along the chain, too (their x axis was along the bone at rest).
  ExpectNear(a.upper->right(), dir, 0.05f, "upper arm turned");
  // A target beyond the full length is handled by laying the bones out directly, so no iterative
  // pass is counted.
  EXPECT_EQ(a.ik->lastIterations(), 0);
}

TEST(SimpleIK, WithinReachTheHandReachesAndBonesKeepTheirLengths) {
  Arm a;
  Vector3 shoulder = a.upper->position();
  // About 1.17 from the shoulder, well inside the reach of 2, so the elbow has to bend.
  a.target->SetPosition(shoulder + Vector3{0.4f, 1.1f, 0});
  a.w.Frames(1);
  EXPECT_NEAR((a.hand->position() - a.target->position()).magnitude(), 0.0f, 0.002f);
  // The bones must not stretch to help the hand arrive, so their lengths are held to a tighter
  // tolerance than the hand's distance.
  EXPECT_NEAR((a.fore->position() - a.upper->position()).magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR((a.hand->position() - a.fore->position()).magnitude(), 1.0f, 1e-4f);
}

// Snap-back at its default starts each solve from the rest pose, so an arm that wandered ends up
// exactly like one that went straight to the target.
TEST(SimpleIK, FullSnapBackMakesFramesIndependent) {
  Vector3 reach{1.2f, 0.9f, 0};
  Arm once;
  once.target->SetPosition(once.upper->position() + reach);
  once.w.Frames(1);
  Vector3 elbowOnce = once.RootSpace(once.fore->position());

  Arm wandered;
  // All three detours are within reach, so each one really goes through the iterative solve.
  for (Vector3 detour : {Vector3{-1.5f, 0.2f, 0}, Vector3{0.1f, -1.8f, 0}, Vector3{0.5f, 1.5f, 0}}) {
    wandered.target->SetPosition(wandered.upper->position() + detour);
    wandered.w.Frames(1);
  }
  wandered.target->SetPosition(wandered.upper->position() + reach);
  wandered.w.Frames(1);
  ExpectNear(wandered.RootSpace(wandered.fore->position()), elbowOnce, 1e-4f, "same elbow after a detour");

  // With no snap-back the detour leaves a trace.
  Arm sticky;
  sticky.ik->SnapBackStrength = 0.0f;
  for (Vector3 detour : {Vector3{0.1f, -1.8f, 0}, Vector3{1.0f, -1.0f, 0}}) {
    sticky.target->SetPosition(sticky.upper->position() + detour);
    sticky.w.Frames(1);
  }
  sticky.target->SetPosition(sticky.upper->position() + reach);
  sticky.w.Frames(1);
  // Without snap-back each solve continues from the previous pose, so the hand may arrive with a
  // different elbow. The bound is a minimum: the difference has to be visible.
  EXPECT_GT((sticky.RootSpace(sticky.fore->position()) - elbowOnce).magnitude(), 0.05f);
}

TEST(SimpleIK, TargetOnTheRestPoseStopsAfterOnePass) {
  Arm a;
  Vector3 elbow = a.fore->position();
  a.w.Frames(1);
  // Distance to the target is checked after a pass, so even a hand already in place takes one.
  EXPECT_EQ(a.ik->lastIterations(), 1);
  ExpectNear(a.fore->position(), elbow, 1e-4f, "rest pose kept");
  a.target->SetPosition(a.upper->position() + Vector3{0.2f, 1.3f, 0});
  a.w.Frames(1);
  EXPECT_GT(a.ik->lastIterations(), 1);
}

TEST(SimpleIK, SolutionMovesWithTheFigure) {
  Arm a;
  // Passing true keeps the grip's world position while it changes parent.
  a.target->SetParent(&a.root->transform(), true);  // the grip travels with the figure
  a.target->SetPosition(a.upper->position() + Vector3{0.5f, 1.0f, 0});
  a.w.Frames(1);
  Vector3 elbow = a.RootSpace(a.fore->position());
  a.root->transform().SetPosition({-3, 7, 0});
  a.root->transform().SetEulerAngles({0, 0, -60});
  a.w.Frames(1);
  // Chain and target turned and moved together, so seen from the root nothing has changed and the
  // elbow must come out the same.
  ExpectNear(a.RootSpace(a.fore->position()), elbow, 1e-3f, "same pose in root space");
}

TEST(SimpleIK, PoleChoosesTheElbowSide) {
  for (float side : {1.0f, -1.0f}) {
    Arm a;
    Transform* pole = &a.w.Create("pole", &a.root->transform())->transform();
    // The pole lies at y = -3 for side 1 and at y = 3 for side -1. The rest pose has its elbow at
    // positive y, so side 1 has to flip it over.
    pole->SetLocalPosition({1, -3 * side, 0});
    a.ik->Pole = pole;
    a.target->SetPosition(a.root->transform().TransformPoint({1.5f, 0, 0}));
    a.w.Frames(1);
    Vector3 elbow = a.RootSpace(a.fore->position());
    // Multiplying by side folds both cases into one check. With the target 1.5 away the elbow
    // stands about sqrt(1 - 0.75 * 0.75) = 0.66 off the line, comfortably past 0.3.
    EXPECT_LT(elbow.y * side, -0.3f) << "elbow towards the pole, side " << side;
    EXPECT_NEAR((a.hand->position() - a.target->position()).magnitude(), 0.0f, 0.01f);
  }
}

TEST(SimpleIK, ChainLongerThanAncestorsIsRefused) {
  testing_support::TestWorld w;
  SceneObject* top = w.Create("top");
  SceneObject* hand = w.Create("hand", &top->transform());
  auto* ik = static_cast<SimpleIK*>(hand->AttachDeferred(std::make_unique<SimpleIK>()));
  // Two bones need two ancestors above the hand, and it has only "top".
  ik->ChainLength = 2;
  hand->Awaken();
  EXPECT_EQ(ik->lastError(), SimpleIK::kChainTooLong);
  w.Frames(2);  // solving a refused chain does nothing
  EXPECT_EQ(hand->transform().position(), Vector3::zero());
  ik->ChainLength = 1;  // fits now: a target is made at the hand
  // Init() can be called again after a refusal; a successful run also clears the stored error.
  EXPECT_TRUE(ik->Init());
  EXPECT_TRUE(ik->lastError().empty());
  ASSERT_TRUE(ik->Target);
  EXPECT_EQ(ik->Target->gameObject().name, "hand Target");
}

TEST(SimpleIK, RemovedTargetOrDisabledSolverLeavesTheBones) {
  Arm a;
  a.ik->SetEnabled(false);
  // The target is moved well away from the hand, so a solver that still ran would visibly move it.
  a.target->SetPosition(a.upper->position() + Vector3{0, 1.5f, 0});
  Vector3 hand = a.hand->position();
  a.w.Frames(1);
  ExpectNear(a.hand->position(), hand, 1e-6f, "disabled");
  a.ik->SetEnabled(true);
  // The solver is enabled again here, so from now on only the missing target keeps the bones where
  // they are.
  a.w.engine().Destroy(&a.target->gameObject());
  a.w.Frames(2);
  ExpectNear(a.hand->position(), hand, 1e-6f, "target gone");
}

}  // namespace
