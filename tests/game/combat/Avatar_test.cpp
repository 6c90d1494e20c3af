#include "game/combat/Avatar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "game/combat/AvatarAction.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarDeathParticleAction.hpp"
#include "game/combat/AvatarShootArrowAction.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/HealthBarVisual.hpp"
#include "game/support/CombatWorld.hpp"

using namespace engine;
using game::Avatar;
using game::EventDispatcher;
using testing_support::SpawnCounter;

namespace {

std::vector<std::string>* g_log = nullptr;

class RecordingAction : public game::AvatarAction {
 public:
  ENGINE_COMPONENT(RecordingAction)
  void OnDeath(Avatar&) override { g_log->push_back("action death"); }
  void OnDamaged(Avatar&, int d) override { g_log->push_back("action damaged " + std::to_string(d)); }
};

// Stands in for the level world's destructible (matched by type name).
class DestructiableObject : public Component {
 public:
  ENGINE_COMPONENT(DestructiableObject)
};

class AvatarTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }

  /// A figure with a body dispatcher and a recording action, built inactive and woken at once
  /// so AutoSetup finds its parts.
  Avatar* MakeAvatar(float cooldown = 0.0f) {
    SceneObject* root = cw.w.Create("Target");
    root->SetActive(false);
    SceneObject* body = cw.w.Create("Body", &root->transform());
    body->AddComponent<EventDispatcher>();
    body->AddComponent<RecordingAction>();
    auto* a = root->AddComponent<Avatar>();
    a->invincibilityCooldown = cooldown;
    a->hitParticle = "spark";
    root->SetActive(true);
    a->OnHealthChanged.Add([this](Avatar&, int h) { log.push_back("health " + std::to_string(h)); });
    a->OnDeath.Add([this](Avatar&) { log.push_back("death"); });
    a->Init();
    return a;
  }
  EventDispatcher* BodyOf(Avatar* a) { return a->dispatchers.at(0).get(); }

  testing_support::CombatWorld cw;
  std::vector<std::string> log;
};

struct Hit {
  float waitSeconds;  // before this hit (0: the same frame as the previous one)
  int damage;
};
struct DamageCase {
  const char* name;
  float cooldown;
  float invincibleFor;  // SetInvincibleForSeconds before the hits; 0: not called
  std::vector<Hit> hits;
  int health;
  std::vector<std::string> events;
  int particles;
};

TEST_F(AvatarTest, DamageRuleTable) {
  const float kHuge = 3.4028235e38f;
  const std::vector<DamageCase> cases = {
      {"two hits in one frame", 0.0f, 0.0f, {{0.1f, 3}, {0.0f, 4}}, 17, {"health 17", "action damaged 3"}, 2},
      {"next frame accepted again", 0.0f, 0.0f, {{0.1f, 3}, {0.02f, 4}}, 13,
       {"health 17", "action damaged 3", "health 13", "action damaged 4"}, 2},
      {"cooldown 0.5, hits 0.3 s apart", 0.5f, 0.0f, {{0.1f, 3}, {0.3f, 4}, {0.3f, 5}}, 12,
       {"health 17", "action damaged 3", "health 12", "action damaged 5"}, 3},
      {"overkill", 0.0f, 0.0f, {{0.1f, 50}, {0.1f, 5}}, 0,
       {"death", "action death", "health 0", "action damaged 50"}, 1},
      {"huge invincibility", 0.0f, kHuge, {{0.1f, 2}, {1.0f, 2}, {5.0f, 2}}, 18, {"health 18", "action damaged 2"}, 3},
      {"hit in the creation frame", 0.0f, 0.0f, {{0.0f, 5}}, 20, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Avatar* a = MakeAvatar(c.cooldown);
    if (c.invincibleFor > 0.0f) a->SetInvincibleForSeconds(c.invincibleFor);
    log.clear();
    int before = SpawnCounter::Counts()["spark"];
    for (const Hit& h : c.hits) {
      if (h.waitSeconds > 0.0f) cw.w.Seconds(h.waitSeconds);
      BodyOf(a)->OnDamaged(h.damage, nullptr);
    }
    EXPECT_EQ(a->Health(), c.health);
    EXPECT_EQ(a->Dead(), c.health == 0);
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(SpawnCounter::Counts()["spark"] - before, c.particles) << "refused hits still spark; dead ones do not";
    Engine::Get().Destroy(&a->gameObject());
    cw.w.Frames(1);
  }
}

TEST_F(AvatarTest, SetInvincibleNeverLowersTheCooldown) {
  Avatar* a = MakeAvatar(0.5f);
  a->SetInvincibleForSeconds(0.1f);
  cw.w.Seconds(0.1f);
  BodyOf(a)->OnDamaged(1, nullptr);
  cw.w.Seconds(0.3f);
  BodyOf(a)->OnDamaged(1, nullptr);
  EXPECT_EQ(a->Health(), 19) << "the 0.5 s cooldown still holds";
}

TEST_F(AvatarTest, HealthBarShowsSetHealthAtOnceAndAnimatesAHit) {
  Avatar* a = MakeAvatar();
  a->SetHealth(5, 20);
  game::HealthBarVisual* bar = a->healthBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->healthText->text, "5");
  EXPECT_FLOAT_EQ(game::HealthBarVisual::Fill(bar->sliderTop.get()), 0.25f);
  EXPECT_FLOAT_EQ(game::HealthBarVisual::Fill(bar->sliderMid.get()), 0.25f);
  cw.w.Frames(1);
  BodyOf(a)->OnDamaged(2, nullptr);
  EXPECT_EQ(bar->healthText->text, "3");
  EXPECT_FLOAT_EQ(game::HealthBarVisual::Fill(bar->sliderTop.get()), 0.25f) << "animated, not set";
  cw.w.Seconds(0.2f);
  float top = game::HealthBarVisual::Fill(bar->sliderTop.get());
  float mid = game::HealthBarVisual::Fill(bar->sliderMid.get());
  EXPECT_FLOAT_EQ(top, 0.15f) << "the front bar drops within 0.1 s";
  EXPECT_GT(mid, 0.2f) << "the trailing bar eases in over 0.5 s";
  cw.w.Seconds(0.4f);
  EXPECT_FLOAT_EQ(game::HealthBarVisual::Fill(bar->sliderMid.get()), 0.15f);
}

TEST_F(AvatarTest, HealthBarFollowsAndLeavesOneSecondAfterDeath) {
  Avatar* a = MakeAvatar();
  game::HealthBarVisual* bar = a->healthBar();
  ASSERT_NE(bar, nullptr);
  a->transform().SetPosition(Vector3(3, 4, 0));
  cw.w.Frames(1);
  EXPECT_EQ(bar->transform().position(), Vector3(3, 4 + 1.5f, 0));
  BodyOf(a)->OnDamaged(100, nullptr);
  EXPECT_EQ(a->healthBar(), nullptr);
  cw.w.Seconds(0.9f);
  EXPECT_TRUE(bar->gameObject().activeSelf());
  cw.w.Seconds(0.2f);
  EXPECT_FALSE(bar->gameObject().activeSelf());
}

TEST_F(AvatarTest, DeathParticleActionHidesObjectsAndSpawnsAtItsAnchor) {
  SceneObject* root = cw.w.Create("Figure");
  root->SetActive(false);
  SceneObject* body = cw.w.Create("Body", &root->transform());
  body->AddComponent<EventDispatcher>();
  SceneObject* anchor = cw.w.Create("Anchor", &root->transform());
  anchor->transform().SetLocalPosition(Vector3(0, 1, 0));
  auto* action = root->AddComponent<game::AvatarDeathParticleAction>();
  action->objectsToDeactivate.emplace_back(body);
  action->deathParticleName = "spark";
  action->spawnAnchor = &anchor->transform();
  auto* a = root->AddComponent<Avatar>();
  root->SetActive(true);
  ASSERT_EQ(a->avatarActions.size(), 1u);
  cw.w.Frames(1);
  EventDispatcher* d = a->dispatchers.at(0).get();
  d->OnDamaged(25, nullptr);
  EXPECT_TRUE(a->Dead());
  EXPECT_FALSE(body->activeSelf());
  EXPECT_EQ(SpawnCounter::Counts()["spark"], 1);
}

TEST_F(AvatarTest, AutoSetupSkipsDestructiblesAndARelayWithoutAvatarStillRaises) {
  SceneObject* root = cw.w.Create("Figure");
  root->SetActive(false);
  SceneObject* crate = cw.w.Create("Crate", &root->transform());
  auto* crateRelay = crate->AddComponent<EventDispatcher>();
  crate->AddComponent<DestructiableObject>();
  cw.w.Create("Arm", &root->transform())->AddComponent<EventDispatcher>();
  auto* a = root->AddComponent<Avatar>();
  root->SetActive(true);
  ASSERT_EQ(a->dispatchers.size(), 1u);
  EXPECT_EQ(a->dispatchers[0]->gameObject().name, "Arm");
  EXPECT_FALSE(crateRelay->AttachedAvatar);
  int heard = 0;
  crateRelay->onDamaged.Add([&](SceneObject& g, int dmg, SceneObject*) { heard += (&g == crate) * dmg; });
  crateRelay->OnDamaged(7, nullptr);
  EXPECT_EQ(heard, 7);
}

TEST_F(AvatarTest, EventsRunInSubscriptionOrderAndMayUnsubscribeWhileRaised) {
  game::Event<int> e;
  std::vector<int> seen;
  game::Event<int>::Handle second = 0;
  e.Add([&](int v) { seen.push_back(v); e.Remove(second); });
  second = e.Add([&](int v) { seen.push_back(v * 10); });
  e.Add([&](int v) { seen.push_back(v * 100); e.Add([&](int) { seen.push_back(-1); }); });
  e(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 100})) << "removed mid-raise: skipped; added mid-raise: next time";
  seen.clear();
  e(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 200, -1}));
}

}  // namespace

TEST_F(AvatarTest, ShootArrowActionLaunchesAlongItsAnchorWhenDamagedOrDead) {
  struct Case { bool whenDamaged, whenDead; int hit; int arrows; };
  for (Case c : {Case{true, false, 5, 1}, Case{false, true, 5, 0}, Case{false, true, 25, 1}, Case{true, true, 25, 2}}) {
    SceneObject* root = cw.w.Create("Shooter");
    root->SetActive(false);
    cw.w.Create("Body", &root->transform())->AddComponent<EventDispatcher>();
    SceneObject* aim = cw.w.Create("Aim", &root->transform());
    aim->transform().SetPosition(Vector3(2, 3, 0));
    aim->transform().SetRotation(Quaternion::Euler(0, 0, -90));  // up axis points along +x
    auto* action = root->AddComponent<game::AvatarShootArrowAction>();
    action->arrowPrefab = {"arrow"};
    action->aimAnchor = &aim->transform();
    action->shootWhenDamaged = c.whenDamaged;
    action->shootWhenDead = c.whenDead;
    auto* a = root->AddComponent<Avatar>();
    root->SetActive(true);
    a->Init();
    cw.w.Frames(1);
    a->dispatchers.at(0)->OnDamaged(c.hit, nullptr);
    std::vector<game::Arrow*> flying;
    for (auto* arrow : cw.w.engine().FindObjectsOfType<game::Arrow>())
      if (arrow->IsFlying() && arrow->Owner() == a) flying.push_back(arrow);
    EXPECT_EQ(static_cast<int>(flying.size()), c.arrows) << c.whenDamaged << c.whenDead << c.hit;
    for (auto* arrow : flying) {
      EXPECT_NEAR(arrow->StartingVelocity().x, action->power, 1e-3f);
      EXPECT_NEAR(arrow->StartingVelocity().y, 0.0f, 1e-3f);
      arrow->gameObject().SetActive(false);
    }
  }
}
