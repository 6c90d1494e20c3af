/*
 * Stores cores in reusable slots and steps the root ones on each Update. Add fills a slot and
 * queues an entry; Update moves queued entries into order_, advances the live roots, then has
 * Compact drop stale and nested entries and free dead roots. Entries carry slot and serial just as
 * handles do, so both go stale once a slot is freed. A raised busy_ makes a nested Update return
 * at once, which keeps order_ and the cores in place under a running loop.
 */
#include "engine/core/TweenManager.hpp"

#include <cmath>

#include "engine/core/SequenceCore.hpp"
#include "engine/core/TweenCore.hpp"

namespace engine {

using detail::TweenCore;

namespace {
// Delay and loop timers accumulate their steps, so a single NaN let through would stay in them.
float CleanDt(float dt) { return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f; }
bool IsLiveRoot(const TweenCore* c) { return c && !c->dead && c->parent == nullptr; }
}  // namespace

// Room for a busy scene's tweens from the start, so the first waves of play do not grow the lists.
TweenManager::TweenManager() { Reserve(256); }

TweenManager::~TweenManager() {
  // Otherwise Current() would go on returning a destroyed manager.
  if (bound_ == this) bound_ = nullptr;
}

TweenManager& TweenManager::Current() {
  if (bound_) return *bound_;
  static TweenManager fallback;
  return fallback;
}

// Only the pointer changes: tweens stay in their old manager, and their handles read inactive
// while another one is bound.
void TweenManager::Bind(TweenManager* manager) { bound_ = manager; }

TweenCore* TweenManager::Find(uint32_t slot, uint64_t serial) const {
  // The serial catches reuse: once slot 3 passes from serial 8 to serial 9, a handle holding 8
  // gets null.
  if (serial == 0 || slot >= slots_.size() || slots_[slot].serial != serial) return nullptr;
  return slots_[slot].core.get();
}

TweenCore* TweenManager::Resolve(const Entry& e) const { return Find(e.slot, e.serial); }

Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
  if (!core) return {};
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  uint64_t serial = nextSerial_++;
  core->serial = serial;
  core->slot = slot;
  slots_[slot].core = std::move(core);
  slots_[slot].serial = serial;
  pending_.push_back({slot, serial});
  return Tween(slot, serial);
}

Sequence TweenManager::AddSequence() {
  Tween t = Add(std::make_unique<detail::SequenceCore>());
  return Sequence(t.slot_, t.serial_);
}

void TweenManager::Reserve(size_t tweens) {
  slots_.reserve(tweens);
  free_.reserve(tweens);
  order_.reserve(tweens);
  pending_.reserve(tweens);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  if (busy_ > 0) return;
  scaledDt = CleanDt(scaledDt);
  unscaledDt = CleanDt(unscaledDt);
  order_.insert(order_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  ++busy_;
  // Index loop over a fixed count: callbacks may append to pending_ and grow slots_, but only
  // Compact touches order_, and cores never move.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    // Resolved afresh for each entry, since an earlier callback in this loop may have killed the
    // tween or put it in a sequence.
    TweenCore* c = Resolve(order_[i]);
    if (IsLiveRoot(c)) c->Advance(c->unscaled ? unscaledDt : scaledDt);
  }
  --busy_;
  Compact();
}

void TweenManager::Compact() {
  size_t w = 0;
  for (const Entry& e : order_) {
    TweenCore* c = Resolve(e);
    if (!c || c->parent) continue;  // gone, or now driven by a sequence (freed with it)
    if (c->dead) {
      Free(e.slot);
      continue;
    }
    // Survivors slide down in place, which keeps creation order and allocates nothing.
    order_[w++] = e;
  }
  order_.resize(w);
}

void TweenManager::Free(uint32_t slot) {
  // Holding the core in a local keeps items() readable below while its slot is already marked
  // free.
  std::unique_ptr<TweenCore> core = std::move(slots_[slot].core);
  slots_[slot].serial = 0;
  free_.push_back(slot);
  // Compact skips nested tweens, so their slots come back through this recursion, inner sequences
  // included.
  if (core && core->IsSequence()) {
    for (const auto& item : static_cast<const detail::SequenceCore&>(*core).items())
      if (item.tween) Free(item.tween->slot);
  }
}

template <class Fn>
void TweenManager::ForEachRoot(Fn&& fn) {
  ++busy_;
  // Fixed counts: tweens created by the callbacks that fn triggers are not visited.
  const size_t a = order_.size(), b = pending_.size();
  for (size_t i = 0; i < a; ++i)
    if (TweenCore* c = Resolve(order_[i]); IsLiveRoot(c)) fn(*c);
  // Indexed because a callback may append to pending_ and reallocate it.
  for (size_t i = 0; i < b; ++i)
    if (TweenCore* c = Resolve(pending_[i]); IsLiveRoot(c)) fn(*c);
  --busy_;
}

int TweenManager::Kill(const void* target, bool complete) {
  // Null is the default target, so matching it would hit every tween that was never given one.
  if (!target) return 0;
  int count = 0;
  ForEachRoot([&](TweenCore& c) {
    if (c.target != target) return;
    ++count;
    if (complete) c.CompleteNow();
    else c.KillNow();
  });
  return count;
}

void TweenManager::KillAll(bool complete) {
  ForEachRoot([&](TweenCore& c) {
    if (complete) c.CompleteNow();
    else c.KillNow();
  });
}

int TweenManager::ActiveCount() const {
  int count = 0;
  // A tween not yet stepped is still in pending_; each entry sits in one list, so nothing counts
  // twice.
  for (const auto* list : {&order_, &pending_})
    for (const Entry& e : *list) count += IsLiveRoot(Resolve(e)) ? 1 : 0;
  return count;
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (const auto* list : {&order_, &pending_})
    for (const Entry& e : *list)
      if (const TweenCore* c = Resolve(e); IsLiveRoot(c) && c->target == target) return true;
  return false;
}

}  // namespace engine
