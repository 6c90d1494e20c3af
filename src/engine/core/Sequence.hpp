#pragma once
// Sequence handle: a timeline of tweens and callbacks that plays as one tween (delay, loops,
// ease over the whole timeline, callbacks, kill and complete). Build it in the frame it is
// created; once it has been updated, or for a tween that has, adding does nothing.
//
//   Tweens::NewSequence()
//       .AppendInterval(0.3f)
//       .Append(Tweens::To(getScale, setScale, Vector3::one(), 0.4f))
//       .Join(Tweens::To(getPos, setPos, burst, 0.5f).SetEase(EaseType::OutCirc))
//       .OnComplete([this] { Despawn(); });
//
// Join starts with the previously added tween; Insert at a timeline time. A nested tween's own
// delay and loops (endless counts once) make up its length on the timeline, fixed when it is
// added. Completing or killing-with-complete drives every item to its end, in order.
// Loop types: Restart rewinds all items each loop; Yoyo plays odd loops backwards; Incremental
// acts as Restart. Callbacks fire when the timeline passes them going forwards.
#include <utility>

#include "engine/core/Tween.hpp"

namespace engine {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence Append(Tween tween) const;
  Sequence Join(Tween tween) const;
  Sequence Insert(float atSeconds, Tween tween) const;
  Sequence AppendInterval(float seconds) const;
  /// Shifts everything already added later by `seconds`.
  Sequence PrependInterval(float seconds) const;
  Sequence AppendCallback(TweenCallback callback) const;
  Sequence InsertCallback(float atSeconds, TweenCallback callback) const;

  // The Tween settings, returning the sequence so chains keep their type. A sequence's ease
  // (default Linear) maps its whole timeline.
  Sequence SetEase(EaseType ease, const EaseParams& params = {}) const { Tween::SetEase(ease, params); return *this; }
  Sequence SetDelay(float seconds) const { Tween::SetDelay(seconds); return *this; }
  Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const { Tween::SetLoops(loops, type); return *this; }
  Sequence SetUpdate(bool unscaled) const { Tween::SetUpdate(unscaled); return *this; }
  Sequence SetTarget(const void* target) const { Tween::SetTarget(target); return *this; }
  Sequence OnStart(TweenCallback c) const { Tween::OnStart(std::move(c)); return *this; }
  Sequence OnUpdate(TweenCallback c) const { Tween::OnUpdate(std::move(c)); return *this; }
  Sequence OnComplete(TweenCallback c) const { Tween::OnComplete(std::move(c)); return *this; }
  Sequence OnKill(TweenCallback c) const { Tween::OnKill(std::move(c)); return *this; }
  Sequence Pause() const { Tween::Pause(); return *this; }
  Sequence Play() const { Tween::Play(); return *this; }

 private:
  friend class TweenManager;
  Sequence(uint32_t slot, uint64_t serial) : Tween(slot, serial) {}
  detail::SequenceCore* Editable() const;
};

}  // namespace engine
