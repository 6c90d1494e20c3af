/*
 * Exercises the coin from spawn to pickup in a world without gravity, plus two plain calculations:
 * travel time and spin rate. Coins come from a pooled template built in code; a flight begins by a
 * touch of the main player's limb or by a direct GoToAvatarTarget call. Its end raises OnPickedUp,
 * which the fixture records in picked, so the tests run frames and then read that list. The
 * template and the text effect must be registered before the first spawn, which the fixture's
 * constructor sees to.
 */
#include "game/world/CoinPickup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/physics2d/CircleCollider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/decor/Rotator.hpp"
#include "game/effects/TextFadeEffectObject.hpp"
#include "game/support/CombatWorld.hpp"

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using game::CoinPickup;

namespace {

// A weightless world with a pooled "coin" built in code, the floating-text effect and one
// avatar standing in for the player.
struct CoinWorld {
  testing_support::CombatWorld cw{{0.0f, 0.0f}};
  game::Avatar* player = nullptr;
  std::vector<std::pair<CoinPickup*, game::Avatar*>> picked;

  CoinWorld() {
    using engine::Scene;
    using engine::Transform;
    engine::Templates::Register("coin", [](Scene& s, Transform* parent, std::string&) {
      SceneObject* o = s.CreateObject("coin", parent);
      // AttachDeferred leaves the component unawakened, so body, mainCol and rotator can be filled
      // in first; the coin needs body as soon as it spawns, to pop out with a velocity.
      auto* coin = static_cast<CoinPickup*>(o->AttachDeferred(std::make_unique<CoinPickup>()));
      coin->body = static_cast<engine::Rigidbody2D*>(o->AttachDeferred(std::make_unique<engine::Rigidbody2D>()));
      coin->mainCol =
          static_cast<engine::CircleCollider2D*>(o->AttachDeferred(std::make_unique<engine::CircleCollider2D>()));
      SceneObject* visual = s.CreateObject("Visual", &o->transform());
      coin->rotator = static_cast<game::Rotator*>(visual->AttachDeferred(std::make_unique<game::Rotator>()));
      SceneObject* pickup = s.CreateObject("Pickup", &o->transform());
      auto* trigger = static_cast<engine::CircleCollider2D*>(
          pickup->AttachDeferred(std::make_unique<engine::CircleCollider2D>()));
      trigger->SetIsTrigger(true);
      trigger->SetRadius(0.5f);
      return o;
    });
    engine::Templates::Register("fade_text", [](Scene& s, Transform* parent, std::string&) {
      SceneObject* o = s.CreateObject("fade_text", parent);
      auto* fade = static_cast<game::TextFadeEffectObject*>(
          o->AttachDeferred(std::make_unique<game::TextFadeEffectObject>()));
      SceneObject* t = s.CreateObject("Text", &o->transform());
      fade->text = static_cast<engine::WorldText*>(t->AttachDeferred(std::make_unique<engine::WorldText>()));
      return o;
    });
    game::EffectsManager::Instance()->effectPrefabs.push_back({"fade_text"});
    SceneObject* p = cw.w.Create("Player");
    p->transform().SetPosition(Vector3(4.0f, 0.0f, 0.0f));
    player = p->AddComponent<game::Avatar>();
    // This flag is what sets the player apart from the enemy avatar, whose touch must not start a
    // flight.
    player->IsMainPlayer = true;
  }

  /// A static limb of `owner` at `at`, relaying to it like a figure's body part.
  void Limb(game::Avatar* owner, Vector2 at) {
    SceneObject* o = cw.Box("Limb", at, Vector2(0.5f, 0.5f));
    o->AddComponent<game::EventDispatcher>()->AttachedAvatar = owner;
  }

  CoinPickup* Spawn(Vector3 at = {}) {
    SceneObject* o = engine::ObjectPool::Spawn("coin", at);
    auto* coin = o->GetComponent<CoinPickup>();
    coin->OnPickedUp.Add([this](CoinPickup& c, game::Avatar* a) { picked.emplace_back(&c, a); });
    return coin;
  }
};

TEST(CoinPickup, EndOfLevelTravelTimeBounds) {
  struct Case {
    int index, count;
    float door, min, max;
  };
  // min stays 0.2 and max is 0.2 + index * door / count, with index held to 0..count-1: index 3 of
  // 4 at 1.2 s gives 0.2 + 3 * 0.3 = 1.1, and index 9 gives the same. A count of zero, or a
  // negative index or door time, falls back to 0.2 for both.
  const Case cases[] = {
      {0, 4, 1.2f, 0.2f, 0.2f},   {1, 4, 1.2f, 0.2f, 0.5f},  {3, 4, 1.2f, 0.2f, 1.1f},
      {0, 1, 1.2f, 0.2f, 0.2f},   {2, 3, 3.0f, 0.2f, 2.2f},  {9, 4, 1.2f, 0.2f, 1.1f},  // index past the end
      {1, 0, 1.2f, 0.2f, 0.2f},   {-1, 4, 1.2f, 0.2f, 0.2f}, {2, 4, -1.0f, 0.2f, 0.2f},
  };
  for (const Case& c : cases) {
    const auto r = CoinPickup::EndOfLevelTravelTime(c.index, c.count, c.door);
    EXPECT_FLOAT_EQ(r.min, c.min) << c.index << "/" << c.count;
    EXPECT_FLOAT_EQ(r.max, c.max) << c.index << "/" << c.count;
  }
}

TEST(CoinPickup, SpinRateFollowsSpeed) {
  CoinPickup coin;
  // The rate is 50 + 35 * speed, capped at 400: speed 5 gives 225, speed 10 just reaches the cap
  // and 25 stays there.
  const std::pair<float, float> cases[] = {{0.0f, 50.0f}, {5.0f, 225.0f}, {10.0f, 400.0f}, {25.0f, 400.0f}};
  for (auto [speed, rate] : cases) EXPECT_FLOAT_EQ(coin.SpinRateForSpeed(speed), rate) << speed;
}

TEST(CoinPickup, ValueRollStaysInsideItsBounds) {
  struct Case {
    int min, max;
    std::set<int> expected;
  };
  // max is exclusive, so 1..5 never yields 5; when max is not above min, the roll gives min, as
  // 4..1 gives 4.
  const Case cases[] = {{1, 5, {1, 2, 3, 4}}, {2, 3, {2}}, {3, 3, {3}}, {4, 1, {4}}};
  for (const Case& c : cases) {
    CoinWorld world;
    std::set<int> seen;
    // With four equally likely values, 200 rolls practically can't miss one, so seen can be
    // compared with the exact set.
    for (int i = 0; i < 200; ++i) {
      CoinPickup* coin = world.Spawn();
      // The bounds change after the spawn and must still count, so the value can't be rolled while
      // spawning.
      coin->minCoin = c.min;
      coin->maxCoin = c.max;
      coin->GoToAvatarTarget(*world.player, 0.0f);
    }
    world.cw.w.Frames(2);
    ASSERT_EQ(world.picked.size(), 200u);
    for (auto& [coin, avatar] : world.picked) {
      seen.insert(coin->Value());
      EXPECT_EQ(avatar, world.player);
    }
    EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max;
  }
}

TEST(CoinPickup, OnlyTheMainPlayerTouchingItStartsTheFlight) {
  CoinWorld world;
  game::Avatar* enemy = world.cw.w.Create("Enemy")->AddComponent<game::Avatar>();
  world.Limb(enemy, Vector2(-6.0f, 0.0f));
  world.Limb(nullptr, Vector2(-3.0f, 0.0f));
  world.Limb(world.player, Vector2(6.0f, 0.0f));
  CoinPickup* byEnemy = world.Spawn(Vector3(-6.0f, 0.0f, 0.0f));
  CoinPickup* byScenery = world.Spawn(Vector3(-3.0f, 0.0f, 0.0f));
  CoinPickup* byPlayer = world.Spawn(Vector3(6.0f, 0.0f, 0.0f));
  world.cw.w.Frames(3);
  EXPECT_FALSE(byEnemy->beingCollected());
  EXPECT_FALSE(byScenery->beingCollected());
  EXPECT_TRUE(byPlayer->beingCollected());
  world.cw.w.Seconds(0.3f);
  ASSERT_EQ(world.picked.size(), 1u);
  EXPECT_EQ(world.picked[0].first, byPlayer);
}

TEST(CoinPickup, FliesOntoTheMovingPlayerThenShowsItsValueAndGoesBackToThePool) {
  CoinWorld world;
  CoinPickup* coin = world.Spawn(Vector3(0.0f, 2.0f, 0.0f));
  EXPECT_GE(coin->body->velocity().magnitude(), 2.0f - 1e-4f);
  EXPECT_LE(coin->body->velocity().magnitude(), 5.0f + 1e-4f);

  coin->GoToAvatarTarget(*world.player, 0.5f);
  EXPECT_TRUE(coin->beingCollected());
  EXPECT_TRUE(coin->body->isKinematic());
  EXPECT_FALSE(coin->mainCol->enabled());
  // Had the 5 s call taken over, the flight would outlast the 60 frames below and picked would
  // stay empty.
  coin->GoToAvatarTarget(*world.player, 5.0f);  // ignored while flying

  Vector3 last;
  for (int i = 0; i < 60 && world.picked.empty(); ++i) {
    // The player moves before each frame, so the coin must home on the live position; aiming at
    // where the player stood at the start would miss last by far more than 1e-4.
    world.player->transform().SetPosition(world.player->transform().position() + Vector3(0.05f, 0.0f, 0.0f));
    last = world.player->transform().position();
    world.cw.w.Frames(1);
  }
  ASSERT_EQ(world.picked.size(), 1u);
  EXPECT_LT(Vector3::Distance(coin->transform().position(), last), 1e-4f);

  const std::string expected = "+" + std::to_string(coin->Value());
  std::vector<std::string> texts;
  for (auto* t : engine::Engine::Get().FindObjectsOfType<game::TextFadeEffectObject>())
    if (t->text) texts.push_back(t->text->text);
  EXPECT_EQ(texts, std::vector<std::string>{expected});

  world.cw.w.Frames(1);
  EXPECT_FALSE(engine::ObjectPool::IsSpawned(&coin->gameObject()));
  // Reuse must undo what the flight did: the kinematic body, the disabled collider and the
  // collecting state.
  CoinPickup* again = world.Spawn();
  EXPECT_EQ(again, coin) << "the pool hands the same coin out again";
  EXPECT_FALSE(again->beingCollected());
  EXPECT_FALSE(again->body->isKinematic());
  EXPECT_TRUE(again->mainCol->enabled());
}

}  // namespace
