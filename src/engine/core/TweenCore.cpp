#include "engine/core/TweenCore.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {

namespace {
constexpr int64_t kMaxLoopCount = int64_t{1} << 30;
}  // namespace

// The callback is moved out while it runs, so a callback that replaces itself (or whose tween is
// reconfigured meanwhile) never destroys the closure that is executing. Moving allocates nothing.
void TweenCore::Fire(TweenCallback& callback) {
  if (!callback) return;
  TweenCallback running = std::move(callback);
  running();
  if (!callback) callback = std::move(running);
}

const TweenCore& TweenCore::Root() const {
  const TweenCore* c = this;
  while (c->parent) c = c->parent;
  return *c;
}

void TweenCore::StartIfNeeded() {
  if (started) return;
  started = true;
  Startup();
  Fire(onStart);
}

int TweenCore::FinalLoop() const {
  if (loops >= 0) return std::max(loops, 1) - 1;
  // Endless: the end of the current loop; a yoyo finishes on a forward loop, at the end value.
  if (loopType == LoopType::Yoyo && completedLoops % 2 != 0) return completedLoops + 1;
  return completedLoops;
}

float TweenCore::NestedLength() const {
  int count = loops < 0 ? 1 : std::max(loops, 1);
  return delay + duration * static_cast<float>(count);
}

float TweenCore::EasedProgress(int loop, float frac) const {
  bool forward = loopType != LoopType::Yoyo || loop % 2 == 0;
  return Ease::Evaluate(ease, forward ? frac : 1.0f - frac, easeParams);
}

void TweenCore::FinishWithEnd(bool natural) {
  // Reaching the end by playing stays killable by the callbacks met on the way, just as it
  // would be in smaller steps. Complete() is final from the start: Kill and Complete calls from
  // those callbacks are ignored and everything is driven to its end.
  auto markFinishing = [this] {
    dead = true;
    finishing = true;
    OnDeath();
  };
  if (!natural) markFinishing();
  completedLoops = FinalLoop();
  loopTime = duration;
  Render(completedLoops, 1.0f);
  if (natural) {
    if (dead) return;  // killed or completed by a callback on the way
    markFinishing();
  }
  Fire(onUpdate);
  Fire(onComplete);
  finishing = false;
  Fire(onKill);
}

void TweenCore::Advance(float dt) {
  if (dead || paused) return;
  if (!delayDone) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    dt = delayElapsed - delay;  // the part of this frame that lies after the delay
    delayElapsed = delay;
    delayDone = true;
  }
  StartIfNeeded();
  if (dead) return;
  if (!(duration > 0.0f)) {
    FinishWithEnd(true);
    return;
  }
  loopTime += dt;
  if (loopTime >= duration) {
    float rest = std::fmod(loopTime, duration);
    float crossed = std::round((loopTime - rest) / duration);
    if (loops >= 0 && static_cast<float>(completedLoops) + crossed >= static_cast<float>(std::max(loops, 1))) {
      FinishWithEnd(true);
      return;
    }
    int64_t next = completedLoops + static_cast<int64_t>(std::min(crossed, 1.0e9f));
    if (next > kMaxLoopCount) {
      // Endless loops past a billion: restart and yoyo only need the parity, and an
      // incremental tween stops climbing rather than overflow.
      next = loopType == LoopType::Incremental ? kMaxLoopCount : 2 + next % 2;
    }
    completedLoops = static_cast<int>(next);
    loopTime = rest;
  }
  Render(completedLoops, loopTime / duration);
  if (Halted()) return;
  Fire(onUpdate);
}

void TweenCore::CompleteNow() {
  if (dead) return;
  StartIfNeeded();
  if (dead) return;  // OnStart completed or killed it already
  FinishWithEnd(false);
}

void TweenCore::KillNow() {
  if (dead) return;
  dead = true;
  OnDeath();
  Fire(onKill);
}

void TweenCore::RestartNow() {
  if (dead) return;
  if (started) Rewind();
  delayElapsed = 0;
  delayDone = false;
  loopTime = 0;
  completedLoops = 0;
  paused = false;
}

void TweenCore::GotoNested(float local, bool forward) {
  if (std::isnan(local)) return;
  if (local < delay) {
    // Only a backward pass undoes a tween; going forward it has not been reached yet, and
    // writing its start value would overwrite the tweens that run before it.
    if (!forward && nestedState != NestedState::Before) {
      Rewind();
      nestedState = NestedState::Before;
    }
    return;
  }
  StartIfNeeded();
  int count = loops < 0 ? 1 : std::max(loops, 1);
  float played = local - delay;
  if (!(duration > 0.0f) || played >= duration * static_cast<float>(count)) {
    if (nestedState == NestedState::Done) return;
    nestedState = NestedState::Done;
    completedLoops = count - 1;
    loopTime = duration;
    Render(count - 1, 1.0f);
    Fire(onUpdate);
    Fire(onComplete);
    return;
  }
  nestedState = NestedState::Running;
  int loop = static_cast<int>(std::min(std::floor(static_cast<double>(played) / duration), count - 1.0));
  float frac = std::clamp((played - static_cast<float>(loop) * duration) / duration, 0.0f, 1.0f);
  completedLoops = loop;
  loopTime = frac * duration;
  Render(loop, frac);
  Fire(onUpdate);
}

}  // namespace engine::detail
