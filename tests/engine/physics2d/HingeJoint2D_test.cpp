// Hinges: limits under gravity and torque, anchors, switching on and off, breaking, lost bodies.
#include "engine/physics2d/HingeJoint2D.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"

using namespace engine;
using testing_support::PhysicsTestWorld;

namespace {

// A 2 x 0.2 bar lying along +x from a hinge at the origin (its left end).
struct Bar {
  SceneObject* obj;
  Rigidbody2D* rb;
  HingeJoint2D* hinge;
};
Bar MakeBar(PhysicsTestWorld& w, Rigidbody2D* connected = nullptr) {
  SceneObject* o = w.At("bar", {1, 0});
  o->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
  auto* rb = o->AddComponent<Rigidbody2D>();
  auto* h = o->AddComponent<HingeJoint2D>();
  h->SetConnectedBody(connected);
  h->SetAnchor({-1, 0});
  return {o, rb, h};
}

// World point of the bar's hinge end.
Vector2 HingeEnd(const Bar& b) { return Vector2(b.obj->transform().TransformPoint({-1, 0, 0})); }

TEST(HingeJoint2D, LimitsHoldUnderGravityAndTorque) {
  struct Case {
    const char* name;
    bool limits;
    float lower, upper;
    float torque;  // applied every frame
    float expectAngle, tolerance;
  };
  const Case cases[] = {
      {"limit stops the fall", true, -10, 10, 0, -10, 1.5f},
      {"torque presses against the upper limit", true, -45, 30, 400, 30, 1.5f},
      {"reversed limits are sorted", true, 10, -10, 0, -10, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsTestWorld w;
    Bar b = MakeBar(w);
    b.hinge->SetUseLimits(c.limits);
    b.hinge->SetLimits(c.lower, c.upper);
    for (int i = 0; i < 100; ++i) {
      if (c.torque != 0) b.rb->AddTorque(c.torque);
      w.Frames(1);
    }
    EXPECT_NEAR(b.hinge->jointAngle(), c.expectAngle, c.tolerance);
    EXPECT_NEAR(b.rb->rotation(), c.expectAngle, c.tolerance);
    EXPECT_LT(HingeEnd(b).magnitude(), 0.02f);  // still pinned at the origin
  }
  PhysicsTestWorld w;  // without limits the bar swings right down
  Bar b = MakeBar(w);
  float lowest = 0;
  for (int i = 0; i < 100; ++i) {
    w.Frames(1);
    lowest = std::min(lowest, b.hinge->jointAngle());
  }
  EXPECT_LT(lowest, -80.0f);
}

TEST(HingeJoint2D, ConnectedAnchorIsTakenFromTheRestPose) {
  PhysicsTestWorld w;
  SceneObject* torso = w.At("torso", {0, 2});
  torso->AddComponent<BoxCollider2D>();
  auto* torsoBody = torso->AddComponent<Rigidbody2D>();
  torsoBody->SetBodyType(RigidbodyType2D::Kinematic);
  SceneObject* limb = w.At("limb", {0, 1});
  limb->AddComponent<CapsuleCollider2D>()->SetSize({0.3f, 1});
  auto* rb = limb->AddComponent<Rigidbody2D>();
  auto* h = limb->AddComponent<HingeJoint2D>();
  h->SetAnchor({0, 0.5f});
  h->SetConnectedBody(torsoBody);
  h->SetUseLimits(true);
  h->SetLimits(-20, 20);
  EXPECT_EQ(h->connectedAnchor(), Vector2(0, -0.5f));
  EXPECT_TRUE(h->isJoined());
  rb->AddForce({30, 0}, ForceMode2D::Impulse);  // kick the lower end sideways
  w.Seconds(1.0f);
  EXPECT_LE(std::fabs(h->jointAngle()), 20.5f);
  Vector2 top(limb->transform().TransformPoint({0, 0.5f, 0}));
  EXPECT_NEAR(top.x, 0.0f, 0.02f);
  EXPECT_NEAR(top.y, 1.5f, 0.02f);
  // The torso turning carries the limb along; the joint angle is measured between the two.
  torso->transform().SetRotation(Quaternion::Euler(0, 0, 30));
  w.Seconds(1.0f);
  EXPECT_NEAR(rb->rotation() - torsoBody->rotation(), h->jointAngle(), 0.01f);
  EXPECT_LE(std::fabs(h->jointAngle()), 20.5f);
}

TEST(HingeJoint2D, SwitchingOffFreesTheBodyAndOnJoinsItAgain) {
  PhysicsTestWorld w;
  Bar b = MakeBar(w);
  b.hinge->SetUseLimits(true);
  w.Seconds(0.5f);
  EXPECT_LT(HingeEnd(b).magnitude(), 0.02f);
  b.hinge->SetEnabled(false);
  EXPECT_FALSE(b.hinge->isJoined());
  w.Seconds(0.5f);
  EXPECT_LT(HingeEnd(b).y, -0.5f);  // falls away
  // Joined again where it stands now, keeping the rest angle it was made with.
  b.hinge->SetEnabled(true);
  EXPECT_TRUE(b.hinge->isJoined());
  EXPECT_EQ(b.hinge->referenceAngle(), 0.0f);
  w.Frames(20);
  EXPECT_LT(HingeEnd(b).magnitude(), 0.05f);  // pulled back to the world anchor
}

TEST(HingeJoint2D, BreaksAboveItsBreakForce) {
  PhysicsTestWorld w;
  Bar b = MakeBar(w);
  b.hinge->SetBreakForce(0.5f);  // the bar weighs about 3.9 N
  w.Frames(5);
  EXPECT_TRUE(b.hinge->broken());
  EXPECT_FALSE(b.hinge->enabled());
  EXPECT_FALSE(b.hinge->isJoined());
  w.Seconds(0.5f);
  EXPECT_LT(HingeEnd(b).y, -0.5f);

  PhysicsTestWorld strong;
  Bar s = MakeBar(strong);
  s.hinge->SetBreakForce(1000.0f);
  strong.Seconds(0.5f);
  EXPECT_FALSE(s.hinge->broken());
  EXPECT_TRUE(s.hinge->isJoined());
}

TEST(HingeJoint2D, LostBodiesLeaveTheHingeUnjoined) {
  PhysicsTestWorld w;
  SceneObject* anchor = w.DynamicBox("anchor", {0, 0}, {0.5f, 0.5f});
  auto* anchorBody = anchor->GetComponent<Rigidbody2D>();
  anchorBody->SetBodyType(RigidbodyType2D::Static);
  Bar b = MakeBar(w, anchorBody);
  EXPECT_TRUE(b.hinge->isJoined());
  w.engine().Destroy(anchor);
  EXPECT_FALSE(b.hinge->isJoined());
  w.Seconds(0.5f);
  EXPECT_FALSE(b.hinge->isJoined());  // not hinged to the world instead
  EXPECT_LT(b.rb->position().y, -0.5f);

  // A hinge whose own body goes is simply unjoined.
  Bar c = MakeBar(w);
  w.engine().Destroy(c.rb);
  EXPECT_FALSE(c.hinge->isJoined());
  w.Frames(2);
}

TEST(HingeJoint2D, BalancedLimbHoldsItsAngle) {
  // A limb kept at an angle by MoveRotation at full strength every step, as the game's
  // balancers do, against gravity pulling on its hinge.
  PhysicsTestWorld w;
  Bar b = MakeBar(w);
  for (int i = 0; i < 50; ++i) {
    b.rb->MoveRotation(b.rb->rotation() + Mathf::DeltaAngle(b.rb->rotation(), 30.0f));
    w.Frames(1);
  }
  EXPECT_NEAR(b.rb->rotation(), 30.0f, 1.0f);
  EXPECT_LT(HingeEnd(b).magnitude(), 0.03f);
  // Let go: it falls from (nearly) rest instead of being flung.
  EXPECT_LT(std::fabs(b.rb->angularVelocity()), 90.0f);
}

}  // namespace
