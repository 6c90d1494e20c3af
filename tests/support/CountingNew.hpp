#pragma once
// Replaces operator new for one test program and counts the allocations made while `counting` is
// set. Include it in a single file of the program.
#include <cstdlib>
#include <new>

namespace {
bool counting = false;
long long allocations = 0;
}  // namespace

// GCC pairs the replaced operators with malloc/free after inlining and warns wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
