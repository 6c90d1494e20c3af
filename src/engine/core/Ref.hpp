#pragma once
// Generation-checked handles. Every SceneObject and Component is Trackable: it owns a slot in a
// process-wide table whose generation advances when it is destroyed, so a Ref<T> to a destroyed
// target reads as empty instead of dangling. Main thread only.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Trackable;

namespace detail {
struct HandleSlot {
  Trackable* target = nullptr;
  uint32_t generation = 1;
};
struct HandleTable {
  std::vector<HandleSlot> slots;
  std::vector<uint32_t> freeList;
  static HandleTable& Get();
};
}  // namespace detail

class Trackable {
 public:
  Trackable();
  virtual ~Trackable();
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  uint32_t handleSlot() const { return slot_; }
  uint32_t handleGeneration() const { return generation_; }

 private:
  uint32_t slot_;
  uint32_t generation_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target) { Reset(target); }  // NOLINT: a raw pointer converts like an assignment
  Ref(T& target) { Reset(&target); }  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT
    Reset(other.get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    if (target) {
      const Trackable* t = target;
      slot_ = t->handleSlot();
      gen_ = t->handleGeneration();
    } else {
      slot_ = kNone;
    }
  }
  /// The target, or nullptr once it has been destroyed.
  T* get() const {
    if (slot_ == kNone) return nullptr;
    const auto& s = detail::HandleTable::Get().slots[slot_];
    return s.generation == gen_ ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  T* ptr_ = nullptr;
  uint32_t slot_ = kNone;
  uint32_t gen_ = 0;
};

}  // namespace engine
