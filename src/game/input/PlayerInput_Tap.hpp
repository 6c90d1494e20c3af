#pragma once
// The "Tap" control: a press nocks an arrow at once (or, while an arrow flies and will not land
// within 0.2 s, teleports to it and nocks the next one 0.35 s into the hold); the bow points from
// the archer's torso to the finger; power grows with hold time from half to full over
// chargeDuration; the release shoots. Timers run on unscaled time, so the aim slow motion does
// not slow the charge. The HUD joystick is hidden.
#include "game/input/PlayerInput.hpp"

namespace game {

class PlayerInput_Tap : public PlayerInput {
 public:
  ENGINE_COMPONENT(PlayerInput_Tap)

  /// Seconds after a teleport before the next arrow is nocked.
  static constexpr float kNockAfterTeleport = 0.35f;

  /// Seconds of holding from half to full power.
  float chargeDuration = 0.5f;

  /// Base, then the HUD joystick hidden.
  void Init(AvatarArcher* avatar) override;

  /// Seconds since the press; seconds an arrow has been held in this press.
  float AimingTimer() const { return aimingTimer; }
  float ChargeTimer() const { return chargeTimer; }

  void Fields(engine::FieldVisitor& v) override { v("chargeDuration", chargeDuration); }

 protected:
  void OnInputDown() override;
  void InputUpdate() override;
  void OnInputUp() override;

 private:
  float aimingTimer = 0.0f;
  float chargeTimer = 0.0f;
};

}  // namespace game
