#pragma once
// Owns and advances every tween. The engine keeps one and calls Update once per frame, after the
// routines; game code reaches it through Current(), which is a process-wide default until the
// engine binds its own. Main thread only.
//
// Safety: tweens may be created, killed or completed from inside any tween callback. A tween
// created during Update first advances in the next Update; a killed tween is only marked, and
// its storage is reclaimed at the end of an Update, so no callback ever runs on freed memory.
// Tweens advance in creation order, so the newest of two tweens on one property wins.
// Steady state allocates nothing per frame: storage is reused and lists keep their capacity.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Sequence.hpp"
#include "engine/core/Tween.hpp"

namespace engine {

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();  // frees everything without firing callbacks; unbinds itself if bound
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Current();
  /// Makes `manager` the one Current() returns; nullptr restores the process default.
  static void Bind(TweenManager* manager);

  /// Advances every playing tween: scaled time by default, unscaled for SetUpdate(true).
  /// Negative or non-finite times count as 0. Calls from inside a tween callback are ignored.
  void Update(float scaledDt, float unscaledDt);

  /// Kills the live tweens and sequences whose target is `target` (tweens nested in a sequence
  /// are left to it). With complete, each first jumps to its end and fires OnComplete.
  /// Returns how many were affected. A null target matches nothing.
  int Kill(const void* target, bool complete = false);
  int Complete(const void* target) { return Kill(target, true); }
  void KillAll(bool complete = false);

  /// Live top-level tweens and sequences (a sequence's nested tweens are not counted).
  int ActiveCount() const;
  bool IsTweening(const void* target) const;
  void Reserve(size_t tweens);

  /// Takes ownership of a new tween; the handle is empty if core is null.
  Tween Add(std::unique_ptr<detail::TweenCore> core);
  Sequence AddSequence();
  /// The live-or-dead core a handle names, or null once its storage is gone or it is foreign.
  detail::TweenCore* Find(uint32_t slot, uint64_t serial) const;

 private:
  struct Slot {
    std::unique_ptr<detail::TweenCore> core;
    uint64_t serial = 0;  ///< 0 while free
  };
  struct Entry {
    uint32_t slot;
    uint64_t serial;
  };

  detail::TweenCore* Resolve(const Entry& e) const;
  void Compact();
  void Free(uint32_t slot);
  template <class Fn>
  void ForEachRoot(Fn&& fn);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Entry> order_;    ///< top-level tweens in creation order
  std::vector<Entry> pending_;  ///< created since the last Update began
  int busy_ = 0;                ///< > 0 while iterating (Update, Kill, KillAll)

  static inline uint64_t nextSerial_ = 1;
  static inline TweenManager* bound_ = nullptr;
};

}  // namespace engine
