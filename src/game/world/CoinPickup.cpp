/*
 * Runs a coin through one life: OnSpawned resets and launches it, FixedUpdate matches the spin to
 * its speed, and a touch or an outside call starts the flight. The flight is a tween that calls
 * Place on each step and OnReachedAvatar at the end. beingCollected_ is set as the flight starts
 * and cleared only by OnSpawned, so a coin is collected once per life.
 */
#include "game/world/CoinPickup.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Mathf.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Tweens.hpp"
#include "engine/physics2d/Collider2D.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "game/audio/HapticCues.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/EventDispatcher.hpp"
#include "game/decor/Rotator.hpp"
#include "game/effects/EffectsManager.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kMinLaunchSpeed = 2.0f;
constexpr float kMaxLaunchSpeed = 5.0f;
constexpr float kTextSize = 5.0f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// An avatar without a centre transform is aimed at by its own position.
Vector3 AvatarCentre(const Avatar& avatar) {
  engine::Transform* c = avatar.CenterTransform();
  return c ? c->position() : avatar.transform().position();
}
}  // namespace

void CoinPickup::Fields(engine::FieldVisitor& v) {
  v("body", body);
  v("mainCol", mainCol);
  v("rotator", rotator);
  v("minCoin", minCoin);
  v("maxCoin", maxCoin);
  v("minRotationSpeed", minRotationSpeed);
  v("maxRotationSpeed", maxRotationSpeed);
  v("maxSpeedForRotation", maxSpeedForRotation);
}

Avatar* CoinPickup::avatarTarget() const { return avatarTarget_.get(); }

void CoinPickup::OnSpawned() {
  // A reused instance may still hold the previous life's flight.
  flight_.Kill();
  beingCollected_ = false;
  avatarTarget_ = nullptr;
  if (mainCol) mainCol->SetEnabled(true);
  if (body) {
    // Undoes the kinematic state a previous flight left, so that physics moves the coin again.
    body->SetIsKinematic(false);
    const float s = engine::Random::Range(kMinLaunchSpeed, kMaxLaunchSpeed);
    const float a = engine::Random::Range(0.0f, 360.0f) * kDegToRad;
    // The angle is measured from straight up: 0 degrees gives (0, s) and 90 gives (s, 0). The full
    // circle is drawn from, so no direction is favoured.
    body->SetVelocity(Vector2(s * std::sin(a), s * std::cos(a)));
  }
}

// Linear between the two rates and capped at the top. With the default fields, speed 5 gives 50 +
// 0.5 * 350 = 225, and speed 25 gives 400.
float CoinPickup::SpinRateForSpeed(float speed) const {
  // A zero or negative reference speed counts as "always at full speed" instead of dividing by it.
  const float k = maxSpeedForRotation > 0.0f ? std::clamp(speed / maxSpeedForRotation, 0.0f, 1.0f) : 1.0f;
  return minRotationSpeed + k * (maxRotationSpeed - minRotationSpeed);
}

void CoinPickup::FixedUpdate() {
  if (!rotator || !body) return;
  rotator->rotation = Vector3(0.0f, SpinRateForSpeed(body->velocity().magnitude()), 0.0f);
}

// Only a collider whose own object carries a dispatcher attached to the main player starts a
// flight; other avatars do not.
void CoinPickup::OnTriggerEnter2D(engine::Collider2D& other) {
  if (beingCollected_) return;
  auto* dispatcher = other.gameObject().GetComponent<EventDispatcher>();
  if (!dispatcher) return;
  Avatar* avatar = dispatcher->AttachedAvatar.get();
  if (!avatar || !avatar->IsMainPlayer) return;
  GoToAvatarTarget(*avatar, kPickupTravelTime);
}

void CoinPickup::GoToAvatarTarget(Avatar& avatar, float travelTime) {
  if (beingCollected_) return;
  beingCollected_ = true;
  // From here Place writes the position, so physics must stop moving the body.
  if (body) body->SetIsKinematic(true);
  if (mainCol) mainCol->SetEnabled(false);
  avatarTarget_ = &avatar;
  from_ = transform().position();
  // Gives Place a destination even if the avatar is destroyed before the first step.
  lastTarget_ = AvatarCentre(avatar);
  flight_ = engine::Tweens::Value(0.0f, 1.0f, travelTime, [this](float t) { Place(t); })
                .SetEase(engine::EaseType::Linear)
                .SetTarget(this)
                .OnComplete([this] { OnReachedAvatar(); });
}

void CoinPickup::Place(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The target is read on every step so the coin homes on a running player; a destroyed
  // avatar leaves the coin heading for where it was last seen.
  if (Avatar* a = avatarTarget_.get()) lastTarget_ = AvatarCentre(*a);
  // Measured from the fixed start to the current target: halfway from x 0 to a target at 4 is 2,
  // or 3 if the target has moved to 6. At t = 1 the coin is exactly on the target.
  const Vector3 p = from_ + (lastTarget_ - from_) * t;
  transform().SetPosition(p);
}

void CoinPickup::OnReachedAvatar() {
  engine::ObjectPool::Despawn(&gameObject());
  HapticCues::Soft();
  // Rolled before OnPickedUp so that its handlers can read Value(). Bounds of 1 and 5 give 1 to 4.
  value_ = engine::Random::Range(minCoin, maxCoin);
  EffectsManager::CreateTextFadeEffect("+" + std::to_string(value_), transform().position(), false, kTextSize);
  OnPickedUp(*this, avatarTarget_.get());
}

CoinPickup::TravelTimeRange CoinPickup::EndOfLevelTravelTime(int index, int count, float doorTimeToGetIn) {
  // Written as a negated comparison so that a NaN door time also gets the fixed pickup time.
  if (count <= 0 || index <= 0 || !(doorTimeToGetIn > 0.0f)) return {kPickupTravelTime, kPickupTravelTime};
  index = std::min(index, count - 1);
  // With a door time of 1.2 and 6 coins the step is 0.2: coin 1 gets 0.2 to 0.4 seconds, coin 5
  // gets 0.2 to 1.2. An index past the end counts as the last coin.
  const float step = doorTimeToGetIn / static_cast<float>(count);
  return {kPickupTravelTime, kPickupTravelTime + static_cast<float>(index) * step};
}

}  // namespace game
