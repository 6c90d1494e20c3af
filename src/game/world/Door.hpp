#pragma once
// The level's exit. Closed while enemies live; once opened, a portal grows in its centre and the
// player's ragdoll touching it (or the level controller calling SuckPlayerIn) starts the pull:
// the body shrinks, spins and is drawn on a damped spring into the portal. OnAvatarEntered is
// raised once, timeToGetIn seconds into the pull; a second later the body is frozen for good.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/combat/Event.hpp"

namespace engine {
class Collider2D;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class Avatar;
class AvatarArcher;

class Door : public engine::Component {
 public:
  ENGINE_COMPONENT(Door)

  /// The portal; hidden while closed. The player is pulled to its world position.
  engine::Ref<engine::Transform> center;
  engine::Ref<engine::ParticleSystem> particle;
  /// The entry trigger; enabled only while open.
  engine::Ref<engine::Collider2D> col;
  float springStrenght = 20.0f;
  float springDamper = 1.0f;
  /// Torque on the torso on every physics step of the pull.
  float spinForce = 50.0f;
  /// Seconds from the start of the pull until the player counts as entered.
  float timeToGetIn = 1.2f;
  /// Sprite name the HUD tracks the door with.
  std::string doorIcon;

  using dOnAvatarEntered = Event<Avatar&>::Callback;
  /// Raised once, with the player's avatar, when the player has entered.
  Event<Avatar&> OnAvatarEntered;

  void Fields(engine::FieldVisitor& v) override;
  /// Starts closed, so a touch before the level opens the door does nothing.
  void Awake() override { Close(); }
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  float TimeToGetIn() const { return timeToGetIn; }
  bool gettingIn() const { return gettingIn_; }
  AvatarArcher* playerAvatar() const;
  void SetPlayerAvatar(AvatarArcher* player);

  void Close();
  void Open();
  /// Starts the pull whatever touches the door; ignored once a pull has started.
  void SuckPlayerIn();

 private:
  engine::Routine ISpinIntoDoor();

  bool gettingIn_ = false;
  engine::Ref<AvatarArcher> playerAvatar_;
};

}  // namespace game
