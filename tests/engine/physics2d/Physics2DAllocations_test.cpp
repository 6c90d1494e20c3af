// Physics in steady play allocates nothing: contacts that begin and end, their events, casts,
// and the first wake of pooled instances built ahead of use. Counts operator new; no timing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/Collision2D.hpp"
#include "engine/physics2d/Physics2DTestWorld.hpp"

#include "support/CountingNew.hpp"

namespace {

using engine::Vector2;

// Listens to every contact hook, so each event is delivered (and would copy what it carries).
class Listener : public engine::Component {
 public:
  ENGINE_COMPONENT(Listener)
  int enters = 0, exits = 0, stays = 0;
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++enters; }
  void OnCollisionExit2D(const engine::Collision2D&) override { ++exits; }
  void OnCollisionStay2D(const engine::Collision2D&) override { ++stays; }
};

long long Count(const std::function<void()>& run) {
  allocations = 0;
  counting = true;
  run();
  counting = false;
  return allocations;
}

TEST(Physics2DAllocations, BouncingContactsEventsAndCastsAllocateNothingOnceWarm) {
  testing_support::PhysicsTestWorld w;
  w.StaticBox("floor", {0.0f, -0.5f}, {40.0f, 1.0f});
  std::vector<Listener*> listeners;
  for (int i = 0; i < 24; ++i) {
    engine::SceneObject* ball = w.DynamicCircle("ball", {-12.0f + static_cast<float>(i), 1.0f + 0.4f * static_cast<float>(i % 5)}, 0.45f);
    ball->GetComponent<engine::CircleCollider2D>()->SetBounciness(0.9f);
    listeners.push_back(ball->AddComponent<Listener>());
  }
  auto frame = [&] {
    w.Frames(1);
    engine::Physics2D::CircleCast({-15.0f, 0.5f}, 0.3f, {1.0f, 0.0f}, 30.0f);
    engine::Physics2D::OverlapCircle({0.0f, 0.5f}, 2.0f);
    engine::Physics2D::Raycast({0.0f, 5.0f}, {0.0f, -1.0f}, 10.0f);
  };
  for (int i = 0; i < 100; ++i) frame();  // the first bounces make the room

  int enters = 0, exits = 0;
  for (Listener* l : listeners) enters -= l->enters, exits -= l->exits;
  EXPECT_EQ(Count([&] {
              for (int i = 0; i < 300; ++i) frame();
            }),
            0);
  for (Listener* l : listeners) enters += l->enters, exits += l->exits;
  EXPECT_GT(enters, 10);  // the count saw contacts come and go, not a world at rest
  EXPECT_GT(exits, 10);
}

TEST(Physics2DAllocations, ReservedInstancesWakeWithoutAllocating) {
  testing_support::PhysicsTestWorld w;
  w.StaticBox("floor", {0.0f, -0.5f}, {40.0f, 1.0f});
  // A body with a capsule of its own and a circle on a child (two shapes, three fixtures).
  engine::Templates::Register("alloc-test-figure", [](engine::Scene& scene, engine::Transform* parent, std::string&) {
    engine::SceneObject* root = scene.CreateObject("figure", parent);
    root->AddComponent<engine::Rigidbody2D>()->SetInterpolation(true);
    root->AddComponent<engine::CapsuleCollider2D>();
    engine::SceneObject* head = scene.CreateObject("head", &root->transform());
    head->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    head->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    return root;
  });
  const engine::Template* t = engine::Templates::Find("alloc-test-figure");
  ASSERT_NE(t, nullptr);
  // A first batch grows what every wake shares once (the engine's queue of pending starts).
  engine::ObjectPool::Reserve(*t, 10);
  for (int i = 0; i < 5; ++i) engine::ObjectPool::Spawn(*t, {2.0f * static_cast<float>(i), 6.0f, 0.0f});
  w.Frames(2);

  std::vector<engine::SceneObject*> spawned;
  spawned.reserve(5);
  EXPECT_EQ(Count([&] {
              for (int i = 0; i < 5; ++i) spawned.push_back(engine::ObjectPool::Spawn(*t, {2.0f * static_cast<float>(i), 3.0f, 0.0f}));
              w.Frames(30);
            }),
            0);
  for (engine::SceneObject* o : spawned) {
    ASSERT_NE(o, nullptr);
    auto* rb = o->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(rb->attachedColliders().size(), 2u);  // the child's circle went onto the body
    EXPECT_LT(o->transform().position().y, 3.0f);   // and it fell
  }
  engine::Templates::Forget("alloc-test-figure");
}

// Room is made for live colliders plus those still dormant: a dormant one that wakes moves from
// one count to the other, so waking a whole reserve never makes room again in play.
TEST(Physics2DAllocations, WakingAWholeReserveMakesNoRoomAgain) {
  testing_support::PhysicsTestWorld w;
  w.StaticBox("floor", {0.0f, -0.5f}, {80.0f, 1.0f});
  engine::Templates::Register("alloc-test-pair", [](engine::Scene& scene, engine::Transform* parent, std::string&) {
    engine::SceneObject* root = scene.CreateObject("pair", parent);
    root->AddComponent<engine::Rigidbody2D>();
    root->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    engine::SceneObject* top = scene.CreateObject("top", &root->transform());
    top->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    top->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    return root;
  });
  const engine::Template* t = engine::Templates::Find("alloc-test-pair");
  ASSERT_NE(t, nullptr);
  engine::ObjectPool::Reserve(*t, 80);
  // Eight a frame; the first eight grow what all wakes share (the queue of pending starts).
  auto spawnEight = [&](int batch) {
    for (int i = 0; i < 8; ++i) engine::ObjectPool::Spawn(*t, {static_cast<float>(8 * batch + i) - 40.0f, 3.0f, 0.0f});
    w.Frames(1);
  };
  spawnEight(0);
  EXPECT_EQ(Count([&] {
              for (int batch = 1; batch < 10; ++batch) spawnEight(batch);
              w.Frames(10);
            }),
            0);
  EXPECT_EQ(engine::Physics2DWorld::Current()->bodyCount(), 80u);
  engine::Templates::Forget("alloc-test-pair");
}

}  // namespace
