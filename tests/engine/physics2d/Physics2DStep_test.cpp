// What a physics step reads from and writes to the scene: poses written back parents first
// (also after re-parenting), only bodies that moved write, scripts reach sleeping bodies, hinges
// waiting for a body, and contact stays for listeners that arrive late.
#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/physics2d/Collision2D.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"

using namespace engine;
using testing_support::PhysicsTestWorld;

namespace {

SceneObject* Floor(PhysicsTestWorld& w) { return w.StaticBox("floor", {0, -5}, {100, 10}); }

Rigidbody2D* FreeBox(PhysicsTestWorld& w, const char* name, Vector2 at) {
  auto* rb = w.DynamicBox(name, at, {1, 1})->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0.0f);
  return rb;
}

void ExpectTransformOnBody(const Rigidbody2D* rb) {
  Vector3 p = rb->transform().position();
  EXPECT_NEAR(p.x, rb->position().x, 1e-5f);
  EXPECT_NEAR(p.y, rb->position().y, 1e-5f);
  EXPECT_NEAR(Mathf::DeltaAngle(rb->transform().eulerAngles().z, rb->rotation()), 0.0f, 1e-3f);
}

TEST(Physics2DStep, ParentsWriteBeforeChildrenAlsoAfterReparenting) {
  PhysicsTestWorld w;
  // The child's body is made first, so only its depth puts it after the parent.
  Rigidbody2D* child = FreeBox(w, "child", {3, 0});
  Rigidbody2D* parent = FreeBox(w, "parent", {0, 0});
  w.Frames(1);
  child->transform().SetParent(&parent->transform());
  parent->SetVelocity({2, 1});
  parent->SetAngularVelocity(90);
  child->SetVelocity({-1, 3});
  child->SetAngularVelocity(-45);
  for (int i = 0; i < 5; ++i) {
    w.Frames(1);
    ExpectTransformOnBody(parent);
    ExpectTransformOnBody(child);
  }
  // And back out: a body removed and one added keep the order right too.
  child->transform().SetParent(nullptr);
  w.engine().DestroyImmediate(&parent->gameObject());
  Rigidbody2D* grandchild = FreeBox(w, "grandchild", {5, 0});
  grandchild->transform().SetParent(&child->transform());
  grandchild->SetVelocity({0, -2});
  w.Frames(3);
  ExpectTransformOnBody(child);
  ExpectTransformOnBody(grandchild);
}

// The write-back's shortcut for bodies under a parent turning about z must land on the local
// pose the transform's own maths gives, whatever the parent's turn and scale.
TEST(Physics2DStep, WrittenLocalPoseEqualsTheTransformsOwnMaths) {
  struct Case {
    float parentDegrees;
    Vector3 parentScale;
  };
  const Case cases[] = {{0, {1, 1, 1}},     {30, {1, 1, 1}},     {180, {1, 1, 1}},  {-90, {2, 1, 1}},
                        {45, {-1, 1, 1}},   {10, {0.5f, 0.5f, 1}}, {0, {1, 1, 3}}, {0, {2, 0.5f, 1}}};
  for (const Case& c : cases) {
    PhysicsTestWorld w;
    SceneObject* parent = w.At("parent", {1, 2});
    parent->transform().SetRotation(Quaternion::Euler(0, 0, c.parentDegrees));
    parent->transform().SetLocalScale(c.parentScale);
    Rigidbody2D* rb = FreeBox(w, "body", {3, 1});
    rb->transform().SetParent(&parent->transform());
    rb->SetVelocity({1.5f, -0.7f});
    rb->SetAngularVelocity(73);
    SceneObject* twin = w.Create("twin", &parent->transform());
    for (int i = 0; i < 4; ++i) {
      w.Frames(1);
      const float a = rb->b2body()->GetAngle();  // radians as the step left them
      twin->transform().SetPositionAndRotation(
          {rb->position().x, rb->position().y, 0}, Quaternion(0, 0, std::sin(0.5f * a), std::cos(0.5f * a)));
      const Transform& got = rb->transform();
      const Transform& want = twin->transform();
      SCOPED_TRACE(testing::Message() << "parent " << c.parentDegrees << " deg, step " << i);
      if (c.parentDegrees == 0.0f) {
        EXPECT_EQ(got.localPosition().x, want.localPosition().x);
        EXPECT_EQ(got.localPosition().y, want.localPosition().y);
      } else {  // turned by the rotation matrix rather than the quaternion: an ulp apart at most
        EXPECT_FLOAT_EQ(got.localPosition().x, want.localPosition().x);
        EXPECT_FLOAT_EQ(got.localPosition().y, want.localPosition().y);
      }
      EXPECT_EQ(got.localPosition().z, want.localPosition().z);
      EXPECT_EQ(got.localRotation().z, want.localRotation().z);
      EXPECT_EQ(got.localRotation().w, want.localRotation().w);
    }
  }
}

// A written body with children gets its world pose filled by the write-back; it must hold the
// bits the transform's own lazy maths gives, under turned and scaled parents and at the top.
TEST(Physics2DStep, WorldPoseFilledByTheWriteBackEqualsTheRecomputedOne) {
  struct Case {
    bool underHolder;
    float holderDegrees;
    Vector3 holderScale;
    Vector3 bodyScale;
  };
  const Case cases[] = {{false, 0, {1, 1, 1}, {1, 1, 1}},      {false, 0, {1, 1, 1}, {2, 0.5f, 1}},
                        {true, 0, {1, 1, 1}, {1, 1, 1}},       {true, 30, {1, 1, 1}, {1, 1, 1}},
                        {true, 180, {1, 1, 1}, {-1, 1, 1}},    {true, -90, {2, 1, 1}, {1, 1, 1}},
                        {true, 45, {-1, 1, 1}, {1, 3, 1}},     {true, 10, {0.5f, 0.5f, 1}, {1, 1, 1}},
                        {true, 0, {1, 1, 3}, {1, 1, 2}},       {true, 200, {2, 0.5f, 1}, {0.25f, 4, 1}}};
  auto same = [](float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "holder " << c.underHolder << " at " << c.holderDegrees << " deg, scale "
                                    << c.holderScale.x << "," << c.holderScale.y << " body scale " << c.bodyScale.x);
    PhysicsTestWorld w;
    SceneObject* holder = w.At("holder", {1, 2});
    holder->transform().SetRotation(Quaternion::Euler(0, 0, c.holderDegrees));
    holder->transform().SetLocalScale(c.holderScale);
    Rigidbody2D* rb = FreeBox(w, "body", {3, 1});
    if (c.underHolder) rb->transform().SetParent(&holder->transform());
    rb->transform().SetLocalScale(c.bodyScale);
    Rigidbody2D* limb = FreeBox(w, "limb", {4, 1});  // a body child: written after, reads the cache
    limb->transform().SetParent(&rb->transform());
    SceneObject* sprite = w.Create("sprite", &rb->transform());  // no body: only marked
    sprite->transform().SetLocalPosition({0.5f, -0.25f, 0});
    rb->SetVelocity({1.5f, -0.7f});
    rb->SetAngularVelocity(73);
    limb->SetAngularVelocity(-40);
    for (int i = 0; i < 4; ++i) {
      w.Frames(1);
      Transform& t = rb->transform();
      const Vector3 p = t.position(), s = t.lossyScale();
      const Quaternion q = t.rotation();
      const Vector3 sp = sprite->transform().position();
      EXPECT_TRUE(sprite->transform().hasChanged);
      t.SetLocalScale(t.localScale());  // the same pose, worked out again
      const Vector3 p2 = t.position(), s2 = t.lossyScale();
      const Quaternion q2 = t.rotation();
      EXPECT_TRUE(same(p.x, p2.x) && same(p.y, p2.y) && same(p.z, p2.z)) << "step " << i;
      EXPECT_TRUE(same(q.x, q2.x) && same(q.y, q2.y) && same(q.z, q2.z) && same(q.w, q2.w)) << "step " << i;
      EXPECT_TRUE(same(s.x, s2.x) && same(s.y, s2.y) && same(s.z, s2.z)) << "step " << i;
      const Vector3 sp2 = sprite->transform().position();
      EXPECT_TRUE(same(sp.x, sp2.x) && same(sp.y, sp2.y)) << "step " << i;
      t.hasChanged = false;  // as the write left it, so the next step does not push it
      ExpectTransformOnBody(limb);
    }
  }
}

// A parent's write leaves the bodies written after it to their own writes; anything between that
// does not write (a kinematic body standing still, a plain object) is still marked for them.
TEST(Physics2DStep, BodiesBelowAStillBodyFollowTheirWrittenAncestor) {
  PhysicsTestWorld w;
  Rigidbody2D* top = FreeBox(w, "top", {0, 0});
  Rigidbody2D* still = FreeBox(w, "still", {1, 0});
  still->SetBodyType(RigidbodyType2D::Kinematic);
  still->transform().SetParent(&top->transform());
  SceneObject* plain = w.Create("plain", &still->transform());
  plain->transform().SetLocalPosition({0.5f, 0.5f, 0});
  Rigidbody2D* low = FreeBox(w, "low", {2, 1});
  low->transform().SetParent(&plain->transform());
  SceneObject* tip = w.Create("tip", &low->transform());
  tip->transform().SetLocalPosition({0.25f, 0, 0});
  top->SetVelocity({1, 0.5f});
  top->SetAngularVelocity(60);
  low->SetVelocity({-0.5f, 1});
  low->SetAngularVelocity(-30);
  for (int i = 0; i < 5; ++i) {
    w.Frames(1);
    SCOPED_TRACE(testing::Message() << "step " << i);
    ExpectTransformOnBody(top);
    ExpectTransformOnBody(low);
    EXPECT_TRUE(tip->transform().hasChanged);
    EXPECT_TRUE(plain->transform().hasChanged);
    const Vector3 want = low->transform().TransformPoint({0.25f, 0, 0});
    EXPECT_NEAR(tip->transform().position().x, want.x, 1e-5f);
    EXPECT_NEAR(tip->transform().position().y, want.y, 1e-5f);
  }
}

TEST(Physics2DStep, OnlyBodiesThatMovedWriteTheirPose) {
  PhysicsTestWorld w;
  Floor(w);
  auto* box = w.DynamicBox("box", {0, 0.5f}, {1, 1})->GetComponent<Rigidbody2D>();
  SceneObject* mark = w.Create("mark", &box->transform());  // no physics: nobody clears its flag
  w.Seconds(3.0f);
  ASSERT_TRUE(box->IsSleeping());
  mark->transform().hasChanged = false;
  w.Frames(5);
  EXPECT_FALSE(mark->transform().hasChanged) << "a sleeping body wrote its pose";
  box->AddForce({0, 50}, ForceMode2D::Impulse);
  w.Frames(1);
  EXPECT_TRUE(mark->transform().hasChanged);
}

TEST(Physics2DStep, ScriptsMoveSleepingBodiesAndTheirParents) {
  for (bool moveParent : {false, true}) {
    SCOPED_TRACE(moveParent ? "parent moved" : "body moved");
    PhysicsTestWorld w;
    Floor(w);
    SceneObject* holder = w.At("holder", {0, 0});
    SceneObject* o = w.Create("box", &holder->transform());
    o->transform().SetLocalPosition({0, 0.5f, 0});
    o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* rb = o->AddComponent<Rigidbody2D>();
    w.Seconds(3.0f);
    ASSERT_TRUE(rb->IsSleeping());
    if (moveParent) holder->transform().SetPosition({10, 4, 0});
    else o->transform().SetPosition({10, 4.5f, 0});
    w.Frames(1);
    EXPECT_NEAR(rb->position().x, 10.0f, 0.05f);
    EXPECT_GT(rb->position().y, 4.0f);  // taken there, then falling from there
    EXPECT_FALSE(rb->IsSleeping());
    w.Seconds(3.0f);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
    ExpectTransformOnBody(rb);
  }
}

TEST(Physics2DStep, HingeWaitsForItsConnectedBody) {
  PhysicsTestWorld w;
  auto* arm = FreeBox(w, "arm", {1, 0});
  auto* hinge = arm->gameObject().AddComponent<HingeJoint2D>();
  w.Frames(2);
  ASSERT_TRUE(hinge->isJoined());  // to the world while nothing is connected
  // Connected to a body that is not made yet (its object is inactive): joined once it is.
  SceneObject* later = w.At("later", {0, 0});
  later->SetActive(false);
  later->AddComponent<CircleCollider2D>();
  auto* body = later->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  hinge->SetConnectedBody(body);
  w.Frames(3);
  EXPECT_FALSE(hinge->isJoined());
  later->SetActive(true);
  EXPECT_TRUE(hinge->isJoined());
  w.Frames(1);
  EXPECT_TRUE(hinge->isJoined());
  // Losing that body leaves the hinge unjoined for good.
  w.engine().DestroyImmediate(later);
  w.Frames(2);
  EXPECT_FALSE(hinge->isJoined());
}

class StayCounter : public Component {
 public:
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  int stays = 0;
};

TEST(Physics2DStep, StaysReachAListenerAddedWhileTouching) {
  PhysicsTestWorld w;
  Floor(w);
  SceneObject* box = w.DynamicBox("box", {0, 0.5f}, {1, 1});
  w.Frames(10);  // touching, with nobody listening
  auto* counter = box->AddComponent<StayCounter>();
  w.Frames(4);
  EXPECT_EQ(counter->stays, 4);
  w.engine().Destroy(counter);
  w.Frames(2);
  auto* again = box->AddComponent<StayCounter>();
  w.Frames(3);
  EXPECT_EQ(again->stays, 3);
}

}  // namespace
