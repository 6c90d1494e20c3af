// Room made in Box2D's broad-phase tree changes no proxy id and no step: the same script of
// proxies (or bodies) run with and without the room gives the same ids, pairs and positions.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics2d/Box2DRoom.hpp"

namespace {

struct PairLog {
  std::vector<std::pair<std::intptr_t, std::intptr_t>> pairs;
  void AddPair(void* a, void* b) {
    pairs.emplace_back(reinterpret_cast<std::intptr_t>(a), reinterpret_cast<std::intptr_t>(b));
  }
};

/// One broad phase driven by a seeded script of creates, destroys and moves.
struct ScriptedBroadPhase {
  b2BroadPhase bp;
  std::vector<int32> live;
  std::vector<int32> ids;  // every id handed out, in order
  PairLog log;
  std::intptr_t nextTag = 1;
  int regrowths = 0;  // times the tree's node array moved (it grew) during Run

  const void* Nodes() const { return &bp.GetFatAABB(0); }  // into the node array (id 0 exists)

  static b2AABB Box(std::mt19937& rng) {
    std::uniform_real_distribution<float> at(-50.0f, 50.0f), size(0.2f, 3.0f);
    b2AABB box;
    box.lowerBound.Set(at(rng), at(rng));
    box.upperBound = box.lowerBound + b2Vec2(size(rng), size(rng));
    return box;
  }
  void Create(std::mt19937& rng) {
    const int32 id = bp.CreateProxy(Box(rng), reinterpret_cast<void*>(nextTag++));
    live.push_back(id);
    ids.push_back(id);
  }
  void Run(std::mt19937& rng, int steps, int createWeight) {
    std::uniform_int_distribution<int> op(0, createWeight + 2);
    for (int i = 0; i < steps; ++i) {
      const void* nodes = bp.GetProxyCount() > 0 ? Nodes() : nullptr;
      Step(rng, op(rng), createWeight);
      if (nodes && Nodes() != nodes) ++regrowths;
      if (i % 16 == 0) bp.UpdatePairs(&log);
    }
    bp.UpdatePairs(&log);
  }
  void Step(std::mt19937& rng, int o, int createWeight) {
    if (o < createWeight || live.empty()) {
      Create(rng);
      return;
    }
    std::uniform_int_distribution<size_t> pick(0, live.size() - 1);
    const size_t at = pick(rng);
    if (o == createWeight) {
      bp.DestroyProxy(live[at]);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      bp.MoveProxy(live[at], Box(rng), b2Vec2(0.5f, -0.5f));
    }
  }
};

// When the room is made: on a fresh tree, after destroys left freed nodes on top of the free
// list, and once the tree had already grown by itself.
struct RoomCase {
  const char* name;
  int stepsBefore;  // script steps before the room is made
  int createWeight;  // creates per destroy-or-move in those steps (0: no creates)
  int proxies;
};

TEST(Box2DRoom, ProxiesGetTheSameIdsTreesAndPairsWithTheRoom) {
  const RoomCase cases[] = {
      {"fresh tree", 0, 1, 1000},
      {"freed nodes on the free list", 40, 1, 1000},
      {"after growing by itself", 200, 4, 1000},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBroadPhase plain, roomy;
    std::mt19937 rngPlain(7), rngRoomy(7);
    plain.Run(rngPlain, c.stepsBefore, c.createWeight);
    roomy.Run(rngRoomy, c.stepsBefore, c.createWeight);
    engine::b2room::ReserveProxies(roomy.bp, c.proxies);
    plain.regrowths = roomy.regrowths = 0;
    plain.Run(rngPlain, 1500, 2);
    roomy.Run(rngRoomy, 1500, 2);
    EXPECT_GT(plain.regrowths, 0) << "the script outgrows the tree Box2D starts with";
    EXPECT_EQ(roomy.regrowths, 0) << "the room held every proxy";

    EXPECT_EQ(plain.ids, roomy.ids);
    EXPECT_EQ(plain.log.pairs, roomy.log.pairs);
    EXPECT_GT(plain.log.pairs.size(), 100u) << "the script made overlaps";
    EXPECT_EQ(plain.bp.GetTreeHeight(), roomy.bp.GetTreeHeight());
    EXPECT_EQ(plain.bp.GetTreeBalance(), roomy.bp.GetTreeBalance());
    EXPECT_EQ(plain.bp.GetTreeQuality(), roomy.bp.GetTreeQuality());
  }
}

// A world whose bodies come and go while it steps (coins dropped in play), with and without the
// room made first: every body ends where it ends without the room, to the bit.
TEST(Box2DRoom, AWorldStepsTheSameWithTheRoom) {
  auto run = [](bool room) {
    b2World world(b2Vec2(0.0f, -10.0f));
    if (room) {
      engine::b2room::ReserveProxies(world, 400);
      engine::b2room::ReserveFixtures(world, 400);
      engine::b2room::ReserveContacts(world, 800);
      engine::b2room::ReservePairs(world, 1600);
    }
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
    ground->CreateFixture(&edge, 0.0f);
    std::vector<b2Body*> bodies;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-20.0f, 20.0f);
    for (int step = 0; step < 600; ++step) {
      if (step % 5 == 0) {  // a coin
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x(rng), 10.0f);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.3f;
        body->CreateFixture(&circle, 1.0f);
        bodies.push_back(body);
      }
      if (step % 7 == 0 && bodies.size() > 20) {  // one picked up
        world.DestroyBody(bodies[static_cast<size_t>(step) % bodies.size()]);
        bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(step) % bodies.size()));
      }
      world.Step(1.0f / 60.0f, 8, 3);
    }
    std::vector<float> out;
    for (b2Body* b : bodies) out.insert(out.end(), {b->GetPosition().x, b->GetPosition().y, b->GetAngle()});
    return out;
  };
  const std::vector<float> plain = run(false), roomy = run(true);
  ASSERT_EQ(plain.size(), roomy.size());
  ASSERT_GT(plain.size(), 60u);
  EXPECT_EQ(std::memcmp(plain.data(), roomy.data(), plain.size() * sizeof(float)), 0);
}

}  // namespace
