/*
 * Looks the core up again in the current TweenManager on each call, then reads or writes its
 * fields directly. The handle caches nothing, so a stale one resolves to null and the call falls
 * through to a default value or an unchanged copy. Live accepts nested tweens and LiveRoot turns
 * them away, so the filter chosen decides what a sequence's child still obeys. Killing, completing
 * and restarting are passed on to TweenCore.
 */
#include "engine/core/Tween.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/TweenCore.hpp"
#include "engine/core/TweenManager.hpp"

namespace engine {

using detail::TweenCore;

namespace {
TweenCore* Live(TweenCore* c) { return c && !c->dead ? c : nullptr; }
// Control calls only reach top-level tweens; a sequence drives the ones inside it.
TweenCore* LiveRoot(TweenCore* c) { return c && !c->dead && c->parent == nullptr ? c : nullptr; }
}  // namespace

// May return a dead core whose storage is not yet reclaimed, which is why callers filter the
// result. Serial 0 skips the lookup.
TweenCore* Tween::Core() const { return serial_ ? TweenManager::Current().Find(slot_, serial_) : nullptr; }

bool Tween::IsActive() const { return Live(Core()) != nullptr; }

bool Tween::IsPlaying() const {
  TweenCore* c = Live(Core());
  return c && !c->Root().paused;
}

float Tween::Elapsed(bool includeLoops) const {
  TweenCore* c = Live(Core());
  // Reads 0 until the first delay has run out.
  if (!c || !c->started) return 0.0f;
  // With a duration of 2, one completed loop and loopTime 0.5, this gives 2.5, or 0.5 without
  // loops.
  return includeLoops ? static_cast<float>(c->completedLoops) * c->duration + c->loopTime : c->loopTime;
}

float Tween::Duration(bool includeLoops) const {
  TweenCore* c = Live(Core());
  if (!c) return 0.0f;
  if (!includeLoops) return c->duration;
  if (c->loops < 0) return std::numeric_limits<float>::infinity();
  return c->duration * static_cast<float>(std::max(c->loops, 1));
}

int Tween::CompletedLoops() const {
  TweenCore* c = Live(Core());
  return c ? c->completedLoops : 0;
}

const void* Tween::Target() const {
  TweenCore* c = Live(Core());
  return c ? c->target : nullptr;
}

Tween Tween::SetEase(EaseType ease, const EaseParams& params) const {
  if (TweenCore* c = Live(Core())) {
    c->ease = ease;
    c->easeParams = params;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // Advance compares the delay only until it has run out; a later change waits for a Restart.
  if (TweenCore* c = LiveRoot(Core())) c->delay = detail::CleanTime(seconds);
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (TweenCore* c = LiveRoot(Core())) {
    c->loops = loops < 0 ? -1 : std::max(loops, 1);
    c->loopType = type;
  }
  return *this;
}

Tween Tween::SetUpdate(bool unscaled) const {
  if (TweenCore* c = Live(Core())) c->unscaled = unscaled;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  if (TweenCore* c = Live(Core())) c->relative = relative;
  return *this;
}

Tween Tween::SetTarget(const void* target) const {
  if (TweenCore* c = Live(Core())) c->target = target;
  return *this;
}

Tween Tween::OnStart(TweenCallback callback) const {
  // RestartNow does not clear started, so a callback set after the first start comes too late to
  // fire.
  if (TweenCore* c = Live(Core())) c->onStart = std::move(callback);
  return *this;
}

Tween Tween::OnUpdate(TweenCallback callback) const {
  if (TweenCore* c = Live(Core())) c->onUpdate = std::move(callback);
  return *this;
}

Tween Tween::OnComplete(TweenCallback callback) const {
  if (TweenCore* c = Live(Core())) c->onComplete = std::move(callback);
  return *this;
}

Tween Tween::OnKill(TweenCallback callback) const {
  if (TweenCore* c = Live(Core())) c->onKill = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) const {
  TweenCore* c = LiveRoot(Core());
  if (!c) return;
  // Both paths mark the core dead before OnComplete or OnKill runs, so a Kill from inside those
  // finds no live root and returns.
  if (complete) c->CompleteNow();
  else c->KillNow();
}

Tween Tween::Pause() const {
  if (TweenCore* c = LiveRoot(Core())) c->paused = true;
  return *this;
}

Tween Tween::Play() const {
  if (TweenCore* c = LiveRoot(Core())) c->paused = false;
  return *this;
}

Tween Tween::Restart() const {
  // Also clears the pause, so a paused tween plays again.
  if (TweenCore* c = LiveRoot(Core())) c->RestartNow();
  return *this;
}

}  // namespace engine
