/*
 * Steers a flying enemy by setting its body's velocity in the physics step and turning its look
 * pivot in LateUpdate. Both read travelTarget, which follows the player's centre while in sight
 * and otherwise holds a random point until it is reached or times out. Both stop once the avatar
 * is dead.
 */
#include "game/bots/BotFlyer.hpp"

#include <cmath>

#include "engine/core/Mathf.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Physics2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/AvatarRagdoll.hpp"

namespace game {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void BotFlyer::Fields(engine::FieldVisitor& v) {
  Bot::Fields(v);
  v("body", body);
  v("lookPivot", lookPivot);
  v("flySpeed", flySpeed);
  v("flyAccel", flyAccel);
  v("arriveTargetDistance", arriveTargetDistance);
  v("sightDistance", sightDistance);
  v("reachTargetTimer", reachTargetTimer);
  v("timeToReachTargetLimit", timeToReachTargetLimit);
  v("travelTarget", travelTarget);
  v("startingRot", startingRot);
}

Vector3 BotFlyer::Position() const {
  const engine::Rigidbody2D* b = body.get();
  return b ? b->transform().position() : transform().position();
}

void BotFlyer::Init(AvatarArcher& enemyArcher) {
  // The resting rotation is captured before LateUpdate starts turning the pivot, since every later
  // turn is measured from it.
  if (const engine::Transform* pivot = lookPivot.get()) startingRot = pivot->rotation();
  // Starting on its own target puts the flyer at distance 0, within the arrival radius, so its
  // first active physics step picks a real one.
  travelTarget = Position();
  Bot::Init(enemyArcher);
}

// Leaves out untouched when it returns false, which lets callers pass travelTarget directly and
// keep the old target when the player is hidden.
bool BotFlyer::PlayerCentre(Vector3& out) const {
  const AvatarArcher* player = enemy.get();
  if (!player || !IsPlayerInSight(sightDistance, nullptr)) return false;
  const engine::Transform* c = player->CenterTransform();
  out = c ? c->position() : player->transform().position();
  return true;
}

void BotFlyer::GetRandomTarget() {
  if (PlayerCentre(travelTarget)) return;
  const Vector3 from = Position();
  for (int attempt = 0; attempt < kTargetAttempts; ++attempt) {
    const float a = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    const float r = engine::Random::Range(kMinTargetDistance, kMaxTargetDistance);
    const Vector2 dir(std::cos(a), std::sin(a));
    // From (1, 2), an angle of 90 degrees and a distance of 4 give the target (1, 6).
    travelTarget = {from.x + r * dir.x, from.y + r * dir.y, 0.0f};
    if (!engine::Physics2D::Raycast({from.x, from.y}, dir, r, sightMask.Value()).collider) return;
  }
}

void BotFlyer::FixedUpdate() {
  const Avatar* own = avatar.get();
  engine::Rigidbody2D* b = body.get();
  if (!enemy || !own || own->Dead() || !b) return;
  const Vector3 at = Position();
  if (Vector2::Distance({travelTarget.x, travelTarget.y}, {at.x, at.y}) <= arriveTargetDistance ||
      reachTargetTimer > timeToReachTargetLimit) {
    // This step only chooses a target; the body keeps its velocity and the push starts on the next
    // step.
    GetRandomTarget();
    reachTargetTimer = 0.0f;
    return;
  }
  // A player who comes into sight replaces a random target at once, but the timer is not reset by
  // that.
  PlayerCentre(travelTarget);
  const float dt = engine::Time::fixedDeltaTime();
  reachTargetTimer += dt;
  const Vector3 d = (travelTarget - at).normalized();
  // The push as the velocity change the step's force would make, so the cap below holds for
  // the velocity the step moves with.
  Vector2 v = b->velocity() + Vector2(d.x, d.y) * (dt * flyAccel);
  // With a 0.02 s step and flyAccel 1000 the push is 20 units per second, so from rest it is cut
  // to 5, flySpeed's default.
  if (v.magnitude() > flySpeed) v = v.normalized() * flySpeed;
  b->SetVelocity(v);
}

void BotFlyer::LateUpdate() {
  engine::Transform* pivot = lookPivot.get();
  const Avatar* own = avatar.get();
  if (!enemy || !pivot || !own || own->Dead()) return;
  const Vector3 d = (travelTarget - Position()).normalized();
  const Quaternion facing =
      d == Vector3::zero() ? Quaternion::LookRotation(Vector3::forward()) : Quaternion::LookRotation(-d, Vector3::up());
  const Quaternion goal = Quaternion::Lerp(startingRot, facing, 0.5f);
  // At 60 frames per second the factor is about 0.17, so the turn slows as it nears the goal.
  pivot->SetRotation(Quaternion::Lerp(pivot->rotation(), goal, kTurnRate * engine::Time::deltaTime()));
}

void BotFlyer::OnDead(Avatar& deadAvatar) {
  if (engine::Rigidbody2D* b = body.get()) b->SetBodyType(engine::RigidbodyType2D::Static);
  // The burst that follows a ragdoll's death frees its parts; without gravity they would drift.
  if (auto* r = dynamic_cast<AvatarRagdoll*>(&deadAvatar))
    for (const auto& part : r->bodyPartList())
      if (engine::Rigidbody2D* p = part.second.get()) p->SetGravityScale(1.0f);
}

}  // namespace game
