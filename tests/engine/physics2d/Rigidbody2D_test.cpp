// Bodies: following moved transforms, body types at run time, mass, forces, moves, and the
// interpolated draw pose.
#include "engine/physics2d/Rigidbody2D.hpp"

#include <gtest/gtest.h>

#include "engine/physics2d/DrawPose.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"

using namespace engine;
using testing_support::PhysicsTestWorld;

namespace {

SceneObject* Floor(PhysicsTestWorld& w) { return w.StaticBox("floor", {0, -5}, {100, 10}); }

TEST(Rigidbody2D, BodiesFollowTheirMovedParent) {
  for (RigidbodyType2D type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
    SCOPED_TRACE(static_cast<int>(type));
    PhysicsTestWorld w;
    SceneObject* parent = w.At("parent", {0, 0});
    SceneObject* child = w.Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    child->AddComponent<CircleCollider2D>();
    auto* rb = child->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    rb->SetBodyType(type);
    w.Frames(1);
    parent->transform().SetPositionAndRotation({5, 5, 0}, Quaternion::Euler(0, 0, 90));
    w.Frames(1);
    EXPECT_NEAR(rb->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->position().y, 6.0f, 1e-4f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-3f);
    // And the collider is found there.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 6}), child->GetComponent<CircleCollider2D>());
  }
}

TEST(Rigidbody2D, KinematicBodyMovedByItsTransformPushesWhatItMeets) {
  PhysicsTestWorld w;
  Floor(w);
  SceneObject* pusher = w.DynamicBox("pusher", {-2, 0.5f}, {1, 1});
  pusher->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  SceneObject* crate = w.DynamicBox("crate", {0, 0.5f}, {1, 1});
  for (int i = 0; i < 50; ++i) {
    pusher->transform().Translate({0.05f, 0, 0}, Space::World);  // 2.5 units per second
    w.Frames(1);
  }
  EXPECT_NEAR(pusher->GetComponent<Rigidbody2D>()->position().x, 0.5f, 1e-3f);
  EXPECT_GT(crate->transform().position().x, 1.4f);  // pushed ahead, not overlapped
  EXPECT_EQ(pusher->GetComponent<Rigidbody2D>()->velocity(), Vector2());  // the drive leaves no velocity
}

TEST(Rigidbody2D, BodyTypeSwitchesAtRunTime) {
  PhysicsTestWorld w;
  SceneObject* o = w.DynamicBox("box", {0, 10}, {1, 1});
  auto* rb = o->GetComponent<Rigidbody2D>();
  w.Seconds(0.5f);
  EXPECT_LT(rb->velocity().y, -4.0f);

  rb->SetBodyType(RigidbodyType2D::Static);
  float y = rb->position().y;
  EXPECT_EQ(rb->velocity(), Vector2());
  w.Seconds(0.5f);
  EXPECT_EQ(rb->position().y, y);

  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({2, 0});
  w.Seconds(0.5f);
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-3f);  // no gravity on a kinematic body
  EXPECT_NEAR(rb->position().y, y, 1e-4f);

  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_NEAR(rb->mass(), 1.0f, 1e-4f);  // mass comes back from the collider
  w.Seconds(0.5f);
  EXPECT_LT(rb->position().y, y - 1.0f);
}

TEST(Rigidbody2D, MassFromDensityOrSetExplicitly) {
  PhysicsTestWorld w({}, 0.02f, Physics2DSettings{.gravity = {0, 0}});
  SceneObject* o = w.DynamicBox("box", {0, 0}, {2, 1});
  auto* rb = o->GetComponent<Rigidbody2D>();
  auto* box = o->GetComponent<BoxCollider2D>();
  EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);
  EXPECT_NEAR(rb->inertia(), 2.0f * 5.0f / 12.0f, 1e-4f);
  box->SetDensity(3.0f);
  EXPECT_NEAR(rb->mass(), 6.0f, 1e-4f);

  rb->SetMass(5.0f);
  EXPECT_NEAR(rb->mass(), 5.0f, 1e-4f);
  EXPECT_NEAR(rb->inertia(), 5.0f * 5.0f / 12.0f, 1e-4f);  // densities scaled alike
  box->SetSize({4, 1});                                     // a bigger shape keeps the set mass
  EXPECT_NEAR(rb->mass(), 5.0f, 1e-4f);
  rb->AddForce({10, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  rb->AddForce({50, 0});  // a force acts over the next step
  w.Frames(1);
  EXPECT_NEAR(rb->velocity().x, 2.0f + 50.0f / 5.0f * 0.02f, 1e-4f);

  rb->SetMass(0.0f);  // back to density
  EXPECT_NEAR(rb->mass(), 12.0f, 1e-4f);
  EXPECT_TRUE(rb->useAutoMass());

  // Capsules weigh as their true outline, not as their overlapping pieces.
  SceneObject* c = w.At("capsule", {5, 0});
  c->AddComponent<CapsuleCollider2D>()->SetSize({1, 3});
  auto* crb = c->AddComponent<Rigidbody2D>();
  EXPECT_NEAR(crb->mass(), 2.0f + Mathf::PI * 0.25f, 1e-3f);
  // Triggers add no mass.
  c->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  EXPECT_NEAR(crb->mass(), 2.0f + Mathf::PI * 0.25f, 1e-3f);
}

TEST(Rigidbody2D, TorqueIsInDegreeUnits) {
  PhysicsTestWorld w({}, 0.02f, Physics2DSettings{.gravity = {0, 0}});
  SceneObject* o = w.DynamicBox("box", {0, 0}, {1, 1});
  auto* rb = o->GetComponent<Rigidbody2D>();
  rb->SetAngularDrag(0.0f);
  float inertia = rb->inertia();
  rb->AddTorque(30.0f, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 30.0f / inertia, 1e-2f);
  w.Seconds(1.0f);
  EXPECT_NEAR(rb->rotation(), 30.0f / inertia, 0.5f);
  // Off-centre impulses turn the body physically.
  rb->SetAngularVelocity(0.0f);
  rb->AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 0.5f / inertia * Mathf::Rad2Deg, 1e-2f);
}

TEST(Rigidbody2D, MovesReachTheirTargetAndPushWhatIsInTheWay) {
  PhysicsTestWorld w({}, 0.02f, Physics2DSettings{.gravity = {0, 0}});
  // A kinematic bar turning about the origin sweeps a ball along instead of passing through it.
  SceneObject* bar = w.At("bar", {0, 0});
  auto* box = bar->AddComponent<BoxCollider2D>();
  box->SetSize({4, 0.2f});
  box->SetOffset({2, 0});
  auto* arm = bar->AddComponent<Rigidbody2D>();
  arm->SetBodyType(RigidbodyType2D::Kinematic);
  SceneObject* ball = w.DynamicCircle("ball", {3, 0.6f}, 0.3f);
  bool passedThrough = false;
  for (int i = 0; i < 30; ++i) {
    arm->MoveRotation(arm->rotation() + 3.0f);
    w.Frames(1);
    Vector2 b(ball->transform().position());
    if (b.magnitude() < 4.0f && std::atan2(b.y, b.x) * Mathf::Rad2Deg < arm->rotation()) passedThrough = true;
  }
  EXPECT_FALSE(passedThrough);
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().magnitude(), 1.0f);  // struck by the bar
  EXPECT_NEAR(arm->rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(bar->transform().eulerAngles().z, 90.0f, 1e-2f);
  EXPECT_EQ(arm->angularVelocity(), 0.0f);  // a kinematic body keeps its own (zero) spin
  arm->MovePosition({1, 0});
  w.Frames(1);
  EXPECT_NEAR(arm->position().x, 1.0f, 1e-4f);
  EXPECT_EQ(arm->velocity(), Vector2());

  // A dynamic body lands on its target too (its drag is allowed for) and keeps that spin.
  SceneObject* free = w.DynamicBox("free", {10, 0}, {1, 1});
  auto* rb = free->GetComponent<Rigidbody2D>();
  rb->MoveRotation(45.0f);
  w.Frames(1);
  EXPECT_NEAR(rb->rotation(), 45.0f, 1e-3f);
  EXPECT_NEAR(rb->angularVelocity(), 45.0f / 0.02f, 0.5f);
  // Also with a drag given after the body was made.
  auto* heavy = w.DynamicBox("heavy", {14, 0}, {1, 1})->GetComponent<Rigidbody2D>();
  heavy->SetAngularDrag(5.0f);
  heavy->MoveRotation(45.0f);
  w.Frames(1);
  EXPECT_NEAR(heavy->rotation(), 45.0f, 1e-3f);
}

TEST(Rigidbody2D, DrawPoseIsSmoothInSlowMotion) {
  // Frames of 1/60 s at time scale 0.25: a physics step only every 4-5 frames.
  PhysicsTestWorld w({}, 1.0f / 60.0f, Physics2DSettings{.gravity = {0, 0}});
  SceneObject* o = w.DynamicCircle("ball", {0, 0}, 0.5f);
  auto* rb = o->GetComponent<Rigidbody2D>();
  rb->SetLinearDrag(0.0f);
  SceneObject* visual = w.Create("visual", &o->transform());
  visual->transform().SetLocalPosition({0, 1, 0});
  rb->SetVelocity({10, 0});
  Time::SetTimeScale(0.25f);
  w.Frames(10);
  float lastDraw = DrawPose(o->transform()).position.x;
  int plainChanges = 0, drawChanges = 0;
  float lastPlain = o->transform().position().x;
  for (int i = 0; i < 30; ++i) {
    w.Frames(1);
    Pose p = DrawPose(o->transform());
    Pose v = DrawPose(visual->transform());
    EXPECT_GT(p.position.x, lastDraw);  // moves on every frame
    EXPECT_LE(p.position.x, o->transform().position().x + 1e-4f);
    EXPECT_NEAR(v.position.x, p.position.x, 1e-4f);  // the child keeps its place on the body
    EXPECT_NEAR(v.position.y, 1.0f, 1e-4f);
    drawChanges += p.position.x != lastDraw;
    plainChanges += o->transform().position().x != lastPlain;
    lastDraw = p.position.x;
    lastPlain = o->transform().position().x;
  }
  EXPECT_EQ(drawChanges, 30);
  EXPECT_LE(plainChanges, 8);  // the transform itself only jumps at steps
  // A transform moved by hand is drawn where it is; a body without interpolation too.
  o->transform().SetPosition({-3, 0, 0});
  EXPECT_EQ(DrawPose(o->transform()).position.x, -3.0f);
  rb->SetInterpolation(false);
  w.Frames(1);
  EXPECT_EQ(DrawPose(o->transform()).position, o->transform().position());
}

TEST(Rigidbody2D, AddedAndRemovedBodyTakesItsColliders) {
  PhysicsTestWorld w;
  SceneObject* o = w.At("thing", {0, 5});
  auto* col = o->AddComponent<CircleCollider2D>();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  auto* rb = o->AddComponent<Rigidbody2D>();
  EXPECT_EQ(col->attachedRigidbody(), rb);
  w.Seconds(0.5f);
  EXPECT_LT(o->transform().position().y, 4.0f);
  w.engine().Destroy(rb);
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  float y = o->transform().position().y;
  w.Seconds(0.5f);
  EXPECT_EQ(o->transform().position().y, y);
  EXPECT_EQ(Physics2D::OverlapPoint({0, y}), col);
}

TEST(Rigidbody2D, InactiveObjectLeavesTheSimulation) {
  PhysicsTestWorld w;
  SceneObject* o = w.DynamicCircle("ball", {0, 5}, 0.5f);
  auto* rb = o->GetComponent<Rigidbody2D>();
  o->SetActive(false);
  w.Seconds(0.5f);
  EXPECT_FALSE(rb->isSimulating());
  EXPECT_EQ(rb->position().y, 5.0f);
  o->transform().SetPosition({3, 7, 0});
  o->SetActive(true);
  EXPECT_EQ(rb->position(), Vector2(3, 7));
  w.Seconds(0.5f);
  EXPECT_LT(rb->position().y, 6.5f);
  rb->SetSimulated(false);
  float y = rb->position().y;
  w.Seconds(0.5f);
  EXPECT_EQ(rb->position().y, y);
  EXPECT_FALSE(Physics2D::OverlapPoint({3, y}));
}

}  // namespace
