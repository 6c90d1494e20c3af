#pragma once
// A pooled coin dropped by dead enemies. It pops out with a random velocity, spins faster the
// faster it moves, and once the main player touches it (or the level controller collects it)
// it flies to that avatar, shows its value as floating text, goes back to the pool and raises
// OnPickedUp.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Tween.hpp"
#include "engine/core/Vector.hpp"
#include "game/combat/Event.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Avatar;
class Rotator;

class CoinPickup : public engine::Component {
 public:
  ENGINE_COMPONENT(CoinPickup)

  engine::Ref<engine::Rigidbody2D> body;
  /// The physical collider; off while the coin flies to its avatar.
  engine::Ref<engine::Collider2D> mainCol;
  engine::Ref<Rotator> rotator;
  /// Value bounds: minCoin included, maxCoin excluded.
  int minCoin = 1;
  int maxCoin = 5;
  /// Spin in degrees per second, from rest up to maxSpeedForRotation units per second.
  float minRotationSpeed = 50.0f;
  float maxRotationSpeed = 400.0f;
  float maxSpeedForRotation = 10.0f;

  using dCoinPickup = Event<CoinPickup&, Avatar*>::Callback;
  /// Raised on arrival with the coin and the avatar it flew to; the avatar is null when it was
  /// destroyed during the flight.
  Event<CoinPickup&, Avatar*> OnPickedUp;

  void Fields(engine::FieldVisitor& v) override;
  void OnSpawned() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  /// Rolled when the coin reaches its avatar; 0 before.
  int Value() const { return value_; }
  bool beingCollected() const { return beingCollected_; }
  Avatar* avatarTarget() const;

  /// Flies to the avatar's centre in travelTime seconds, homing on it as it moves. Ignored while
  /// a flight runs.
  void GoToAvatarTarget(Avatar& avatar, float travelTime);

  /// Spin rate in degrees per second for a body moving at `speed` units per second.
  float SpinRateForSpeed(float speed) const;

  /// Bounds of the flight time of coin `index` of `count` sent to the player as the level is
  /// won: the first takes exactly kPickupTravelTime, the spread grows by doorTimeToGetIn / count
  /// per coin, so arrivals are scattered over the door's entry time.
  struct TravelTimeRange {
    float min, max;
  };
  static TravelTimeRange EndOfLevelTravelTime(int index, int count, float doorTimeToGetIn);
  static constexpr float kPickupTravelTime = 0.2f;

 private:
  void Place(float t);
  void OnReachedAvatar();

  int value_ = 0;
  bool beingCollected_ = false;
  engine::Ref<Avatar> avatarTarget_;
  engine::Vector3 from_{};
  engine::Vector3 lastTarget_{};
  engine::Tween flight_;
};

}  // namespace game
