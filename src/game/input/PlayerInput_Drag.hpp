#pragma once
// The "Joystick" control: the press point is the joystick's centre; dragging away from it aims
// the way the finger moved, with power by drag length (full at 0.15 screen widths), and the
// release shoots. An arrow is nocked only once the drag leaves the 0.03-width dead zone, and
// moving back inside takes it off the bow again. A press while an arrow flies (and will not land
// within 0.2 s) teleports the archer to it first.
#include "engine/core/Vector.hpp"
#include "game/input/PlayerInput.hpp"

namespace game {

class PlayerInput_Drag : public PlayerInput {
 public:
  ENGINE_COMPONENT(PlayerInput_Drag)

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
