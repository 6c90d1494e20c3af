#include "engine/core/SequenceCore.hpp"

#include <algorithm>
#include <utility>

namespace engine::detail {

bool SequenceCore::Accepts(const TweenCore* t) const {
  // This sequence is a root (Editable), so t cannot be one of its ancestors: no cycles.
  return Editable() && t && t != this && !t->dead && t->parent == nullptr && !t->started &&
         t->delayElapsed == 0.0f;
}

void SequenceCore::Add(TweenCore* t, float at) {
  t->parent = this;
  t->nestedState = NestedState::Before;
  items_.push_back({at, t, {}});
  lastStart_ = at;
  duration = std::max(duration, at + t->NestedLength());
}

void SequenceCore::AppendInterval(float seconds) {
  duration += CleanTime(seconds);
}

void SequenceCore::PrependInterval(float seconds) {
  seconds = CleanTime(seconds);
  if (seconds == 0.0f) return;
  for (Item& it : items_) it.at += seconds;
  lastStart_ += seconds;
  duration += seconds;
}

void SequenceCore::InsertCallback(float at, TweenCallback callback) {
  at = CleanTime(at);
  items_.push_back({at, nullptr, std::move(callback)});
  duration = std::max(duration, at);
}

void SequenceCore::OnDeath() {
  for (Item& it : items_)
    if (it.tween) it.tween->MarkDead();
}

void SequenceCore::RewindChildren() {
  // Latest first, so where several items move one property the earliest start value wins.
  for (size_t i = items_.size(); i-- > 0;) {
    TweenCore* t = items_[i].tween;
    if (t && t->nestedState != NestedState::Before) {
      t->Rewind();
      t->nestedState = NestedState::Before;
    }
  }
}

void SequenceCore::Rewind() {
  RewindChildren();
  curLoop_ = -1;
  prevTau_ = kBefore;
}

void SequenceCore::DriveTo(float tau) {
  // A callback may drive this sequence itself (Complete from inside it); that inner drive
  // takes the timeline further, so this one stops instead of replaying items behind it.
  const uint32_t drive = ++drives_;
  auto interrupted = [&] { return Halted() || drives_ != drive; };
  if (tau >= prevTau_) {
    float from = prevTau_;
    for (Item& it : items_) {
      if (it.tween) {
        it.tween->GotoNested(tau - it.at, true);
      } else if (from < it.at && it.at <= tau) {
        Fire(it.callback);
      }
      if (interrupted()) return;
    }
  } else {
    // Backwards (yoyo, or an ease that turns back): values only, latest item first.
    for (size_t i = items_.size(); i-- > 0;) {
      if (TweenCore* t = items_[i].tween) t->GotoNested(tau - items_[i].at, false);
      if (interrupted()) return;
    }
  }
  prevTau_ = tau;
}

void SequenceCore::EnterLoop(int loop) {
  if (loop < curLoop_) {
    // Only a nested looping sequence played backwards by its parent gets here: replay from the start.
    Rewind();
  }
  if (curLoop_ >= 0) {
    DriveTo(Forward(curLoop_) ? duration : 0.0f);
    if (Halted()) return;
  }
  for (int j = std::max(curLoop_ + 1, loop - kMaxReplayedLoops); j <= loop; ++j) {
    if (loopType != LoopType::Yoyo) {
      RewindChildren();
      prevTau_ = kBefore;
    }
    curLoop_ = j;
    if (j < loop) {
      DriveTo(Forward(j) ? duration : 0.0f);
      if (Halted()) return;
    }
  }
  curLoop_ = loop;
}

void SequenceCore::Render(int loop, float frac) {
  if (loop != curLoop_) {
    EnterLoop(loop);
    if (Halted()) return;
  }
  float p = Forward(loop) ? frac : 1.0f - frac;
  float tau = 0.0f;
  if (duration > 0.0f) tau = std::clamp(Ease::Evaluate(ease, p, easeParams) * duration, 0.0f, duration);
  if (!(tau >= 0.0f)) tau = 0.0f;  // a timeline summed past the float range
  DriveTo(tau);
}

}  // namespace engine::detail
