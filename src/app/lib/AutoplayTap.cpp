// The built-in player with the "Tap" control: a press nocks at once (or teleports), the bow
// points from the archer's torso to the pointer, and power grows with the hold from half to
// full. So it points along the shot it wants and lets go once the launch the arrow holds lands
// on an enemy (or, for a set launch, once the power has grown to it).
#include <algorithm>
#include <cmath>

#include "app/lib/Autoplay.hpp"
#include "app/lib/AutoplayAim.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics2d/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/input/PlayerInput_Tap.hpp"
#include "game/ui/GameUi.hpp"
#include "game/ui/HudUi.hpp"

namespace app {

using engine::Vector2;
namespace aim = autoplay_aim;

namespace {

// A tap press nocks at once, but after a teleport the next arrow comes 0.35 s into the hold and
// then needs up to 0.5 s of charge.
constexpr int kMaxTapAimFrames = 70;
// Pixels from the torso to where the pointer aims; the press tries these in turn.
constexpr float kTapReach[] = {200.0f, 140.0f, 280.0f, 100.0f};
// Nearer than this the torso's sway turns the aim too much.
constexpr float kMinTapReach = 40.0f;

const engine::Camera* LevelCamera() {
  const game::GameManager* gm = game::GameManager::Instance;
  return gm && gm->gameUi ? gm->gameUi->cam.get() : nullptr;
}

// The torso on screen and the screen direction of a world direction from it.
bool TorsoOnScreen(const game::AvatarArcher& player, Vector2 worldDir, Vector2& torso, Vector2& screenDir) {
  const engine::Camera* cam = LevelCamera();
  const engine::Rigidbody2D* body = player.Torso();
  if (!cam || !body) return false;
  const Vector2 t = body->position();
  const engine::Vector3 a = cam->WorldToScreenPoint({t.x, t.y, 0.0f});
  const engine::Vector3 b = cam->WorldToScreenPoint({t.x + worldDir.x, t.y + worldDir.y, 0.0f});
  torso = {a.x, a.y};
  screenDir = Vector2(b.x - a.x, b.y - a.y).normalized();
  if (screenDir.sqrMagnitude() == 0.0f) screenDir = {1.0f, 0.0f};
  return true;
}

bool Inside(Vector2 p, float margin) {
  return p.x >= margin && p.y >= margin && p.x < static_cast<float>(engine::Screen::width()) - margin &&
         p.y < static_cast<float>(engine::Screen::height()) - margin;
}

// The button's rect on screen as last laid out, grown by `margin` (reading it lays nothing out).
bool NearButton(const engine::Button* button, Vector2 p, float margin) {
  if (!button || !button->gameObject().activeInHierarchy()) return false;
  const auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return false;
  const engine::RectF& r = rt->lastRect();
  const engine::Transform& t = button->transform();
  const engine::Vector3 lo = t.TransformPoint({r.x, r.y, 0.0f}), hi = t.TransformPoint({r.xMax(), r.yMax(), 0.0f});
  return p.x >= std::min(lo.x, hi.x) - margin && p.x <= std::max(lo.x, hi.x) + margin &&
         p.y >= std::min(lo.y, hi.y) - margin && p.y <= std::max(lo.y, hi.y) + margin;
}

// A launch of exactly `speed` through a living enemy (the target first) that lands on one.
std::optional<Vector2> LaunchAtSpeed(Vector2 from, float speed, game::Avatar* target, const game::AvatarArcher& player,
                                     const game::LevelManager& level, const aim::Flight& flight) {
  std::vector<game::Avatar*> enemies = aim::LivingEnemies(level, from);
  if (target && !target->Dead()) enemies.insert(enemies.begin(), target);
  for (game::Avatar* enemy : enemies) {
    Vector2 launches[2];
    const int n = aim::LaunchesThrough(from, aim::AimPoint(*enemy), speed, launches);
    for (int i = 0; i < n; ++i)
      if (aim::TracePath(from, launches[i], &player, flight).enemy) return launches[i];
  }
  return std::nullopt;
}

}  // namespace

// The tap control starts at half power and grows about 0.017 a frame: a set launch a little above
// half is one it can meet.
float Autoplay::MinForceT() const { return tap_ ? 0.55f : aim::kMinForceT; }

Vector2 Autoplay::TapPoint(const game::AvatarArcher& player, Vector2 dir) const {
  Vector2 torso, screenDir;
  if (!TorsoOnScreen(player, dir, torso, screenDir)) return pointer_;
  // Nearer the torso rather than clamped to the screen's edge, which would turn the aim.
  const float w = static_cast<float>(engine::Screen::width()) - 1.0f, h = static_cast<float>(engine::Screen::height()) - 1.0f;
  float reach = kTapReach[0];
  auto limit = [&reach](float from, float d, float lo, float hi) {
    if (d > 1e-4f) reach = std::min(reach, (hi - from) / d);
    if (d < -1e-4f) reach = std::min(reach, (lo - from) / d);
  };
  limit(torso.x, screenDir.x, 1.0f, w);
  limit(torso.y, screenDir.y, 1.0f, h);
  const Vector2 p = torso + screenDir * std::max(reach, kMinTapReach);
  return {std::clamp(p.x, 1.0f, w), std::clamp(p.y, 1.0f, h)};
}

Vector2 Autoplay::TapPressPoint(const game::AvatarArcher& player, Vector2 dir) const {
  const Vector2 fallback = aim_.press;
  Vector2 torso, screenDir;
  if (!TorsoOnScreen(player, dir, torso, screenDir)) return fallback;
  // A press on the HUD's menu button would take the player out of the level.
  const engine::Button* back = hud_ ? hud_->backButton.get() : nullptr;
  for (float reach : kTapReach) {
    const Vector2 p = torso + screenDir * reach;
    if (Inside(p, 4.0f) && !NearButton(back, p, 24.0f)) return p;
  }
  return fallback;
}

void Autoplay::AimTap(game::AvatarArcher& player, game::LevelManager& level) {
  ++aim_.frames;
  const game::Arrow* a = player.CurrentArrow();
  const bool nocked = a && !a->IsFlying();
  const aim::Flight flight = aim::FlightOf(player);
  if (nocked && aim_.frames >= 2) {
    if (LaunchReady(player, *a, flight) || aim_.frames >= kMaxTapAimFrames) return Loose(player);
  } else if (!nocked && aim_.frames >= kMaxTapAimFrames) {
    LetGo();
    return;
  }
  if (aim_.mode == AimMode::Solve) {
    // The power the next frame gives the arrow: the charge runs on unscaled time while it is held.
    float power = 0.5f;
    if (const auto* tap = dynamic_cast<const game::PlayerInput_Tap*>(level.playerInput()); tap && nocked) {
      const float charge = tap->ChargeTimer() + engine::Time::unscaledDeltaTime();
      power = 0.5f + 0.5f * (tap->chargeDuration > 0.0f ? engine::Mathf::Clamp01(charge / tap->chargeDuration) : 1.0f);
    }
    const Vector2 from = aim::LaunchPoint(player);
    if (auto v = LaunchAtSpeed(from, power * player.maxForce, aim_.target.get(), player, level, flight))
      aim_.velocity = *v;
    else if (aim_.velocity.sqrMagnitude() == 0.0f && aim_.target)
      aim_.velocity = aim::AimPoint(*aim_.target) - from;
  }
  Move(TapPoint(player, aim_.velocity.normalized()));
}

}  // namespace app
