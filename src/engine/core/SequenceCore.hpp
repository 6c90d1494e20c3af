#pragma once
// A sequence: a timeline of nested tweens and callbacks driven as one tween. Its loop position is
// mapped through its ease (Linear unless set) onto the timeline, and every item is shown at the
// timeline position minus its start. Internal; game code uses Sequence.
#include <cstdint>
#include <vector>

#include "engine/core/TweenCore.hpp"

namespace engine::detail {

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = EaseType::Linear; }

  struct Item {
    float at = 0;                  ///< timeline seconds where the item starts
    TweenCore* tween = nullptr;    ///< owned by the manager's slot table, not by the sequence
    TweenCallback callback;        ///< when tween is null
  };

  /// Items can be added until the sequence is first updated, and only to a root sequence.
  bool Editable() const { return !dead && parent == nullptr && !started && delayElapsed == 0.0f; }
  /// A tween can join once: alive, not started, not updated yet and not nested elsewhere.
  bool Accepts(const TweenCore* t) const;

  void Append(TweenCore* t) { Add(t, duration); }
  void Join(TweenCore* t) { Add(t, lastStart_); }
  void Insert(float at, TweenCore* t) { Add(t, CleanTime(at)); }
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void InsertCallback(float at, TweenCallback callback);
  void AppendCallback(TweenCallback callback) { InsertCallback(duration, std::move(callback)); }

  const std::vector<Item>& items() const { return items_; }
  bool IsSequence() const override { return true; }
  void Rewind() override;

 protected:
  void Startup() override {}
  void Render(int loop, float frac) override;
  void OnDeath() override;

 private:
  static constexpr float kBefore = -1.0f;  ///< timeline position before the first item
  /// Whole loops replayed when one update crosses many; the ones before are skipped silently.
  static constexpr int kMaxReplayedLoops = 8;

  void Add(TweenCore* t, float at);
  bool Forward(int loop) const { return loopType != LoopType::Yoyo || loop % 2 == 0; }
  void EnterLoop(int loop);
  void DriveTo(float tau);
  void RewindChildren();

  std::vector<Item> items_;
  float lastStart_ = 0;
  int curLoop_ = -1;
  float prevTau_ = kBefore;
  uint32_t drives_ = 0;
};

}  // namespace engine::detail
