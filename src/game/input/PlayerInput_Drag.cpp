/*
 * Remembers where a press began and hands that point to the base class's drag aim each frame, so
 * power and direction are measured from one fixed origin.
 */
#include "game/input/PlayerInput_Drag.hpp"

#include "game/audio/AudioManager.hpp"
#include "game/audio/HapticCues.hpp"
#include "game/combat/AvatarArcher.hpp"

namespace game {

void PlayerInput_Drag::Init(AvatarArcher* archer) {
  PlayerInput::Init(archer);
  ShowJoystickAtRest();
}

void PlayerInput_Drag::OnInputDown() {
  PlayerInput::OnInputDown();
  if (!SingleTouch()) return;
  PlaceJoystickAtPress();
  initialMouseCoord = GetMousePositionInCoordinates();
  AvatarArcher* archer = avatar.get();
  if (archer && archer->CanTeleportToArrow()) {
    AudioManager::PlayTeleport();
    archer->TeleportToArrow();
    HapticCues::Light();
  }
}

void PlayerInput_Drag::InputUpdate() { UpdateDragAim(initialMouseCoord, true); }

void PlayerInput_Drag::OnInputUp() {
  PlayerInput::OnInputUp();
  if (!SingleTouch()) return;
  // The shot sound depends on an arrow really leaving the bow, so a release inside the dead zone
  // stays silent.
  if (ReleaseDragShot()) AudioManager::PlayBowShoot();
}

}  // namespace game
