#pragma once
// Slot table behind TextureId: values live in reusable slots, and every reuse bumps the slot's
// generation so that old handles stop matching.
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/TextureId.hpp"

namespace engine {

/// A process-wide serial, never 0, so handles of two backend instances never collide.
inline std::uint32_t NextBackendSerial() {
  static std::atomic<std::uint32_t> next{1};
  std::uint32_t s = next.fetch_add(1);
  return s != 0 ? s : next.fetch_add(1);
}

template <class T>
class HandleTable {
 public:
  HandleTable() : owner_(NextBackendSerial()) {}

  TextureId Add(T value) {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& s = slots_[slot];
    s.value = std::move(value);
    s.used = true;
    return {owner_, slot, s.generation};
  }

  /// Null for an empty, stale or foreign handle.
  T* Get(TextureId id) {
    if (id.owner != owner_ || id.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[id.slot];
    return s.used && s.generation == id.generation ? &s.value : nullptr;
  }
  const T* Get(TextureId id) const { return const_cast<HandleTable*>(this)->Get(id); }

  /// Moves the value out into `out` and frees the slot; false for a handle that does not match.
  bool Remove(TextureId id, T& out) {
    T* v = Get(id);
    if (!v) return false;
    Slot& s = slots_[id.slot];
    out = std::move(*v);
    s.value = T{};
    s.used = false;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.slot);
    return true;
  }

  template <class F>
  void ForEach(F&& f) {
    for (Slot& s : slots_)
      if (s.used) f(s.value);
  }

  int Count() const { return static_cast<int>(slots_.size() - free_.size()); }

 private:
  struct Slot {
    T value{};
    std::uint32_t generation = 1;
    bool used = false;
  };
  std::uint32_t owner_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
