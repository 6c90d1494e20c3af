#pragma once
// Size-class free lists for objects made and dropped during play (routine frames, tween cores):
// a freed block waits for the next object of its class instead of going back to the heap, so
// steady use allocates nothing. Blocks above the largest class, and every block under
// AddressSanitizer (so it sees each lifetime), go straight to the heap. Main thread only.
#include <cstddef>

namespace engine::BlockPool {

/// False where blocks go straight to the heap (sanitizer builds).
bool Pooling();
void* Allocate(std::size_t size);
/// `size` must be the size given to Allocate.
void Free(void* p, std::size_t size) noexcept;
/// Makes blocks for `size` until its class has `count` in all (live and free), so that the first
/// `count` objects of that class alive at once take no heap block. Nothing under the sanitizer.
void Reserve(std::size_t size, std::size_t count);
/// Blocks made so far for `size`'s class (0 where blocks go straight to the heap).
std::size_t Made(std::size_t size);

/// An allocator over the pool, for shared records made in play (std::allocate_shared).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::BlockPool
