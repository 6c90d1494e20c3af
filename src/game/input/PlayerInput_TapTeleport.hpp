#pragma once
// A drag control whose press teleports the archer to the touched point (on the play plane) before
// aiming as the "Joystick" control does, without the bow sounds. Not wired by the level
// controller.
#include "engine/core/Vector.hpp"
#include "game/input/PlayerInput.hpp"

namespace game {

class PlayerInput_TapTeleport : public PlayerInput {
 public:
  ENGINE_COMPONENT(PlayerInput_TapTeleport)

  /// Base, then the HUD joystick shown and centred.
  void Init(AvatarArcher* avatar) override;

  /// The press point, screen-width units.
  engine::Vector2 InitialMouseCoord() const { return initialMouseCoord; }

 protected:
  void OnInputDown() override;
  void InputUpdate() override;
  void OnInputUp() override;

 private:
  engine::Vector2 initialMouseCoord;
};

}  // namespace game
