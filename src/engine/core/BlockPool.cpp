#include "engine/core/BlockPool.hpp"

#include <new>
#include <vector>

namespace engine::BlockPool {

namespace {
// g++ defines __SANITIZE_ADDRESS__; clang answers through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLINKBOW_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BLINKBOW_ADDRESS_SANITIZER)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif
constexpr std::size_t kClass = 64, kClasses = 32;  // pooled up to 2 KiB

struct SizeClass {
  std::vector<void*> free;
  std::size_t made = 0;  // blocks of this class made so far, live or free
};

SizeClass& Class(std::size_t cls) {
  static SizeClass classes[kClasses];
  return classes[cls];
}

/// A new block whose free list already has room for it: Free never grows the list.
void* MakeBlock(SizeClass& c, std::size_t cls) {
  if (c.free.capacity() < c.made + 1) c.free.reserve(2 * (c.made + 1));
  void* p = ::operator new(cls * kClass);
  ++c.made;
  return p;
}
}  // namespace

bool Pooling() { return kPool; }

void* Allocate(std::size_t size) {
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (!kPool || cls >= kClasses) return ::operator new(size);
  SizeClass& c = Class(cls);
  if (c.free.empty()) return MakeBlock(c, cls);
  void* p = c.free.back();
  c.free.pop_back();
  return p;
}

void Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (!kPool || cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = Class(cls);
  if (c.free.size() < c.free.capacity()) {
    c.free.push_back(p);
  } else {
    ::operator delete(p);  // only when making room for it failed
  }
}

void Reserve(std::size_t size, std::size_t count) {
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (!kPool || cls == 0 || cls >= kClasses) return;
  SizeClass& c = Class(cls);
  while (c.made < count) c.free.push_back(MakeBlock(c, cls));
}

std::size_t Made(std::size_t size) {
  const std::size_t cls = (size + kClass - 1) / kClass;
  return !kPool || cls >= kClasses ? 0 : Class(cls).made;
}

}  // namespace engine::BlockPool
