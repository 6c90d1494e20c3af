/*
 * Turns hold time into shot power and the line from torso to finger into aim. A press zeroes both
 * timers, each frame of the hold advances them and aims again, and the release shoots the arrow if
 * one is on the bow.
 */
#include "game/input/PlayerInput_Tap.hpp"

#include "engine/core/Mathf.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/audio/HapticCues.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"

namespace game {

void PlayerInput_Tap::Init(AvatarArcher* archer) {
  PlayerInput::Init(archer);
  if (HudUi* hud = Hud()) hud->ShowJoystick(false);
}

void PlayerInput_Tap::OnInputDown() {
  PlayerInput::OnInputDown();
  if (!SingleTouch()) return;
  aimingTimer = 0.0f;
  chargeTimer = 0.0f;
  AvatarArcher* archer = avatar.get();
  if (!archer) return;
  if (archer->CanTeleportToArrow())
    archer->TeleportToArrow();
  else
    archer->CreateArrow();
  HapticCues::Light();
}

void PlayerInput_Tap::InputUpdate() {
  AvatarArcher* archer = avatar.get();
  if (!archer) return;
  const float dt = engine::Time::unscaledDeltaTime();
  aimingTimer += dt;
  // Covers a press that left no arrow on the bow. The charge counts only frames with an arrow, so
  // the wait before this one is nocked adds no power.
  if (!archer->HasArrow() && aimingTimer > kNockAfterTeleport) archer->CreateArrow();
  if (archer->HasArrow()) chargeTimer += dt;

  engine::Vector2 dir;
  engine::Camera* cam = gameUi ? gameUi->cam.get() : nullptr;
  if (cam && archer->Torso()) {
    const engine::Vector2 torso = archer->Torso()->position();
    const engine::Vector3 t = cam->WorldToScreenPoint({torso.x, torso.y, 0.0f});
    // The torso is projected to pixels first because the pointer is in pixels too.
    dir = (GetPointerScreenPosition() - engine::Vector2{t.x, t.y}).normalized();
  }
  // With the default 0.5 s, 0.25 s of charge gives c = 0.5, so power 0.75 and a half-filled gauge.
  // A duration of zero or less means full power at once and avoids the division.
  const float c = chargeDuration > 0.0f ? engine::Mathf::Clamp01(chargeTimer / chargeDuration) : 1.0f;
  archer->AimAt(dir, 0.5f + 0.5f * c);
  archer->SetPowerFillAmount(c);
}

void PlayerInput_Tap::OnInputUp() {
  PlayerInput::OnInputUp();
  if (!SingleTouch()) return;
  AvatarArcher* archer = avatar.get();
  // A flying arrow is never shot again (a press ignored under two fingers leaves it held).
  if (archer && archer->HasArrow() && !archer->CurrentArrow()->IsFlying()) {
    archer->ShootArrow();
    HapticCues::Light();
  }
}

}  // namespace game
