/*
 * Moves the archer to the touched world point on a press, then aims and shoots with the base
 * class's drag helpers, measuring from that same press.
 */
#include "game/input/PlayerInput_TapTeleport.hpp"

#include "engine/render/Camera.hpp"
#include "game/audio/HapticCues.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/ui/GameUi.hpp"

namespace game {

void PlayerInput_TapTeleport::Init(AvatarArcher* archer) {
  PlayerInput::Init(archer);
  ShowJoystickAtRest();
}

void PlayerInput_TapTeleport::OnInputDown() {
  PlayerInput::OnInputDown();
  if (!SingleTouch()) return;
  // The press is kept in two units: pixels for the camera's conversion to world space, screen
  // widths for the drag.
  const engine::Vector2 p = PlaceJoystickAtPress();
  initialMouseCoord = GetMousePositionInCoordinates();
  AvatarArcher* archer = avatar.get();
  engine::Camera* cam = gameUi ? gameUi->cam.get() : nullptr;
  // The press point is already stored here, so without a camera only the teleport is skipped and
  // the drag still has its origin.
  if (!archer || !cam) return;
  // Depth of the play plane z = 0 in front of a camera standing at negative z.
  const float depth = -cam->transform().position().z;
  archer->TeleportTo(cam->ScreenToWorldPoint({p.x, p.y, depth}));
  HapticCues::Light();
}

void PlayerInput_TapTeleport::InputUpdate() { UpdateDragAim(initialMouseCoord, false); }

void PlayerInput_TapTeleport::OnInputUp() {
  PlayerInput::OnInputUp();
  if (!SingleTouch()) return;
  ReleaseDragShot();
}

}  // namespace game
