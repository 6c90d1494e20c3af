#include "app/lib/Autoplay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/lib/AutoplayAim.hpp"
#include "app/lib/AutoplayHazards.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/bots/Bot.hpp"
#include "game/combat/Arrow.hpp"
#include "game/combat/Avatar.hpp"
#include "game/combat/AvatarArcher.hpp"
#include "game/combat/HandyMaths.hpp"
#include "game/flow/BrellowSplashScreen.hpp"
#include "game/flow/LevelManager.hpp"
#include "game/flow/LoadingScreenUi.hpp"
#include "game/flow/TimeScaleManager.hpp"
#include "game/input/PlayerInput.hpp"
#include "game/input/PlayerInput_Drag.hpp"
#include "game/input/PlayerInput_Tap.hpp"
#include "game/ui/GameOverUi.hpp"
#include "game/ui/HudUi.hpp"
#include "game/ui/LevelCompleteUi.hpp"
#include "game/ui/MainMenuUi.hpp"

namespace app {

using engine::Vector2;
namespace aim = autoplay_aim;

namespace {

// Frames a button's centre must hold still (a screen sliding or fading in moves it) before a
// press, and frames before the next press when the screen is still there (a missed click).
// Half a second, about what a person takes to read a screen, so recordings and screenshots show it.
constexpr int kStableFrames = 30;
constexpr int kClickRetryFrames = 45;
// A level's first frames: figures settle onto the ground, the camera finds the player.
constexpr int kLevelSettleFrames = 30;
// The drag: frames to reach the aimed offset, frames at most to hold it before letting go.
constexpr int kRampFrames = 4;
constexpr int kMaxAimFrames = 40;
// A blind shot takes the archer along when its arrow passes this much nearer the target, at the
// latest this many seconds of flight before it lands.
constexpr float kHopGain = 4.0f;
constexpr float kHopLastChance = 0.35f;
// Frames to wait for a loosed arrow before planning again regardless.
constexpr int kMaxWaitFrames = 60 * 8;

bool Visible(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

bool Pressable(const engine::Button* b) { return Visible(b) && b->IsInteractable(); }

// The centre of the button's rect in screen pixels, as last laid out (reading it lays nothing out).
Vector2 ButtonCentre(const engine::Button& b) {
  const engine::Transform& t = b.transform();
  engine::Vector3 p = t.position();
  if (const auto* rt = b.gameObject().GetComponent<engine::RectTransform>()) {
    const engine::RectF& r = rt->lastRect();
    p = t.TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
  }
  return {p.x, p.y};
}

bool OnScreen(Vector2 p) {
  return p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(engine::Screen::width()) &&
         p.y < static_cast<float>(engine::Screen::height());
}

template <class T>
void Refind(engine::Ref<T>& ref) {
  if (!ref) ref = engine::Engine::Get().FindObjectOfType<T>(true);
}

using aim::FlightOf;
using aim::LaunchPoint;
using aim::LivingEnemies;

}  // namespace

Autoplay::Autoplay(AutoplayOptions options) : options_(options), menus_(options.controls) {
  if (options.skipMenus) menus_.Skip();
}

std::string Autoplay::SummaryLine(int completed, int failed, uint64_t frames) {
  char buf[96];
  std::snprintf(buf, sizeof(buf), "autoplay: completed %d, failed %d, frames %llu", completed, failed,
                static_cast<unsigned long long>(frames));
  return buf;
}

void Autoplay::Down(Vector2 p) {
  engine::Input::QueuePointer({engine::PointerEvent::Type::Down, 0, p, true});
  pointerDown_ = true;
  pointer_ = p;
}

void Autoplay::Move(Vector2 p) {
  engine::Input::QueuePointer({engine::PointerEvent::Type::Move, 0, p, true});
  pointer_ = p;
}

void Autoplay::Up(Vector2 p) {
  engine::Input::QueuePointer({engine::PointerEvent::Type::Up, 0, p, true});
  pointerDown_ = false;
  pointer_ = p;
}

void Autoplay::LetGo() {
  // Back into the dead zone first, so a nocked arrow is taken off the bow rather than loosed.
  if (pointerDown_) {
    Move(aim_.press);
    Up(aim_.press);
  }
  aim_ = {};
}

void Autoplay::FindScreens() {
  // Screens appear on first use and then stay (the UI root outlives scenes); searching costs a
  // pass over every component, so it is not done every frame.
  if (frame_ < nextScreenSearch_) return;
  nextScreenSearch_ = frame_ + 30;
  Refind(splash_);
  Refind(menu_);
  Refind(levelComplete_);
  Refind(gameOver_);
  Refind(hud_);
  Refind(loading_);
}

void Autoplay::LevelLeft() {
  if (!abandoning_) return;
  abandoning_ = false;
  ++failed_;
  results_.push_back({levelScene_, false, true, frame_ - levelStart_, shots_, teleports_});
  Progress();
}

void Autoplay::WatchLevelEnds() {
  const bool complete = Visible(levelComplete_.get());
  const bool over = Visible(gameOver_.get());
  if ((complete && !completeShown_) || (over && !overShown_)) {
    complete && !completeShown_ ? ++completed_ : ++failed_;
    shop_.LevelEnded();
    results_.push_back({levelScene_.empty() ? scene_ : levelScene_, complete && !completeShown_, false,
                        frame_ - levelStart_, shots_, teleports_});
    abandoning_ = false;
    Progress();
  }
  completeShown_ = complete;
  overShown_ = over;
}

engine::Button* Autoplay::ButtonToPress() {
  if (Visible(loading_.get())) return nullptr;  // a load is under way; nothing to press yet
  if (engine::Button* b = shop_.PresentScreenButton()) return b;
  if (levelComplete_ && Visible(levelComplete_.get()) && !levelComplete_->fading() &&
      Pressable(levelComplete_->continueButton.get()))
    return levelComplete_->continueButton.get();
  if (gameOver_ && Visible(gameOver_.get()) && !gameOver_->fading() && Pressable(gameOver_->continueButton.get()))
    return gameOver_->continueButton.get();
  if (splash_ && Visible(splash_.get()) && splash_->gdprContainer && splash_->gdprContainer->activeInHierarchy() &&
      Pressable(splash_->acceptButton.get()))
    return splash_->acceptButton.get();
  // Out of a level given up, or one that came before the menus were seen.
  if ((abandoning_ || !menus_.done()) && hud_ && Visible(hud_.get()) && !hud_->fading() &&
      Pressable(hud_->backButton.get()))
    return hud_->backButton.get();
  if (!menus_.done()) return game::LevelManager::Instance ? nullptr : menus_.NextButton(menu_.get());
  if (engine::Button* b = TutorialButtonToPress()) return b;
  if (engine::Button* b = shop_.ShopButton()) return b;
  if (menu_ && !game::LevelManager::Instance && Visible(menu_.get()) && !menu_->fading() &&
      Pressable(menu_->playButton.get()))
    return menu_->playButton.get();
  return nullptr;
}

void Autoplay::TryClick(engine::Button& button) {
  const Vector2 centre = ButtonCentre(button);
  if (candidate_.get() == &button && (centre - candidateCentre_).magnitude() < 0.5f)
    ++stableFrames_;
  else
    stableFrames_ = 0;
  candidate_ = &button;
  candidateCentre_ = centre;
  if (stableFrames_ < kStableFrames || clickCooldown_ > 0 || !OnScreen(centre)) return;
  Down(centre);
  clickUpPending_ = true;
  clickAt_ = centre;
  clickCooldown_ = kClickRetryFrames;
}

void Autoplay::BeforeFrame() {
  ++frame_;
  if (!error_.empty() || !engine::Engine::Exists()) return;
  engine::Engine& e = engine::Engine::Get();
  if (const std::string& scene = e.ActiveScene().name(); scene != scene_) {
    scene_ = scene;
    Progress();
  }
  FindScreens();
  WatchLevelEnds();
  game::LevelManager* level = game::LevelManager::Instance;
  // The handle reads empty once its level is gone, which must count as a change too.
  if (level != level_.get() || (inLevel_ && !level_)) {
    LevelLeft();
    level_ = level;
    inLevel_ = level != nullptr;
    levelFrames_ = 0;
    enemyHealth_ = -1;
    aim_ = {};
    if (level) {
      levelStart_ = lastDamage_ = frame_;
      levelScene_ = scene_;
      shots_ = teleports_ = fallbacks_ = 0;
    }
  }
  if (finished()) return;
  if (frame_ - lastProgress_ > static_cast<uint64_t>(options_.stuckFrames)) {
    error_ = "no progress for " + std::to_string(options_.stuckFrames) + " frames in scene '" + scene_ + "'";
    return;
  }
  if (clickCooldown_ > 0) --clickCooldown_;
  if (clickUpPending_) {
    Up(clickAt_);
    clickUpPending_ = false;
    return;
  }

  if (engine::Button* b = ButtonToPress()) {
    if (pointerDown_) {
      LetGo();
      return;
    }
    TryClick(*b);
    return;
  }
  candidate_ = nullptr;
  if (level)
    PlayLevel(*level);
  else if (pointerDown_)
    LetGo();
}

void Autoplay::PlayLevel(game::LevelManager& level) {
  ++levelFrames_;
  game::AvatarArcher* player = level.playerAvatar.get();
  if (!player || player->Dead() || level.ending() || !level.playerInput()) {
    if (pointerDown_) LetGo();
    aim_ = {};
    return;
  }
  int health = 0;
  for (const engine::Ref<game::Bot>& bot : level.enemies)
    if (bot && bot->avatar && !bot->avatar->Dead()) health += std::max(0, bot->avatar->Health());
  if (enemyHealth_ >= 0 && health < enemyHealth_) {
    Progress();
    lastDamage_ = frame_;
  }
  enemyHealth_ = health;
  if (levelFrames_ < kLevelSettleFrames || !menus_.done()) return;
  if (TutorialChoicePending()) return;  // a person reads the tutorial's panels before playing on
  tap_ = dynamic_cast<const game::PlayerInput_Tap*>(level.playerInput()) != nullptr;
  if (!tap_ && !dynamic_cast<const game::PlayerInput_Drag*>(level.playerInput())) {
    error_ = "the built-in player plays the Joystick and Tap controls; this level's input is another";
    return;
  }
  if (frame_ - lastDamage_ > static_cast<uint64_t>(options_.giveUpFrames)) {
    // Nothing it tries reaches the enemies left: out through the menu button.
    if (pointerDown_) LetGo();
    abandoning_ = true;
    return;
  }

  switch (aim_.phase) {
    case Phase::Idle:
      Plan(*player, level);
      break;
    case Phase::Aiming:
      Aim(*player, level);
      break;
    case Phase::Scouting:
      Scouting(*player, level);
      break;
    case Phase::Waiting: {
      const game::Arrow* a = player->CurrentArrow();
      // A press now would teleport to the flying arrow: wait for it to land.
      if (a && a->IsFlying() && ++aim_.frames < kMaxWaitFrames) break;
      aim_ = {};
      Plan(*player, level);
      break;
    }
  }
}

void Autoplay::Plan(game::AvatarArcher& player, game::LevelManager& level) {
  if (const game::Arrow* a = player.CurrentArrow(); a && a->IsFlying()) {
    aim_.phase = Phase::Waiting;
    return;
  }
  const Vector2 from = LaunchPoint(player);
  const aim::Flight flight = FlightOf(player);
  const std::vector<game::Avatar*> enemies = LivingEnemies(level, from);
  if (enemies.empty()) return;
  for (game::Avatar* enemy : enemies)
    if (aim::SolveShot(from, player.maxForce, *enemy, &player, flight, MinForceT())) {
      StartAim(AimMode::Solve, enemy, {}, Follow::Wait);
      return;
    }
  for (game::Avatar* enemy : enemies)
    if (auto scout = aim::SolveScout(from, player.maxForce, *enemy, &player, flight, 0.3f, MinForceT())) {
      StartAim(AimMode::Fixed, enemy, scout->shot.velocity, Follow::Scout);
      return;
    }
  // Nothing opens up from here: a blind shot that at least comes down in the level (it may
  // still knock a figure over, or clear the way), each time at another enemy or angle; the
  // archer goes along if the arrow takes it nearer.
  const size_t n = enemies.size();
  game::Avatar* nearest = enemies[static_cast<size_t>(fallbacks_) % n];
  const Vector2 to = aim::AimPoint(*nearest);
  constexpr float kAngles[] = {45.0f, 60.0f, 30.0f, 75.0f, 15.0f};
  const size_t first = static_cast<size_t>(fallbacks_++) / n;
  for (size_t k = 0; k < std::size(kAngles); ++k) {
    const float angle = kAngles[(first + k) % std::size(kAngles)];
    Vector2 v = game::HandyMaths::CalcBallisticVelocityVector2D(from, to, angle, 1.0f);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || v.magnitude() < 1e-3f) continue;
    const float limit = player.maxForce * aim::kMaxForceT;
    if (v.magnitude() > limit) v = v.normalized() * limit;
    if (v.magnitude() < player.maxForce * MinForceT()) v = v.normalized() * (player.maxForce * MinForceT());
    if (!aim::TracePath(from, v, &player, flight).landed) continue;
    StartAim(AimMode::Fixed, nearest, v, Follow::Hop);
    return;
  }
}

void Autoplay::StartAim(AimMode mode, game::Avatar* target, Vector2 fixedVelocity, Follow follow) {
  aim_ = {};
  aim_.phase = Phase::Aiming;
  aim_.mode = mode;
  aim_.target = target;
  aim_.velocity = fixedVelocity;
  aim_.follow = follow;
  // The middle of the screen, a little low: the drag stays clear of the HUD's buttons.
  aim_.press = {static_cast<float>(engine::Screen::width()) * 0.5f, static_cast<float>(engine::Screen::height()) * 0.42f};
  if (tap_ && level_ && level_->playerAvatar) {
    Vector2 dir = fixedVelocity;
    if (dir.sqrMagnitude() == 0.0f && target) dir = aim::AimPoint(*target) - LaunchPoint(*level_->playerAvatar);
    aim_.press = TapPressPoint(*level_->playerAvatar, dir.normalized());
  }
  Down(aim_.press);
}

void Autoplay::Aim(game::AvatarArcher& player, game::LevelManager& level) {
  if (tap_) return AimTap(player, level);
  ++aim_.frames;
  const Vector2 from = LaunchPoint(player);
  const aim::Flight flight = FlightOf(player);
  if (aim_.mode == AimMode::Solve) {
    // The figure sways and the target moves: solve again every frame of the drag.
    std::optional<aim::Shot> shot;
    if (game::Avatar* target = aim_.target.get(); target && !target->Dead())
      shot = aim::SolveShot(from, player.maxForce, *target, &player, flight);
    if (!shot)
      for (game::Avatar* enemy : LivingEnemies(level, from))
        if ((shot = aim::SolveShot(from, player.maxForce, *enemy, &player, flight))) {
          aim_.target = enemy;
          break;
        }
    if (shot)
      aim_.velocity = shot->velocity;
    else if (aim_.velocity.sqrMagnitude() == 0.0f) {
      LetGo();  // nothing to aim at any more
      return;
    }
  }
  const float speed = aim_.velocity.magnitude();
  const float forceT = std::clamp(speed / player.maxForce, 0.0f, 1.0f);
  const Vector2 offset = aim_.velocity.normalized() * (forceT * game::PlayerInput::kFullPowerDrag * static_cast<float>(engine::Screen::width()));

  if (aim_.frames >= kRampFrames + 2) {
    const game::Arrow* a = player.CurrentArrow();
    if (a && !a->IsFlying()) {
      // What a release now looses: the launch the last frame's aim gave the nocked arrow.
      if (LaunchReady(player, *a, flight) || aim_.frames >= kMaxAimFrames) return Loose(player);
    } else if (aim_.frames >= kMaxAimFrames) {
      LetGo();
      return;
    }
  }
  const float ramp = std::min(1.0f, static_cast<float>(aim_.frames) / static_cast<float>(kRampFrames));
  Move(aim_.press + offset * ramp);
}

bool Autoplay::LaunchReady(const game::AvatarArcher& player, const game::Arrow& nocked, const aim::Flight& flight) const {
  if (aim_.mode == AimMode::Fixed) return (nocked.StartingVelocity() - aim_.velocity).magnitude() < 0.03f * player.maxForce;
  return aim::TracePath(nocked.StartingPosition(), nocked.StartingVelocity(), &player, flight).enemy != nullptr;
}

void Autoplay::Loose(const game::AvatarArcher& player) {
  const Vector2 from = LaunchPoint(player);
  Up(pointer_);
  ++shots_;
  const AimState shot = aim_;
  aim_ = {};
  aim_.phase = shot.follow == Follow::Wait ? Phase::Waiting : Phase::Scouting;
  aim_.follow = shot.follow;
  aim_.target = shot.target;
  if (const game::Avatar* t = shot.target.get()) aim_.startDistance = aim_.closest = (aim::AimPoint(*t) - from).magnitude();
}

void Autoplay::Scouting(game::AvatarArcher& player, game::LevelManager& level) {
  const game::Arrow* a = player.CurrentArrow();
  if (!a || !a->IsFlying() || ++aim_.frames > kMaxWaitFrames) {
    aim_ = {};  // it came down before a shot opened up
    return;
  }
  if (!player.CanTeleportToArrow()) return;
  const engine::Vector3 p3 = a->transform().position();
  const Vector2 p{p3.x, p3.y};
  const aim::Flight flight = FlightOf(player);
  auto teleport = [&](game::Avatar* target) {
    // Never into a hazard it can see (nor above one it would fall onto): it waits for the
    // arrow to fly on.
    if (autoplay_hazards::Dangerous(p)) return;
    // The press teleports to the arrow; the drag then aims from there.
    StartAim(AimMode::Solve, target, {}, Follow::Wait);
    ++teleports_;
  };
  if (aim_.frames % 2 == 0)
    for (game::Avatar* enemy : LivingEnemies(level, p))
      if (aim::SolveShot(p, player.maxForce, *enemy, &player, flight, MinForceT())) return teleport(enemy);
  game::Avatar* target = aim_.target.get();
  if (aim_.follow != Follow::Hop || !target || target->Dead()) return;
  // Along when the arrow is as near the target as it gets: on its way out again, or about to
  // land (then no teleport is possible any more).
  const float d = (aim::AimPoint(*target) - p).magnitude();
  const float remaining = aim::TracePath(a->StartingPosition(), a->StartingVelocity(), &player, flight).time -
                          a->currentTravelTime();
  const bool worthIt = std::min(d, aim_.closest) < aim_.startDistance - kHopGain;
  if (worthIt && (d > aim_.closest + 0.25f || remaining < kHopLastChance)) return teleport(target);
  aim_.closest = std::min(aim_.closest, d);
}

}  // namespace app
