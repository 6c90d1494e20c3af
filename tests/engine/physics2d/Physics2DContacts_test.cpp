// Resting contact, the layer matrix, and collision/trigger callbacks as components receive them.
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/physics2d/Collision2D.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"

using namespace engine;
using testing_support::PhysicsTestWorld;

namespace {

// What one callback saw at the moment it ran. The name is copied, so it can still be read after
// the other object is gone; the two pointers may be followed only while their targets live.
struct Entry {
  std::string kind;
  std::string other;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* otherBody = nullptr;
  Vector2 relativeVelocity, normal;
  int contacts = 0;
  float contactY = 0;
  bool worldLocked = false;
  // Stays false as well when the recorder's own object has no Rigidbody2D, as on the floor.
  bool poseWrittenBack = false;
};

// Turns each contact hook into an Entry in arrival order, with trigger kinds prefixed by "t", then
// hands it to onEvent so a test can change the world in the middle of delivery.
class Recorder : public Component {
 public:
  std::vector<Entry> log;
  std::function<void(const Entry&)> onEvent;

  int Count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : log) n += e.kind == kind;
    return n;
  }
  // The pointer leads into the log and is good only until the next event is pushed, so read it
  // before running more frames. Null when no such event came.
  const Entry* First(const std::string& kind) const {
    for (const Entry& e : log)
      if (e.kind == kind) return &e;
    return nullptr;
  }

  void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("stay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c); }
  void OnTriggerEnter2D(Collider2D& o) override { AddTrigger("tenter", o); }
  void OnTriggerStay2D(Collider2D& o) override { AddTrigger("tstay", o); }
  void OnTriggerExit2D(Collider2D& o) override { AddTrigger("texit", o); }

 private:
  Entry Base(const std::string& kind, Collider2D& other) {
    Entry e;
    e.kind = kind;
    e.other = other.gameObject().name;
    e.otherCollider = &other;
    // Box2D keeps the world locked while it steps, so an unlocked world here shows that the
    // callback runs outside the step, where bodies and fixtures may be changed.
    e.worldLocked = Physics2DWorld::Current()->b2world().IsLocked();
    if (auto* rb = GetComponent<Rigidbody2D>()) e.poseWrittenBack = Vector2(transform().position()) == rb->position();
    return e;
  }
  void Add(const std::string& kind, const Collision2D& c) {
    Entry e = Base(kind, *c.collider);
    e.otherBody = c.rigidbody;
    e.relativeVelocity = c.relativeVelocity;
    e.normal = c.normal;
    e.contacts = c.contactCount;
    // Without a contact point there is nothing to read, and contactY keeps its 0.
    if (c.contactCount > 0) e.contactY = c.GetContact(0).point.y;
    Push(e);
  }
  void AddTrigger(const std::string& kind, Collider2D& o) { Push(Base(kind, o)); }
  // Logs before calling the handler, so an event that the handler sets off lands after this one.
  // That nested push may reallocate the log, which is harmless to e because callers pass their own
  // Entry and not an element of the log.
  void Push(const Entry& e) {
    log.push_back(e);
    if (onEvent) onEvent(e);
  }
};

// A floor whose top is at y = 0.
SceneObject* Floor(PhysicsTestWorld& w, int layer = 0) { return w.StaticBox("floor", {0, -5}, {100, 10}, layer); }

TEST(Physics2DContacts, BoxDroppedOnTheFloorComesToRest) {
  PhysicsTestWorld w;
  Floor(w);
  SceneObject* box = w.DynamicBox("box", {0, 4}, {2, 2});
  // The body knows only x and y; this gives the transform a depth that the write-back after each
  // step has to preserve.
  box->transform().SetPosition({0, 4, 2.5f});
  w.Seconds(3.0f);
  auto* rb = box->GetComponent<Rigidbody2D>();
  EXPECT_NEAR(rb->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(rb->position().y, 1.0f, 0.02f);
  EXPECT_NEAR(rb->rotation(), 0.0f, 0.1f);
  EXPECT_TRUE(rb->IsSleeping());
  Vector3 p = box->transform().position();
  EXPECT_EQ(Vector2(p), rb->position());
  EXPECT_EQ(p.z, 2.5f);  // physics leaves depth alone
}

TEST(Physics2DContacts, LayerMatrixDecidesWhatLands) {
  PhysicsTestWorld w;
  Floor(w, 3);
  w.physics().IgnoreLayerCollision(8, 3, true);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 8));
  SceneObject* ghost = w.DynamicBox("ghost", {-2, 1}, {1, 1}, 8);
  SceneObject* solid = w.DynamicBox("solid", {2, 1}, {1, 1}, 9);
  w.Seconds(1.5f);
  EXPECT_LT(ghost->transform().position().y, -3.0f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);

  // A resting body moved to an ignored layer (as dead body parts are) falls from then on.
  Physics2D::IgnoreLayerCollision(12, 3);
  // The layer is a plain field, so no setter tells physics about the change; stepping has to
  // notice it, and has to get the box falling even if it has gone to sleep by now.
  solid->layer = 12;
  w.Seconds(1.0f);
  EXPECT_LT(solid->transform().position().y, -1.0f);

  // Changing the matrix while touching ends the contact too.
  SceneObject* late = w.DynamicBox("late", {6, 0.5f}, {1, 1}, 9);
  w.Seconds(0.5f);
  EXPECT_NEAR(late->transform().position().y, 0.5f, 0.02f);
  // This time the object's layer stays the same and only the matrix changes, so comparing layers
  // alone would leave the box standing.
  Physics2D::IgnoreLayerCollision(9, 3);
  w.Seconds(1.0f);
  EXPECT_LT(late->transform().position().y, -1.0f);
}

TEST(Physics2DContacts, ColliderRebuiltOnAnotherLayerFollowsItsObjectBack) {
  PhysicsTestWorld w;
  Floor(w, 3);
  w.physics().IgnoreLayerCollision(12, 3, true);
  SceneObject* box = w.DynamicBox("box", {0, 0.5f}, {1, 1}, 9);
  w.Seconds(0.5f);
  // Moved to the ignored layer and rebuilt there between two steps, then back again: the step
  // must still see that the collider's filter differs from its object's layer.
  box->layer = 12;
  auto* collider = box->GetComponent<BoxCollider2D>();
  // Off and on builds the collider while its object is on layer 12. A check that only compared the
  // object's layer now with the one at the last step would see 9 both times, and the box would
  // drop through the floor.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  box->layer = 9;
  w.Seconds(1.0f);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
}

TEST(Physics2DContacts, CollisionCallbacksArriveAfterTheStepFromBothSides) {
  PhysicsTestWorld w;
  SceneObject* floor = Floor(w);
  auto* floorLog = floor->AddComponent<Recorder>();
  // The ball's underside starts at 5.5 - 0.5 = 5 above the floor, which is the fall height used
  // for the impact speed: sqrt(2 * 9.81 * 5) is about 9.9.
  SceneObject* ball = w.DynamicCircle("ball", {0, 5.5f}, 0.5f);
  auto* ballLog = ball->AddComponent<Recorder>();
  w.Seconds(1.5f);

  ASSERT_EQ(ballLog->Count("enter"), 1);
  ASSERT_EQ(floorLog->Count("enter"), 1);
  const Entry& b = *ballLog->First("enter");
  const Entry& f = *floorLog->First("enter");
  float impact = std::sqrt(2.0f * 9.81f * 5.0f);
  EXPECT_EQ(b.other, "floor");
  EXPECT_EQ(b.otherBody, nullptr);
  // Relative velocity is the other side's minus the receiver's own: 0 - (-9.9) = +9.9 for the
  // ball, and the opposite for the floor. The tolerance allows for a fall computed in discrete
  // steps.
  EXPECT_NEAR(b.relativeVelocity.y, impact, 0.6f);  // the floor rushes up at the ball
  EXPECT_NEAR(b.relativeVelocity.x, 0.0f, 1e-3f);
  // The normal points towards the object that receives the callback, so it is up for the ball and
  // down for the floor.
  EXPECT_NEAR(b.normal.y, 1.0f, 1e-3f);
  EXPECT_GE(b.contacts, 1);
  EXPECT_NEAR(b.contactY, 0.0f, 0.05f);
  EXPECT_FALSE(b.worldLocked);
  EXPECT_TRUE(b.poseWrittenBack);
  EXPECT_EQ(f.other, "ball");
  EXPECT_EQ(f.otherBody, ball->GetComponent<Rigidbody2D>());
  EXPECT_EQ(f.relativeVelocity, -b.relativeVelocity);
  EXPECT_NEAR(f.normal.y, -1.0f, 1e-3f);

  // Resting: exactly one stay per step for the touching pair.
  int before = ballLog->Count("stay");
  w.Frames(10);
  EXPECT_EQ(ballLog->Count("stay") - before, 10);
  EXPECT_EQ(floorLog->Count("stay") - before, 10);

  // Switching the ball's collider off ends the contact at once, on both sides.
  ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
  // Checked before another frame runs, so the exit must come from within SetEnabled; the frames
  // that follow must not report it a second time.
  EXPECT_EQ(ballLog->Count("exit"), 1);
  EXPECT_EQ(floorLog->Count("exit"), 1);
  EXPECT_EQ(floorLog->First("exit")->other, "ball");
  w.Frames(3);
  EXPECT_EQ(floorLog->Count("exit"), 1);
  EXPECT_EQ(floorLog->Count("enter"), 1);
}

// A contact on a child's collider reaches both the child and the object that holds the body. The
// floor still gets a single enter, which names the child as the other object and the parent's body
// as the other body.
TEST(Physics2DContacts, ColliderOnAChildReportsToTheBodyObjectToo) {
  PhysicsTestWorld w;
  SceneObject* floor = Floor(w);
  auto* floorLog = floor->AddComponent<Recorder>();
  SceneObject* body = w.At("body", {0, 2});
  auto* rb = body->AddComponent<Rigidbody2D>();
  auto* bodyLog = body->AddComponent<Recorder>();
  SceneObject* foot = w.Create("foot", &body->transform());
  foot->transform().SetLocalPosition({0, -1, 0});
  foot->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  auto* footLog = foot->AddComponent<Recorder>();
  EXPECT_EQ(foot->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
  w.Seconds(1.0f);
  EXPECT_EQ(bodyLog->Count("enter"), 1);
  EXPECT_EQ(footLog->Count("enter"), 1);
  ASSERT_EQ(floorLog->Count("enter"), 1);
  EXPECT_EQ(floorLog->First("enter")->other, "foot");
  EXPECT_EQ(floorLog->First("enter")->otherBody, rb);
  // The foot hangs 1 below the body and has a radius of 0.25, so the body rests at 1.25.
  EXPECT_NEAR(body->transform().position().y, 1.25f, 0.02f);
}

TEST(Physics2DContacts, ScaledColliderRefitsWithoutLosingItsContact) {
  PhysicsTestWorld w;
  Floor(w);
  SceneObject* ball = w.DynamicCircle("ball", {0, 0.5f}, 0.5f);
  auto* log = ball->AddComponent<Recorder>();
  w.Seconds(0.5f);
  ASSERT_EQ(log->Count("enter"), 1);
  for (int i = 1; i <= 20; ++i) {  // grow to twice the size over 20 frames, pressing on the floor
    float s = 1.0f + 0.05f * static_cast<float>(i);
    ball->transform().SetLocalScale({s, s, s});
    w.Frames(1);
  }
  w.Seconds(0.5f);
  // The enter from before the growth is still the only one and no exit came, so refitting kept the
  // contact alive instead of ending it and beginning a new one.
  EXPECT_EQ(log->Count("enter"), 1);
  EXPECT_EQ(log->Count("exit"), 0);
  EXPECT_NEAR(ball->GetComponent<CircleCollider2D>()->bounds().size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  // At scale 2 the radius is 1 and the area pi, so the mass has to be recomputed along with the
  // shape.
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->mass(), Mathf::PI, 1e-3f);
  // Shrunk again it settles back down (a sleeping body is woken by the refit).
  ball->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  w.Seconds(1.0f);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
}

TEST(Physics2DContacts, TriggerEnterAndExit) {
  PhysicsTestWorld w;
  SceneObject* zone = w.StaticBox("zone", {0, 0}, {4, 1});
  zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  SceneObject* ball = w.DynamicCircle("ball", {0, 2}, 0.25f);
  auto* ballLog = ball->AddComponent<Recorder>();
  w.Seconds(1.5f);  // falls through
  EXPECT_LT(ball->transform().position().y, -2.0f);
  EXPECT_EQ(zoneLog->Count("tenter"), 1);
  EXPECT_EQ(zoneLog->Count("texit"), 1);
  EXPECT_GT(zoneLog->Count("tstay"), 0);
  EXPECT_EQ(ballLog->Count("tenter"), 1);
  EXPECT_EQ(ballLog->First("tenter")->other, "zone");
  EXPECT_EQ(ballLog->Count("texit"), 1);
  EXPECT_EQ(ballLog->Count("enter") + zoneLog->Count("enter"), 0);

  // A body destroyed inside the trigger: the exit arrives while its collider still exists.
  SceneObject* still = w.DynamicCircle("still", {1, 0}, 0.25f);
  // Without gravity it stays inside the zone, so the only thing that can end the overlap is its
  // destruction.
  still->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  w.Frames(2);
  EXPECT_EQ(zoneLog->Count("tenter"), 2);
  std::string exitedName;
  // Follows the collider pointer inside the callback, which works only if the exit is delivered
  // before the collider is destroyed.
  zoneLog->onEvent = [&](const Entry& e) {
    if (e.kind == "texit") exitedName = e.otherCollider->gameObject().name;
  };
  w.engine().Destroy(still);
  EXPECT_EQ(exitedName, "still");
  EXPECT_EQ(zoneLog->Count("texit"), 2);
  w.Frames(2);
  EXPECT_EQ(zoneLog->Count("texit"), 2);
}

TEST(Physics2DContacts, ObjectsDestroyedBeforeDeliveryAreSkipped) {
  PhysicsTestWorld w;
  SceneObject* floor = Floor(w);
  auto* floorLog = floor->AddComponent<Recorder>();
  SceneObject* a = w.DynamicCircle("a", {-2, 2}, 0.5f);
  SceneObject* b = w.DynamicCircle("b", {2, 2}, 0.5f);
  // These references read as null once their object is destroyed, which lets the handler and the
  // last check ask who is left.
  Ref<SceneObject> refs[2] = {a, b};
  // Both land in the same step; whichever is reported first removes the other at once.
  floorLog->onEvent = [&](const Entry& e) {
    if (e.kind != "enter") return;
    SceneObject* other = e.other == "a" ? refs[1].get() : refs[0].get();
    // Removes the other ball while its own enter from the same step is still waiting, so delivery
    // must recheck that both sides exist; otherwise the floor would log two enters.
    if (other) w.engine().DestroyImmediate(other);
  };
  w.Seconds(1.0f);
  EXPECT_EQ(floorLog->Count("enter"), 1);
  EXPECT_EQ(refs[0].get() == nullptr, refs[1].get() != nullptr);  // exactly one is left
}

TEST(Physics2DContacts, StaysFollowTheOrderContactsBeganAndSkipPairsEndedMeanwhile) {
  PhysicsTestWorld w;
  SceneObject* floor = Floor(w);
  auto* floorLog = floor->AddComponent<Recorder>();
  // Made first (lowest collider id) but dropped from highest, so it lands last.
  SceneObject* c = w.DynamicCircle("c", {3, 4}, 0.5f);
  // The gaps to the floor are 0.1 for a, 1.5 for b and 3.5 for c, so they land in that order
  // although they were created as c, a, b.
  w.DynamicCircle("a", {-3, 0.6f}, 0.5f);
  SceneObject* b = w.DynamicCircle("b", {0, 2}, 0.5f);
  w.Seconds(3.0f);
  ASSERT_NE(c->GetComponent<Rigidbody2D>(), nullptr);
  auto sequence = [&] {
    std::string s;
    for (const Entry& e : floorLog->log) s += e.kind + ":" + e.other + " ";
    return s;
  };
  // Drops the enters and the stays from settling, so the sequence holds just the next frame.
  floorLog->log.clear();
  w.Frames(1);
  EXPECT_EQ(sequence(), "stay:a stay:b stay:c ");

  // The first stay ends b's contact: its exit comes at once, and b gets no stay after it.
  floorLog->log.clear();
  floorLog->onEvent = [&](const Entry& e) {
    // Runs inside the floor's stay for a, with b's stay still to come in the same round. The exit
    // for b is logged from within this call, which places it between the two stays.
    if (e.kind == "stay" && e.other == "a") b->GetComponent<CircleCollider2D>()->SetEnabled(false);
  };
  w.Frames(1);
  EXPECT_EQ(sequence(), "stay:a exit:b stay:c ");
  floorLog->onEvent = nullptr;
  floorLog->log.clear();
  w.Frames(2);
  EXPECT_EQ(sequence(), "stay:a stay:c stay:a stay:c ");
}


}  // namespace
