/*
 * Carries the common life of an enemy, from binding it to the player's archer to cleaning up. Init
 * wires the bot's own death to OnDead and starts the brain, and derived brains can add listeners
 * that stop their routines. Every death listener is recorded in subscriptions_, so a repeated Init
 * or the bot's destruction can take it back. The sight overloads narrow down to a single raycast.
 */
#include "game/bots/Bot.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/Rigidbody2DBalance.hpp"

namespace game {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

void Bot::LimbOverride::ApplyOverride(float time) const {
  if (Rigidbody2DBalance* b = limb.get()) b->OverrideAngleAndForceForSeconds(time, angle, force);
}

void Bot::LimbOverride::Fields(engine::FieldVisitor& v) {
  v("limb", limb);
  v("angle", angle);
  v("force", force);
}

void Bot::Fields(engine::FieldVisitor& v) {
  v("avatar", avatar);
  v("sightMask", sightMask);
}

void Bot::Awake() {
  if (!avatar) avatar = gameObject().GetComponent<Avatar>();
}

void Bot::Init(AvatarArcher& enemyArcher) {
  // Old listeners and routines go first; otherwise a repeated Init would leave two brains running
  // and report one death to OnDead twice.
  UnsubscribeAll();
  StopAllRoutines();
  enemy = &enemyArcher;
  if (Avatar* a = avatar.get()) {
    a->Init();
    Subscribe(*a, [](Bot& bot, Avatar& dead) { bot.OnDead(dead); });
  }
  StartRoutine(IBrainLoop());
}

void Bot::StopRoutinesOnEitherDeath() {
  // The lambda captures nothing, so it converts to the plain function pointer Subscribe takes.
  auto stop = [](Bot& bot, Avatar&) { bot.StopAllRoutines(); };
  if (Avatar* own = avatar.get()) Subscribe(*own, stop);
  if (AvatarArcher* player = enemy.get()) Subscribe(*player, stop);
}

void Bot::Subscribe(Avatar& who, void (*reaction)(Bot&, Avatar&)) {
  // The listener holds a handle instead of the raw this, so a death raised after the bot is gone
  // is skipped.
  engine::Ref<Bot> self(this);
  const uint32_t handle = who.OnDeath.Add([self, reaction](Avatar& dead) {
    if (Bot* bot = self.get()) reaction(*bot, dead);
  });
  subscriptions_.push_back({engine::Ref<Avatar>(&who), handle});
}

void Bot::UnsubscribeAll() {
  for (DeathSubscription& s : subscriptions_)
    if (Avatar* a = s.avatar.get()) a->OnDeath.Remove(s.handle);
  subscriptions_.clear();
}

void Bot::OnDestroy() { UnsubscribeAll(); }

engine::Routine Bot::IBrainLoop() { co_await engine::NextFrame(); }

void Bot::OnDead(Avatar&) {}

bool Bot::IsPlayerInSight(float sightDistance, const Vector3& from, const Vector3& to,
                          const LayerMaskData* maskData) const {
  const AvatarArcher* player = enemy.get();
  if (!player || player->Dead()) return false;
  const LayerMaskData& mask = maskData ? *maskData : sightMask;
  // The target gives only the direction; the length is sightDistance. With a sight of 6 and the
  // player 10 units away, the ray ends short and the answer is false.
  const Vector3 dir = (to - from).normalized();
  const engine::RaycastHit2D hit =
      engine::Physics2D::Raycast(Vector2(from.x, from.y), Vector2(dir.x, dir.y), sightDistance, mask.Value());
  const engine::Collider2D* c = hit.collider.get();
  // The hit is judged by layer, so a wall met first hides the player.
  return c && c->gameObject().layer == player->gameObject().layer;
}

bool Bot::IsPlayerInSight(float sightDistance, const Transform* from, const Transform* to,
                          const LayerMaskData* maskData) const {
  if (!from || !to) return false;
  return IsPlayerInSight(sightDistance, from->position(), to->position(), maskData);
}

bool Bot::IsPlayerInSight(float sightDistance, const LayerMaskData* maskData) const {
  const AvatarArcher* player = enemy.get();
  const Avatar* own = avatar.get();
  if (!player || player->Dead() || !own) return false;
  return IsPlayerInSight(sightDistance, own->CenterTransform(), player->CenterTransform(), maskData);
}

bool Bot::IsPlayerInSight() const { return IsPlayerInSight(kUnlimitedSight, nullptr); }

}  // namespace game
