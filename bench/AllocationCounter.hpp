#pragma once
// Counts heap allocations for the benchmarks that promise none: replaces the global operator
// new and delete (g_allocations), and hooks glibc's malloc family (g_mallocs: every heap block,
// C++ and C alike, SDL, HarfBuzz and the rest included). Include it in exactly one file of a
// benchmark executable.
//
// Where the blocks come from: set g_traceFd to an open file and every block allocated meanwhile
// writes one line there, the return addresses of its call stack (hex, relative to the
// executable's start). scripts/alloc-trace turns such a file into a report by call site.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

extern "C" char __executable_start;

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_mallocs{0};
int g_traceFd = -1;  // main thread only

void TraceAllocation() {
  static thread_local bool inside = false;  // backtrace may allocate itself
  if (g_traceFd < 0 || inside) return;
  inside = true;
  void* frames[28];
  const int n = backtrace(frames, 28);
  char line[28 * 20 + 2];
  int len = 0;
  const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
  for (int i = 1; i < n; ++i)
    len += std::snprintf(line + len, sizeof(line) - static_cast<size_t>(len), "%lx ",
                         static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(frames[i]) - base));
  line[len++] = '\n';
  if (write(g_traceFd, line, static_cast<size_t>(len)) < 0) g_traceFd = -1;
  inside = false;
}

/// Opens a trace file; backtrace() is called once here, as its first call loads the unwinder.
[[maybe_unused]] int OpenAllocationTrace(const char* path) {
  void* warm[2];
  backtrace(warm, 2);
  std::FILE* f = std::fopen(path, "w");
  return f ? fileno(f) : -1;
}
}

// glibc's own entry points: the hooks count and forward, and glibc's free takes the blocks back.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t n) noexcept {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation();
  return __libc_realloc(p, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation();
  return __libc_memalign(align, n);
}
}

[[gnu::noinline]] void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// All out of line, so the compiler does not pair an inlined malloc with a sized delete.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
