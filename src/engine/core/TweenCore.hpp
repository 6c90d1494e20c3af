#pragma once
// The state machine shared by every tween kind: delay, loops, completion and callbacks. Value
// kinds (TweenKinds.cpp) and sequences derive from it and only say how to capture start values
// and how to show a point of one loop. Internal to the tween library; game code uses Tween.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/core/BlockPool.hpp"
#include "engine/core/Tween.hpp"

namespace engine::detail {

/// Seconds as given by callers: negative, NaN and infinite times count as 0 (an endless time
/// would poison the timeline arithmetic of sequences).
inline float CleanTime(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

class TweenCore {
 public:
  virtual ~TweenCore() = default;
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  // Cores come and go with every tween: their blocks are kept for the next ones.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

  // Settings.
  float duration = 0;  ///< seconds of one loop
  float delay = 0;
  int loops = 1;  ///< negative: endless
  LoopType loopType = LoopType::Restart;
  EaseType ease = Ease::kDefault;
  EaseParams easeParams;
  bool unscaled = false;
  bool relative = false;
  const void* target = nullptr;
  TweenCallback onStart, onUpdate, onComplete, onKill;

  // Identity and state.
  uint64_t serial = 0;
  uint32_t slot = 0;
  TweenCore* parent = nullptr;  ///< the sequence holding this tween; it drives the tween then
  bool dead = false;               ///< completed or killed; the handle reads inactive
  bool finishing = false;          ///< inside Complete: keep driving to the end even though dead
  bool paused = false;
  bool started = false;  ///< start values captured (happens once, when the delay first ends)
  bool delayDone = false;
  float delayElapsed = 0;
  float loopTime = 0;  ///< seconds into the current loop
  int completedLoops = 0;

  enum class NestedState : uint8_t { Before, Running, Done };
  NestedState nestedState = NestedState::Before;  ///< where a nested tween stands in its sequence's pass

  /// One frame for a root tween: delay, start, loops, natural completion.
  void Advance(float dt);
  /// Jumps to the end values (starting first if needed) and fires OnComplete and OnKill.
  void CompleteNow();
  /// Stops where it is and fires OnKill.
  void KillNow();
  /// Back to the start of the delay with the start values shown again.
  void RestartNow();
  /// Dead without firing anything: the fate of a sequence's children when it goes.
  void MarkDead() {
    if (dead) return;
    dead = true;
    OnDeath();
  }

  /// Shows the state at `local` seconds from the tween's own start (its delay included), as a
  /// sequence sees it. Endless loops play once inside a sequence.
  void GotoNested(float local, bool forward);
  /// Shows the start values again without firing anything.
  virtual void Rewind() { Render(0, 0.0f); }
  /// delay + all loops; endless loops count once (as inside a sequence).
  float NestedLength() const;

  /// True once the outermost sequence (or this root tween) was killed: all driving stops at once.
  /// A Complete in progress keeps driving to the end.
  bool Halted() const {
    const TweenCore& r = Root();
    return r.dead && !r.finishing;
  }
  /// The outermost sequence holding this tween, or this tween.
  const TweenCore& Root() const;

  virtual bool IsSequence() const { return false; }

 protected:
  /// Reads the start values through the getter and resolves relative ends.
  virtual void Startup() = 0;
  /// Shows loop `loop` at linear fraction `frac` in [0, 1] (before yoyo mirroring and easing).
  virtual void Render(int loop, float frac) = 0;
  /// Called once when the tween dies (sequences mark their children dead).
  virtual void OnDeath() {}

  /// For value tweens: the eased progress and the number of whole increments for a loop point.
  float EasedProgress(int loop, float frac) const;
  int Increments(int loop) const { return loopType == LoopType::Incremental ? loop : 0; }

  static void Fire(TweenCallback& callback);

 private:
  void StartIfNeeded();
  void FinishWithEnd(bool natural);
  int FinalLoop() const;
};

}  // namespace engine::detail
