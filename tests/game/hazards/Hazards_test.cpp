// Damage triggers, breakable props and the death border's layout.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/hazards/DamageTrigger.hpp"
#include "game/hazards/DeathEdge.hpp"
#include "game/hazards/DestructiableObject.hpp"
#include "game/support/CombatWorld.hpp"

namespace {

using engine::Vector2;
using engine::Vector3;

// These tests check how props wear down and break, which objects a damage trigger hurts, and where
// the death border puts its strip and clouds. Damage travels through an EventDispatcher: the tests
// call it directly, or let an arrow or a moving trigger box reach it, and then read health, hit
// counters and spawned effects. Components are wired by hand and need a frame before the first
// hit, because subscribing happens in Start. The border tests mostly work on a bare Edge, without
// the component around it.
struct HitCase {
  std::vector<int> hits;
  size_t breaksOn;  ///< index of the hit that breaks it, or hits.size() when it survives
};

class DestructiableBreaks : public ::testing::TestWithParam<HitCase> {};

// Feeds the hits in one at a time and checks after each that the crate is still active up to the
// breaking one. For {10, 10} with breaksOn 1, it is active after hit 0 and inactive after hit 1.
TEST_P(DestructiableBreaks, OnTheHitThatTakesItToZero) {
  testing_support::CombatWorld world;
  engine::SceneObject* crate = world.Box("Crate", {0, 0}, {1, 1});
  auto* dispatcher = crate->AddComponent<game::EventDispatcher>();
  auto* prop = crate->AddComponent<game::DestructiableObject>();
  prop->dispatcher = dispatcher;
  prop->destroyedEffect = "spark";
  world.w.Frames(1);  // Start subscribes
  const HitCase& c = GetParam();
  for (size_t i = 0; i < c.hits.size(); ++i) {
    dispatcher->OnDamaged(c.hits[i], nullptr);
    EXPECT_EQ(crate->activeSelf(), i < c.breaksOn) << "after hit " << i;
  }
  EXPECT_EQ(testing_support::SpawnCounter::Counts()["spark"], c.breaksOn < c.hits.size() ? 1 : 0);
  if (c.breaksOn < c.hits.size()) {
    // Goes straight to the prop, which is already inactive, so a repeated break would show up as a
    // second spark.
    prop->Hit(10);  // a second hit in the same step as the breaking one
    EXPECT_EQ(testing_support::SpawnCounter::Counts()["spark"], 1) << "it breaks once";
  }
}

// The cases bracket the prop's default health: 15 breaks it at once, while 14 does not, whether
// dealt in one hit or as 5 + 5 + 4.
INSTANTIATE_TEST_SUITE_P(Table, DestructiableBreaks,
                         ::testing::Values(HitCase{{10, 10}, 1}, HitCase{{15}, 0}, HitCase{{14}, 1},
                                           HitCase{{5, 5, 4}, 3}));

TEST(DestructiableObject, ArrowHitsWearItDownByTheArrowsDamage) {
  testing_support::CombatWorld world;
  engine::SceneObject* plank = world.Box("Plank", {5, 0}, {0.4, 4});
  auto* dispatcher = plank->AddComponent<game::EventDispatcher>();
  auto* prop = plank->AddComponent<game::DestructiableObject>();
  prop->dispatcher = dispatcher;
  // Set explicitly so the expected remainder does not hang on the default health.
  prop->totalHealth = 25;
  world.w.Frames(1);
  game::Arrow* arrow = world.Shoot({0, 0}, {30, 0});
  // The near face is at x = 4.8, about 0.16 s away at 30 units per second. The 120 frames are just
  // a limit for an arrow that never lands.
  world.FramesUntil([&] { return !arrow->IsFlying(); }, 120);
  EXPECT_EQ(prop->totalHealth, 25 - arrow->Damage);
  EXPECT_EQ(arrow->attachedTransform(), &plank->transform()) << "the plank holds the arrow";
}

// Two dynamic parts of one figure on the player layer, each with its dispatcher.
struct TwoParts {
  engine::SceneObject* a;
  engine::SceneObject* b;
  int aHits = 0, bHits = 0;
  engine::SceneObject* lastDamager = nullptr;
};

// The parts cover x from -0.2 to 0.2 and from 0.6 to 1.0, so they do not touch each other, yet one
// box 2 wide can overlap both. Without gravity they stay put while the trigger is moved onto them.
// Dispatchers are left to the caller, since one test gives them to both parts and another to just
// one.
TwoParts MakeParts(testing_support::CombatWorld& world, int layer) {
  TwoParts p;
  engine::SceneObject* figure = world.w.Create("Figure");
  p.a = world.Box("PartA", {0.0f, 0.0f}, {0.4f, 0.4f}, 1.0f, &figure->transform());
  p.b = world.Box("PartB", {0.8f, 0.0f}, {0.4f, 0.4f}, 1.0f, &figure->transform());
  for (engine::SceneObject* part : {p.a, p.b}) {
    part->layer = layer;
    part->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
  }
  return p;
}

TEST(DamageTrigger, ATriggerTouchingTwoPartsDamagesEach) {
  testing_support::CombatWorld world;
  TwoParts parts = MakeParts(world, 8);
  for (engine::SceneObject* part : {parts.a, parts.b}) {
    auto* d = part->AddComponent<game::EventDispatcher>();
    int* count = part == parts.a ? &parts.aHits : &parts.bHits;
    // count is captured by value because that pointer ends with the loop pass; parts is captured
    // by reference and outlives all the frames run below.
    d->onDamaged.Add([count, &parts](engine::SceneObject&, int damage, engine::SceneObject* by) {
      EXPECT_EQ(damage, 7);
      *count += 1;
      parts.lastDamager = by;
    });
  }
  // Its lower side is at y = 1.0 and the parts end at 0.2, so it starts clear of them.
  engine::SceneObject* saw = world.Box("Saw", {0.4f, 1.5f}, {2.0f, 1.0f});
  saw->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto* trigger = saw->AddComponent<game::DamageTrigger>();
  trigger->maskCheck.layerMask = 1 << 8;
  trigger->damage = 7;
  trigger->hitEffect = "spark";
  world.w.Frames(3);
  EXPECT_EQ(parts.aHits + parts.bHits, 0) << "not touching yet";
  // Now it covers y from -0.3 to 0.7 and x from -0.6 to 1.4, meeting both parts at once.
  saw->transform().SetPosition({0.4f, 0.2f, 0.0f});
  world.w.Frames(3);
  EXPECT_EQ(parts.aHits, 1);
  EXPECT_EQ(parts.bHits, 1);
  EXPECT_EQ(parts.lastDamager, saw);
  EXPECT_EQ(testing_support::SpawnCounter::Counts()["spark"], 2) << "one effect per part the ray meets";
  world.w.Frames(10);
  EXPECT_EQ(parts.aHits, 1) << "a lasting touch is one contact";
}

// Three passes over the same two parts: wrong layer, damage switched off, then everything in
// order. The last pass must score, which shows that the earlier zeros came from the conditions and
// not from a missed contact.
TEST(DamageTrigger, IgnoresOtherLayersPartsWithoutDispatcherAndWhileItCannotDamage) {
  testing_support::CombatWorld world;
  TwoParts parts = MakeParts(world, 9);
  int hits = 0;
  parts.a->AddComponent<game::EventDispatcher>()->onDamaged.Add(
      [&](engine::SceneObject&, int, engine::SceneObject*) { ++hits; });
  engine::SceneObject* spikes = world.Box("Spikes", {0.4f, 3.0f}, {2.0f, 1.0f});
  spikes->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto* trigger = spikes->AddComponent<game::DamageTrigger>();
  trigger->maskCheck.layerMask = 1 << 8;  // the player only
  world.w.Frames(1);
  spikes->transform().SetPosition({0.4f, 0.2f, 0.0f});
  world.w.Frames(3);
  EXPECT_EQ(hits, 0) << "layer 9 is not in the mask";

  trigger->maskCheck.layerMask = 1 << 9;
  trigger->canDamage = false;
  // Damage comes with a new contact, so the spikes are lifted clear for a few frames before each
  // new try; changing the settings while they still touch would test nothing.
  spikes->transform().SetPosition({0.4f, 3.0f, 0.0f});
  world.w.Frames(3);
  spikes->transform().SetPosition({0.4f, 0.2f, 0.0f});
  world.w.Frames(3);
  EXPECT_EQ(hits, 0) << "canDamage off";

  trigger->SetEnabled(false);
  trigger->SetEnabled(true);  // enabling arms it again
  EXPECT_TRUE(trigger->canDamage);
  spikes->transform().SetPosition({0.4f, 3.0f, 0.0f});
  world.w.Frames(3);
  spikes->transform().SetPosition({0.4f, 0.2f, 0.0f});
  world.w.Frames(3);
  EXPECT_EQ(hits, 1) << "part A only: part B has no dispatcher";
}

// A death border with one edge whose strip and clouds live under "Border".
class DeathEdgeLayout : public ::testing::Test {
 protected:
  // The world member is built before this body runs. That order matters, as setting up a combat
  // world clears the templates and would drop a cloud registered earlier.
  DeathEdgeLayout() {
    engine::Templates::Register("cloud", [](engine::Scene& s, engine::Transform* parent, std::string&) {
      return s.CreateObject("cloud", parent);
    });
    border = world.w.Create("Border");
    strip = world.w.Create("Bottom", &border->transform());
    edge.cube = strip;
    edge.cloudPrefab = {"cloud"};
  }
  // Counts the border's children by name and not the edge's list, so clouds left over from an
  // earlier run are noticed. The template calls its object "cloud"; the name counted here is given
  // when the clouds are laid out.
  int CloudsInScene() {
    int n = 0;
    for (engine::Transform* c : border->transform().children()) n += c->gameObject().name == "Cloud_Bottom";
    return n;
  }
  testing_support::CombatWorld world;
  engine::SceneObject* border;
  engine::SceneObject* strip;
  game::DeathEdge::Edge edge;
};

TEST_F(DeathEdgeLayout, CloudsStandEvery675UnitsOrALittleMoreFromTheStart) {
  // The count is the length over 6.75, rounded down: 20 gives 2, 27 gives 4 and 6 gives 0. One
  // edge serves all three, so the last length also checks that old clouds go when no new ones
  // come.
  for (auto [length, clouds] : {std::pair{20.0f, 2}, std::pair{27.0f, 4}, std::pair{6.0f, 0}}) {
    edge.from = {0, -5, 0};
    edge.to = {length, -5, 0};
    edge.DistributeClouds();
    ASSERT_EQ(static_cast<int>(edge.clouds.size()), clouds) << length;
    EXPECT_EQ(CloudsInScene(), clouds) << "a second run leaves only its own clouds";
    for (int i = 0; i < clouds; ++i) {
      const Vector3 p = edge.clouds[static_cast<size_t>(i)]->transform().position();
      // The length is shared out evenly from the start, with no cloud at the far end: for 20 they
      // stand at 0 and 10.
      EXPECT_NEAR(p.x, length * static_cast<float>(i) / static_cast<float>(clouds), 1e-4f);
      EXPECT_NEAR(p.y, -5.0f, 1e-4f);
    }
  }
}

TEST_F(DeathEdgeLayout, PositionItPlacesTheStripOutwardsAndTheCloudLineAlongTheEdge) {
  edge.dir = {0, -3, 0};  // normalised on the way
  strip->transform().SetLocalScale({1, 1, 2});
  // The extra 6 widens the strip to 46 but leaves the cloud line at 40, from -20 to 20. The
  // strip's centre moves outwards by half its thickness, from -30 to -32, so its inner side lies
  // on the given point. The z scale of 2 is kept.
  edge.PositionIt(40.0f, 4.0f, {0, -30, 0}, 6.0f);
  EXPECT_EQ(edge.dir, Vector3(0, -1, 0));
  EXPECT_EQ(strip->transform().localScale(), Vector3(46, 4, 2));
  EXPECT_LT(Vector3::Distance(strip->transform().position(), {0, -32, 0}), 1e-4f);
  EXPECT_EQ(edge.from, Vector3(-20, -30, 0));
  EXPECT_EQ(edge.to, Vector3(20, -30, 0));

  edge.dir = {1, 0, 0};
  // For a sideways edge the line runs along y instead: 5 minus and plus half of 30 gives -10 and
  // 20, while the strip shifts by 4 / 2 to x = 52.
  edge.PositionIt(4.0f, 30.0f, {50, 5, 0}, 0.0f);
  EXPECT_LT(Vector3::Distance(strip->transform().position(), {52, 5, 0}), 1e-4f);
  EXPECT_EQ(edge.from, Vector3(50, -10, 0));
  EXPECT_EQ(edge.to, Vector3(50, 20, 0));
}

TEST_F(DeathEdgeLayout, CloudsLoadedWithTheSceneAreClearedByTheNextRun) {
  edge.from = {0, 0, 0};
  edge.to = {14, 0, 0};
  edge.DistributeClouds();
  ASSERT_EQ(CloudsInScene(), 2);
  // What a loaded scene gives a border: the same strip, no list; waking finds the clouds.
  auto* border2 = border->AddComponent<game::DeathEdge>();
  border2->bottomEdge.cube = strip;
  border2->bottomEdge.cloudPrefab = {"cloud"};
  // Called by hand because the strip is assigned after AddComponent, and waking needs it to find
  // the clouds.
  border2->Awake();
  ASSERT_EQ(border2->bottomEdge.clouds.size(), 2u);
  border2->bottomEdge.from = {0, 0, 0};
  border2->bottomEdge.to = {7, 0, 0};
  border2->bottomEdge.DistributeClouds();
  // A length of 7 holds one cloud. A count of 3 would mean the two found on waking had been left
  // behind.
  EXPECT_EQ(CloudsInScene(), 1);
}

}  // namespace
