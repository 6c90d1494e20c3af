#pragma once
// Tween handles. A Tween names one tween (or sequence) in the bound TweenManager by slot and
// serial; serials are unique for the whole process, so a handle to a finished, killed or foreign
// tween simply reads as inactive and every call on it does nothing. Handles are cheap to copy.
//
//   Tweens::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f)
//       .SetEase(EaseType::OutBack).SetDelay(0.2f).OnComplete([&] { done = true; });
#include <cstdint>
#include <functional>

#include "engine/core/Ease.hpp"

namespace engine {

enum class LoopType : uint8_t {
  Restart,      ///< every loop plays from the start value to the end value
  Yoyo,         ///< odd loops play backwards
  Incremental,  ///< every loop continues from where the last one ended (sequences: as Restart)
};

enum class RotateMode : uint8_t {
  Fast,           ///< the shortest way to the end rotation, never more than 180 degrees
  FastBeyond360,  ///< interpolates the Euler angles, so 0 -> 720 turns twice
};

using TweenCallback = std::function<void()>;

class TweenManager;
class Sequence;
namespace detail {
class TweenCore;
}

class Tween {
 public:
  Tween() = default;

  /// False once the tween completed or was killed, and for a default-constructed handle.
  bool IsActive() const;
  /// Active and not paused (a tween inside a sequence follows its sequence).
  bool IsPlaying() const;
  /// Seconds played after the delay; with includeLoops, counting the loops already done.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one loop; with includeLoops, of all loops (infinity for endless loops). 0 when inactive.
  float Duration(bool includeLoops = false) const;
  int CompletedLoops() const;

  /// The chainable setters below return a copy of this handle.
  Tween SetEase(EaseType ease, const EaseParams& params = {}) const;
  /// Seconds before the first loop; the start value is read when the delay ends. Negative or
  /// non-finite counts as 0.
  Tween SetDelay(float seconds) const;
  /// loops: how many times to play; -1 (or any negative) plays for ever; 0 counts as 1.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  /// true: advance with unscaled (real) frame time, unaffected by the time scale.
  Tween SetUpdate(bool unscaled) const;
  /// The end value becomes start + end. Read when the tween starts, so set it before.
  Tween SetRelative(bool relative = true) const;
  /// Key for TweenManager::Kill / Complete by target; usually the object whose property moves.
  Tween SetTarget(const void* target) const;
  /// Once, when the tween first starts (after its delay).
  Tween OnStart(TweenCallback callback) const;
  /// After every step that wrote a value, including the last one.
  Tween OnUpdate(TweenCallback callback) const;
  /// When the tween reaches its end or is completed; not when it is killed.
  Tween OnComplete(TweenCallback callback) const;
  /// When the tween goes away for any reason, after OnComplete if it completed.
  Tween OnKill(TweenCallback callback) const;

  /// Stops the tween; with complete, it first jumps to its end values and fires OnComplete.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  Tween Pause() const;
  Tween Play() const;
  /// Back to the start values and the start of the delay; the captured start values are kept.
  Tween Restart() const;

  const void* Target() const;

  bool operator==(const Tween&) const = default;

  // Tweens inside a sequence are driven by it: their Kill, Complete, Pause, Play, Restart,
  // SetDelay and SetLoops do nothing.

 protected:
  friend class TweenManager;
  friend class Sequence;
  Tween(uint32_t slot, uint64_t serial) : serial_(serial), slot_(slot) {}
  detail::TweenCore* Core() const;

  uint64_t serial_ = 0;
  uint32_t slot_ = 0;
};

}  // namespace engine
