#pragma once
// A level in miniature for the enemy bots: gravity, a long floor on the level layer, the
// player's archer standing at the origin facing right, and helpers to add enemies, walls and
// to watch an archer's shots frame by frame.
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/bots/Bot.hpp"
#include "game/bots/EnemyArcherFigure.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/AvatarRagdoll.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/combat/FigureBuilder.hpp"
#include "game/combat/FigureLayers.hpp"
#include "game/support/CombatWorld.hpp"

namespace testing_support {

class BotWorld {
 public:
  /// playerHealth: high by default, so a long run of hits does not end the test early.
  explicit BotWorld(int playerHealth = 1000000) {
    game::figure_layers::SetupFigureLayerCollisions();
    cw.Box("floor", {0.0f, -0.5f}, {2000.0f, 1.0f});
    game::Figure f = game::BuildFigure(cw.w.scene(), nullptr, {.name = "player"});
    player = static_cast<game::AvatarArcher*>(f.root->AttachDeferred(std::make_unique<game::AvatarArcher>()));
    player->aimAnchor = f.aimPivot;
    player->arrowAnchor = f.aimPivot;
    player->IsMainPlayer = true;
    player->totalHealth = playerHealth;
    f.root->Awaken();
    player->Init();
    cw.w.Frames(1);  // avatars refuse damage in their creation frame
  }

  /// A standing enemy figure (as the first levels have) with a plain Bot on it.
  game::Bot* PlainBot(engine::Vector2 pos) {
    game::Figure f = game::BuildFigure(cw.w.scene(), nullptr,
                                       {.name = "enemy", .layer = game::figure_layers::kEnemy, .faceLeft = true});
    f.root->AttachDeferred(std::make_unique<game::AvatarRagdoll>());
    auto* bot = static_cast<game::Bot*>(f.root->AttachDeferred(std::make_unique<game::Bot>()));
    f.root->transform().SetPosition({pos.x, pos.y, 0.0f});
    f.root->Awaken();
    return bot;
  }

  /// An archer figure with bot B on it (its avatar left to the bot's default).
  template <class B>
  B* ArcherBot(engine::Vector2 pos, float aimAccuracy = 1.0f, const game::EnemyArcherOptions& look = {}) {
    game::AvatarArcher* a = game::BuildEnemyArcher(cw.w.scene(), nullptr, look);
    engine::SceneObject& root = a->gameObject();
    auto* bot = static_cast<B*>(root.AttachDeferred(std::make_unique<B>()));
    bot->aimAccuracy = aimAccuracy;
    root.transform().SetPosition({pos.x, pos.y, 0.0f});
    root.Awaken();
    cw.w.Frames(1);
    return bot;
  }

  /// A tall wall on `layer` between x - 0.25 and x + 0.25.
  engine::SceneObject* Wall(float x, int layer = game::figure_layers::kLevel) {
    engine::SceneObject* o = cw.Box("wall", {x, 3.0f}, {0.5f, 6.0f});
    o->layer = layer;
    return o;
  }

  void Kill(game::AvatarRagdoll& a) {
    auto* d = a.Torso()->gameObject().GetComponent<game::EventDispatcher>();
    d->OnDamaged(100000000, nullptr);
  }

  float Now() const { return engine::Time::time(); }

  CombatWorld cw;
  game::AvatarArcher* player = nullptr;
};

/// Counts an archer's shots by polling after every frame: a shot is the moment its current
/// arrow turns from nocked (or none) to loosed.
class ShotWatcher {
 public:
  explicit ShotWatcher(game::AvatarArcher& archer) : archer_(&archer) {}

  /// Call after each frame; true when a shot left during it.
  bool Poll() {
    game::AvatarArcher* a = archer_.get();
    const bool loosed = a && a->HasArrow() && a->CurrentArrow()->HasBeenShot();
    const bool shot = loosed && !wasLoosed_;
    wasLoosed_ = loosed;
    if (shot) {
      ++shots;
      const game::Arrow* arrow = a->CurrentArrow();
      lastForceFactor = a->maxForce > 0.0f ? arrow->StartingVelocity().magnitude() / a->maxForce : 0.0f;
    }
    return shot;
  }

  int shots = 0;
  /// |launch velocity| / maxForce of the last shot: its strength factor.
  float lastForceFactor = 0.0f;

 private:
  engine::Ref<game::AvatarArcher> archer_;
  bool wasLoosed_ = false;
};

}  // namespace testing_support
