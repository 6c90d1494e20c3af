/*
 * Ties an input mode to one archer and to the game UI's press and release callbacks. Init
 * subscribes, relays forward presses to OnInputDown and OnInputUp, and while pressing_ is set
 * Update runs InputUpdate. A press also turns on the aim slow motion, so each way out of a press,
 * whether release, death or destruction, has to turn it off again. The drag helpers at the end
 * turn the distance from the press point into aim and force.
 */
#include "game/input/PlayerInput.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Input.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/audio/HapticCues.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/TimeScaleManager.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"

namespace game {

using engine::Vector2;

// Holds a reference instead of a raw pointer, so a callback that outlives its mode does nothing.
template <bool Down>
void PlayerInput::Relay<Down>::operator()() const {
  PlayerInput* m = mode.get();
  // A raise works on a copy of the list: a mode detached during it is skipped.
  if (!m || m->detached_) return;
  if constexpr (Down)
    m->OnInputDown();
  else
    m->OnInputUp();
}

void PlayerInput::Init(AvatarArcher* archer) {
  // Init can run again for another archer. The old UI must be left before gameUi is replaced,
  // because unsubscribing works through that field.
  UnsubectibeToGameUi();
  UnsubscribeFromAvatar();
  GameManager* gm = GameManager::Instance;
  gameUi = gm ? gm->gameUi.get() : nullptr;
  avatar = archer;
  detached_ = false;
  if (!archer) return;
  engine::Ref<PlayerInput> self(this);
  deathHandle_ = archer->OnDeath.Add([self](Avatar& a) {
    if (PlayerInput* m = self.get()) m->OnAvatarDeath(a);
  });
  healthHandle_ = archer->OnHealthChanged.Add([self](Avatar& a, int health) {
    if (PlayerInput* m = self.get()) m->OnAvatarHealthChange(a, health);
  });
  subscribed_ = archer;
  SubscribeToGameUi();
}

Vector2 PlayerInput::GetPointerScreenPosition() {
  if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
  return engine::Input::mousePosition();
}

Vector2 PlayerInput::GetMousePositionInCoordinates() {
  const float w = static_cast<float>(engine::Screen::width());  // never below 1
  // Both axes are divided by the width, so drags measure the same in every direction: on a screen
  // 1000 wide, 100 pixels are 0.1 across or up.
  return GetPointerScreenPosition() / w;
}

// Presses and releases with a second finger down are ignored. A mouse has no touches and passes,
// and the release forced by a death passes whatever the finger count.
bool PlayerInput::SingleTouch() const { return releasingOnDeath_ || engine::Input::touchCount() <= 1; }

HudUi* PlayerInput::Hud() const { return gameUi ? gameUi->hudUi() : nullptr; }

void PlayerInput::Update() {
  if (pressing_ && !detached_) InputUpdate();
}

void PlayerInput::OnInputDown() {
  if (!SingleTouch()) return;
  pressing_ = true;
  TimeScaleManager::SetAimSlowMotion(true);
}

void PlayerInput::OnInputUp() {
  if (!SingleTouch()) return;
  pressing_ = false;
  TimeScaleManager::SetAimSlowMotion(false);
}

void PlayerInput::OnAvatarDeath(Avatar&) {
  UnsubectibeToGameUi();
  detached_ = true;
  // The release is called directly, past the relays that detached_ now blocks. This flag gets it
  // through SingleTouch, so slow motion ends even with two fingers down.
  releasingOnDeath_ = true;
  OnInputUp();
  releasingOnDeath_ = false;
}

void PlayerInput::OnAvatarHealthChange(Avatar&, int) { HapticCues::Medium(); }

void PlayerInput::OnDestroy() {
  UnsubectibeToGameUi();
  UnsubscribeFromAvatar();
  // Removal mid-press (a scene left with the finger down) must not leave the game slowed.
  if (pressing_) {
    pressing_ = false;
    TimeScaleManager::SetAimSlowMotion(false);
  }
}

void PlayerInput::SubscribeToGameUi() {
  GameUi* ui = gameUi.get();
  if (!ui) return;
  // Removing first keeps a single pair of relays per mode when this is called twice.
  UnsubectibeToGameUi();
  ui->OnInputDown.push_back(Relay<true>{engine::Ref<PlayerInput>(this)});
  ui->OnInputUp.push_back(Relay<false>{engine::Ref<PlayerInput>(this)});
}

void PlayerInput::UnsubectibeToGameUi() {
  GameUi* ui = gameUi.get();
  if (!ui) return;
  // Relays of modes destroyed without unsubscribing go as well.
  // A live handle that is not this mode's belongs to another mode.
  auto mine = [this](const GameUi::Callback& cb) {
    const engine::Ref<PlayerInput>* m = nullptr;
    if (const auto* r = cb.target<Relay<true>>()) m = &r->mode;
    if (const auto* r = cb.target<Relay<false>>()) m = &r->mode;
    return m && (!*m || m->get() == this);
  };
  std::erase_if(ui->OnInputDown, mine);
  std::erase_if(ui->OnInputUp, mine);
}

void PlayerInput::UnsubscribeFromAvatar() {
  if (AvatarArcher* a = subscribed_.get()) {
    a->OnDeath.Remove(deathHandle_);
    a->OnHealthChanged.Remove(healthHandle_);
  }
  // With the reference cleared, a second call finds no archer and removes nothing.
  subscribed_ = nullptr;
  deathHandle_ = healthHandle_ = 0;
}

void PlayerInput::ShowJoystickAtRest() {
  if (HudUi* hud = Hud()) {
    hud->ShowJoystick(true);
    hud->CenterJoystick();
  }
}

Vector2 PlayerInput::PlaceJoystickAtPress() {
  const Vector2 p = GetPointerScreenPosition();
  if (HudUi* hud = Hud()) hud->SetJoystickBottomPosition({p.x, p.y, 0.0f});
  return p;
}

bool PlayerInput::ReleaseDragShot() {
  if (HudUi* hud = Hud()) hud->CenterJoystick();
  AvatarArcher* archer = avatar.get();
  // An arrow already in flight counts as none. The result tells the caller whether a shot was
  // made.
  if (!archer || !archer->HasArrow() || archer->CurrentArrow()->IsFlying()) return false;
  archer->ShootArrow();
  return true;
}

void PlayerInput::UpdateDragAim(Vector2 pressCoord, bool stretchSound) {
  AvatarArcher* archer = avatar.get();
  if (!archer) return;
  const Vector2 m = GetMousePositionInCoordinates();
  const float d = (pressCoord - m).magnitude();
  // The force grows linearly with the drag and is capped at 1 from kFullPowerDrag on.
  const float forceT = std::min(d / kFullPowerDrag, 1.0f);

  auto nock = [&] {
    HapticCues::Light();
    archer->CreateArrow();
    if (stretchSound) AudioManager::PlayBowStrech();
  };
  // Beyond the dead zone an arrow is nocked if none is at rest, and inside it a resting one is put
  // away, so dragging back to the press point cancels the shot. At exactly kDeadZone neither
  // happens.
  if (d > kDeadZone) {
    // Both tests in turn: once the first has nocked, the second finds the new arrow at rest.
    if (!archer->HasArrow()) nock();
    if (archer->HasArrow() && archer->CurrentArrow()->IsFlying()) nock();
  }
  // An arrow in flight is left alone; only one still on the bow is destroyed.
  if (d < kDeadZone && archer->HasArrow() && !archer->CurrentArrow()->IsFlying()) {
    HapticCues::Light();
    archer->DestroyArrow();
  }
  // Aim and power are updated on every call, also inside the dead zone when no arrow is nocked.
  archer->AimAt(m - pressCoord, forceT);
  archer->SetPowerFillAmount(forceT);
  const Vector2 p = GetPointerScreenPosition();
  if (HudUi* hud = Hud()) hud->SetJoystickTopPosition({p.x, p.y, 0.0f});
}

}  // namespace game
