#include "game/input/PlayerInput_Drag.hpp"

#include "game/audio/AudioManager.hpp"
#include "game/audio/HapticCues.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/ui/HudUi.hpp"

namespace game {

void PlayerInput_Drag::Init(AvatarArcher* archer) {
  PlayerInput::Init(archer);
  if (HudUi* hud = Hud()) {
    hud->ShowJoystick(true);
    hud->CenterJoystick();
  }
}

void PlayerInput_Drag::OnInputDown() {
  PlayerInput::OnInputDown();
  if (!SingleTouch()) return;
  const engine::Vector2 p = GetPointerScreenPosition();
  if (HudUi* hud = Hud()) hud->SetJoystickBottomPosition({p.x, p.y, 0.0f});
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
  if (HudUi* hud = Hud()) hud->CenterJoystick();
  AvatarArcher* archer = avatar.get();
  if (archer && archer->HasArrow() && !archer->CurrentArrow()->IsFlying()) {
    archer->ShootArrow();
    AudioManager::PlayBowShoot();
  }
}

}  // namespace game
