#pragma once
// Runs a list of callbacks without a heap allocation per raise.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// Raises nest a few deep and lists hold a handful of callbacks: this much room is made when the
/// program starts, so the first raise of each callback type allocates nothing either.
inline constexpr std::size_t kRaiseStackRoom = 64;

template <class Fn>
std::vector<Fn> MakeRaiseStack() {
  std::vector<Fn> stack;
  stack.reserve(kRaiseStackRoom);
  return stack;
}

/// A variable (not a function-local static) so that it is made before main, not on first use.
template <class Fn>
inline std::vector<Fn> raiseStack = MakeRaiseStack<Fn>();
}  // namespace detail

/// Calls every set callback of `list` as the list stands now, in order: a callback may add or
/// remove callbacks (or destroy the list's owner), which takes effect from the next raise.
/// The snapshot lives in a process-wide stack per callback type (main thread only) that keeps its
/// storage between raises; nested raises stack above the caller's part. A callable too big for
/// the function's inline storage still costs its copy.
template <class Fn, class... Args>
void RaiseCallbacks(const std::vector<Fn>& list, const Args&... args) {
  if (list.empty()) return;
  std::vector<Fn>& stack = detail::raiseStack<Fn>;
  struct Pop {
    std::vector<Fn>& s;
    size_t begin;
    ~Pop() { s.erase(s.begin() + static_cast<std::ptrdiff_t>(begin), s.end()); }
  } pop{stack, stack.size()};
  stack.insert(stack.end(), list.begin(), list.end());
  const size_t end = stack.size();
  for (size_t i = pop.begin; i < end; ++i) {
    // Taken out first: a nested raise may grow the stack and move what it holds.
    Fn cb = std::move(stack[i]);
    if (cb) cb(args...);
  }
}

}  // namespace engine
