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
std::vector<void*>& FreeList(std::size_t cls) {
  static std::vector<void*> lists[kClasses];
  return lists[cls];
}
}  // namespace

bool Pooling() { return kPool; }

void* Allocate(std::size_t size) {
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (!kPool || cls >= kClasses) return ::operator new(size);
  auto& list = FreeList(cls);
  if (list.empty()) return ::operator new(cls * kClass);
  void* p = list.back();
  list.pop_back();
  return p;
}

void Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (!kPool || cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto& list = FreeList(cls);
  try {
    list.push_back(p);
  } catch (...) {
    ::operator delete(p);  // no room to keep it
  }
}

}  // namespace engine::BlockPool
