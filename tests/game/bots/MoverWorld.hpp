#pragma once
// The bot world with moving enemies: a bot of type B on a single box body (enemy layer, no
// friction, optional gravity) that carries a plain Avatar and a dispatcher, so it can be hurt
// and killed; code templates for a counted rock and fireball; and a frame of exactly one
// physics step.
#include <memory>

#include "engine/core/ObjectPool.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics2d/BoxCollider2D.hpp"
#include "engine/physics2d/CircleCollider2D.hpp"
#include "game/bots/BotWorld.hpp"
#include "game/bots/GolemRockProjectile.hpp"
#include "game/bots/LinearProjectile.hpp"

namespace testing_support {

inline constexpr const char* kTestRock = "test_rock";
inline constexpr const char* kTestFireball = "test_fireball";

class MoverWorld : public BotWorld {
 public:
  MoverWorld() {
    engine::Templates::Register(kTestRock, [](engine::Scene& s, engine::Transform* parent, std::string&) {
      engine::SceneObject* o = s.CreateObject(kTestRock, parent);
      o->layer = game::figure_layers::kEnemy;
      auto* rb = static_cast<engine::Rigidbody2D*>(o->AttachDeferred(std::make_unique<engine::Rigidbody2D>()));
      rb->SetMass(1.0f);
      auto* c = static_cast<engine::CircleCollider2D*>(o->AttachDeferred(std::make_unique<engine::CircleCollider2D>()));
      c->SetRadius(0.3f);
      c->SetBounciness(0.9f);
      auto* rock =
          static_cast<game::GolemRockProjectile*>(o->AttachDeferred(std::make_unique<game::GolemRockProjectile>()));
      rock->body = rb;
      o->AttachDeferred(std::make_unique<SpawnCounter>());
      return o;
    });
    engine::Templates::Register(kTestFireball, [](engine::Scene& s, engine::Transform* parent, std::string&) {
      engine::SceneObject* o = s.CreateObject(kTestFireball, parent);
      o->layer = game::figure_layers::kEnemy;
      auto* rb = static_cast<engine::Rigidbody2D*>(o->AttachDeferred(std::make_unique<engine::Rigidbody2D>()));
      rb->SetGravityScale(0.0f);
      auto* c = static_cast<engine::CircleCollider2D*>(o->AttachDeferred(std::make_unique<engine::CircleCollider2D>()));
      c->SetRadius(0.25f);
      c->SetIsTrigger(true);
      auto* p = static_cast<game::LinearProjectile*>(o->AttachDeferred(std::make_unique<game::LinearProjectile>()));
      p->mask.layerMask = (1 << game::figure_layers::kLevel) | (1 << game::figure_layers::kPlayer);
      p->destroyEffect = "spark";
      o->AttachDeferred(std::make_unique<SpawnCounter>());
      return o;
    });
  }

  /// A box body of `size` centred at pos; gravityScale 0 keeps it where it is put.
  template <class B>
  B* BoxBot(engine::Vector2 pos, engine::Vector2 size = {0.6f, 1.8f}, float gravityScale = 0.0f) {
    engine::SceneObject* o = cw.w.Create("mover");
    o->layer = game::figure_layers::kEnemy;
    o->transform().SetPosition({pos.x, pos.y, 0.0f});
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetMass(1.0f);
    rb->SetFreezeRotation(true);
    rb->SetGravityScale(gravityScale);
    auto* c = o->AddComponent<engine::BoxCollider2D>();
    c->SetSize(size);
    c->SetFriction(0.0f);
    o->AddComponent<game::EventDispatcher>();
    auto* a = o->AddComponent<game::Avatar>();
    a->totalHealth = 20;
    auto* bot = o->AddComponent<B>();
    bot->avatar = a;
    bot->body = rb;
    return bot;
  }

  /// One frame holding exactly one physics step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) cw.w.engine().Frame(0.02f);
  }

  void Kill(game::Bot& bot) {
    bot.gameObject().GetComponent<game::EventDispatcher>()->OnDamaged(1000, nullptr);
  }

  static int Spawned(const char* name) { return SpawnCounter::Counts()[name]; }
};

/// Counts the damage reaching one dispatcher.
struct DamageCounter {
  explicit DamageCounter(game::EventDispatcher& d) {
    d.onDamaged.Add([this](engine::SceneObject&, int damage, engine::SceneObject*) {
      ++hits;
      total += damage;
    });
  }
  int hits = 0, total = 0;
};

}  // namespace testing_support
